/*
 * Turns one slot record of a card layout into a CardDefinition, bounding its numbers and reducing
 * special kinds the rules do not know to plain cards. Angles arrive in degrees and leave in
 * radians.
 */
#include "quarryDeal/model/CardDefinition.h"

#include <numbers>

#include "platform/core/Log.h"
#include "platform/core/Value.h"
#include "quarryDeal/config/ParseHelper.h"
#include "quarryDeal/model/LevelDataFields.h"
#include "quarryDeal/model/SpecialTypes.h"

namespace quarryDeal::model {

CardDefinition CardDefinition::fromValue(const platform::Value& slot) {
    CardDefinition d;
    // Held to a range far off the board, and to ten turns of a card.
    using config::ParseHelper;
    constexpr double MOST_PLACE = 100000, MOST_DEGREES = 3600;
    d.x = ParseHelper::boundedNumber(slot.get("x"), -MOST_PLACE, MOST_PLACE, 0, "minigame", "card slot \"x\"");
    d.y = ParseHelper::boundedNumber(slot.get("y"), -MOST_PLACE, MOST_PLACE, 0, "minigame", "card slot \"y\"");
    // The bounds apply to the degrees, before the conversion; 90 becomes about 1.57.
    d.rotation = ParseHelper::boundedNumber(slot.get("rotation"), -MOST_DEGREES, MOST_DEGREES, 0, "minigame",
                                            "card slot \"rotation\"") *
                 std::numbers::pi / 180.0;
    // A negative index is raised to 0 before the cast, since -1 would turn into a huge unsigned
    // number.
    d.index = static_cast<unsigned>(std::max(0, fields::intField(slot, "childIndex")));
    d.isActive = fields::flagField(slot, "isFaceUp");
    d.isLevelObjective = fields::flagField(slot, "isObjective");
    d.specialType = slot.get("specialType").asString("");
    // Both the flag and a real kind are needed. A slot without the flag keeps whatever specialType
    // text it had, so readers must test isSpecialCard as well, as Card::carriesSpecial does.
    d.isSpecialCard = fields::flagField(slot, "isSpecial") && d.specialType != SpecialTypes::SPECIAL_TYPE_NONE;
    // The kind is logged before it is overwritten, and flag and kind are reset together so they
    // cannot disagree.
    if (d.isSpecialCard && !SpecialTypes::isSpecialKind(d.specialType)) {
        // No rule knows what to do with it: a plain card.
        platform::Log::warn("minigame", "unknown special type " + platform::Value(d.specialType).toJsonText() +
                                            " in a card layout; the card is not special");
        d.isSpecialCard = false;
        d.specialType = SpecialTypes::SPECIAL_TYPE_NONE;
    }
    d.specialIndex = fields::intField(slot, "specialIndex");
    return d;
}

}  // namespace quarryDeal::model
