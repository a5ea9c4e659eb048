/*
 * Builds a combo reward from a level-data entry and keeps its value as text.
 */
#include "quarryDeal/model/ComboThreshold.h"

#include "quarryDeal/model/LevelDataFields.h"

namespace quarryDeal::model {

std::shared_ptr<ComboThreshold> ComboThreshold::fromValue(const platform::Value& entry, unsigned index) {
    return std::make_shared<ComboThreshold>(entry.get("bonus").asString(BONUS_TYPE_NONE),
                                            entry.get("value").asString("0"), entry.get("addCard").truthy(), index);
}

// Parsed afresh at each call, so a later change to bonusValue shows up here.
int ComboThreshold::intValue() const { return fields::toInt(platform::Value(bonusValue)); }

}  // namespace quarryDeal::model
