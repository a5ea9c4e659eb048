// The fixture of the level popups' tests serves the shop's popups as well.
#include "levelpopups/LevelPopupsSupport.cpp"
#include "levelpopups/LevelPopupsShots.cpp"
