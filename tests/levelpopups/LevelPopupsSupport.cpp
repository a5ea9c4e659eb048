// The screens tests' fixture serves these tests too.
#include "screens/ScreensTestSupport.cpp"
