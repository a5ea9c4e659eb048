// The special kinds a board card can carry. The strings stand in the level
// data and in `Card::specialType`.
#pragma once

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
};

}  // namespace quarryDeal::model
