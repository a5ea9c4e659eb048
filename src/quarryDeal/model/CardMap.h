// Rank and suit names of the cards. The rank table is indexed by the rank
// index a card carries in `cardId` (0 ace to 12 king, 13 the joker); the
// suit table by suit index.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace quarryDeal::model {

class CardMap {
public:
    static constexpr const char* CARD_AS = "A";
    static constexpr const char* CARD_2 = "2";
    static constexpr const char* CARD_3 = "3";
    static constexpr const char* CARD_4 = "4";
    static constexpr const char* CARD_5 = "5";
    static constexpr const char* CARD_6 = "6";
    static constexpr const char* CARD_7 = "7";
    static constexpr const char* CARD_8 = "8";
    static constexpr const char* CARD_9 = "9";
    static constexpr const char* CARD_10 = "10";
    static constexpr const char* CARD_J = "J";
    static constexpr const char* CARD_Q = "Q";
    static constexpr const char* CARD_K = "K";
    static constexpr const char* CARD_JOCKER = "Jocker";

    static constexpr const char* SUIT_ACORN = "ACORN";
    static constexpr const char* SUIT_HEART = "HEART";
    static constexpr const char* SUIT_KIER = "KIER";
    static constexpr const char* SUIT_PIK = "PIK";

    // Rank names by rank index (the table keeps its historical name).
    static constexpr std::array<const char*, 14> SUIT = {CARD_AS, CARD_2, CARD_3, CARD_4,  CARD_5, CARD_6, CARD_7,
                                                         CARD_8,  CARD_9, CARD_10, CARD_J, CARD_Q, CARD_K, CARD_JOCKER};
    // Suit names by suit index.
    static constexpr std::array<const char*, 4> SUITS = {SUIT_ACORN, SUIT_HEART, SUIT_KIER, SUIT_PIK};

    static constexpr unsigned ACE = 0;
    static constexpr unsigned KING = 12;
    static constexpr unsigned JOKER = 13;

    // The rank name of an index, "" for an index outside the table.
    static std::string rankName(unsigned rankIndex);
    // The suit name of an index, "" for an index outside the table.
    static std::string suitName(unsigned suitIndex);
    // The index of a rank or suit name, -1 when the name is not in the table.
    static int rankIndexOf(std::string_view name);
    static int suitIndexOf(std::string_view name);
};

}  // namespace quarryDeal::model
