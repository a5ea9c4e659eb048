// One slot of a level's card layout, as read from the level data.
#pragma once

#include <string>

namespace platform {
class Value;
}

namespace quarryDeal::model {

struct CardDefinition {
    double x = 0;          // design units
    double y = 0;          // design units
    double rotation = 0;   // radians
    unsigned index = 0;    // stacking order ("childIndex")
    bool isActive = false; // face up at the deal
    bool isLevelObjective = false;
    bool isSpecialCard = false;
    std::string specialType;
    int specialIndex = 0;

    // Reads one element of "cardsDefinition": rotation in degrees becomes
    // radians, numbers are cut toward zero, missing keys read as 0 / false,
    // and a slot of type "NONE" or of a kind no rule knows is never special.
    static CardDefinition fromValue(const platform::Value& slot);
};

}  // namespace quarryDeal::model
