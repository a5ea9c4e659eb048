// One combo reward of a level's reward rows.
#pragma once

#include <memory>
#include <string>

namespace platform {
class Value;
}

namespace quarryDeal::model {

class ComboThreshold {
public:
    static constexpr const char* BONUS_TYPE_TIME = "time";
    static constexpr const char* BONUS_TYPE_POINTS = "points";
    static constexpr const char* BONUS_TYPE_COINS = "coins";
    static constexpr const char* BONUS_TYPE_CARD = "card";
    static constexpr const char* BONUS_TYPE_JOCKER = "jocker";
    static constexpr const char* BONUS_TYPE_POWERUP = "powerup";
    static constexpr const char* BONUS_TYPE_NONE = "none";

    ComboThreshold() = default;
    ComboThreshold(std::string type, std::string value, bool addCard, unsigned index)
        : bonusType(std::move(type)), bonusValue(std::move(value)), addCard(addCard), index(index) {}

    // Reads an entry {"bonus", "value", "addCard"} of a reward row.
    static std::shared_ptr<ComboThreshold> fromValue(const platform::Value& entry, unsigned index);

    // The value as a whole number, cut toward zero; 0 when it is no number.
    int intValue() const;

    std::string bonusType = BONUS_TYPE_NONE;
    std::string bonusValue = "0";
    bool addCard = false;
    unsigned index = 0;
};

using ComboThresholdPtr = std::shared_ptr<ComboThreshold>;

}  // namespace quarryDeal::model
