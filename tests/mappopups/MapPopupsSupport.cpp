// The fixture of the level popups' tests serves the map's popups as well.
#include "levelpopups/LevelPopupsSupport.cpp"
#include "levelpopups/LevelPopupsShots.cpp"
