// The special kinds a board card can carry. The strings stand in the level
// data and in `Card::specialType`.
#pragma once

#include <string_view>

namespace quarryDeal::model {

struct SpecialTypes {
    // Burning card: played onto the hand card, it burns the hand card.
    static constexpr const char* SPECIAL_CARD_ON_FIRE = "ON_FIRE";
    // Dirty card: not playable while dirty; all are cleaned together.
    static constexpr const char* SPECIAL_CARD_DIRTY = "DIRTY";
    // Fly-covered card: not playable while the fly sits on it.
    static constexpr const char* SPECIAL_CARD_FLY = "FLY";
    // Sponge card: taking it cleans one fly-covered card.
    static constexpr const char* SPECIAL_CARD_FLY_FLAP = "FLY_FLAP";
    static constexpr const char* SPECIAL_TYPE_NONE = "NONE";

    // One of the four special kinds ("NONE" is none of them).
    static bool isSpecialKind(std::string_view kind) {
        return kind == SPECIAL_CARD_ON_FIRE || kind == SPECIAL_CARD_DIRTY || kind == SPECIAL_CARD_FLY ||
               kind == SPECIAL_CARD_FLY_FLAP;
    }
};

}  // namespace quarryDeal::model
