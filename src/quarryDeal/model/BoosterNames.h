// Names of the in-level boosters and indexes of the boosters chosen before a
// level.
#pragma once

#include <array>
#include <string_view>

namespace quarryDeal::model {

struct BoosterNames {
    // Rank change: a tapped card takes a rank next to the hand card.
    static constexpr const char* UP_DOWN_BOOSTER = "booster_0";
    // Single removal: removes the tapped card.
    static constexpr const char* REMOVE_ONE_BOOSTER = "booster_1";
    // Suit removal: removes every uncovered card of the tapped card's suit.
    static constexpr const char* REMOVE_ALL_BOOSTER = "booster_2";
    // Undo: takes back the last recorded move; fires at once.
    static constexpr const char* UNDO_BOOSTER = "booster_3";
    // Shuffle: deals the board's ranks and suits anew; fires at once.
    static constexpr const char* SHUFFLE_BOOSTER = "booster_4";

    // Indexes in the list of boosters chosen before the level.
    static constexpr unsigned SOFT_BOOSTER_BLENDER = 0;  // extra points
    static constexpr unsigned SOFT_BOOSTER_CARDS = 1;    // extra deck cards
    static constexpr unsigned SOFT_BOOSTER_JOCKER = 2;   // extra joker
    static constexpr unsigned SOFT_BOOSTER_SCALE = 3;    // extra time
    static constexpr unsigned SOFT_BOOSTER_SHUFFLE = 4;  // read by no rule

    // Build switch: when true, "booster_2" shuffles the board like "booster_4".
    static constexpr bool SWITCH_REMOVE_ALL_FOR_SHUFFLE = false;

    // A booster's place here is its place in the player's booster list and
    // its HUD slot.
    static constexpr std::array<const char*, 5> BOOSERS = {UP_DOWN_BOOSTER, REMOVE_ONE_BOOSTER, REMOVE_ALL_BOOSTER,
                                                           UNDO_BOOSTER, SHUFFLE_BOOSTER};

    // The index of a booster name in BOOSERS, -1 when it is none of them.
    static int indexOf(std::string_view name) {
        for (std::size_t i = 0; i < BOOSERS.size(); ++i)
            if (name == BOOSERS[i]) return static_cast<int>(i);
        return -1;
    }
};

}  // namespace quarryDeal::model
