// One card of a level: on the board, in the hand, in the deck, in the
// reserve or in the joker slot. Cards are compared by identity, so they are
// always held through std::shared_ptr.
#pragma once

#include <array>
#include <string>

#include "quarryDeal/model/CardDefinition.h"

namespace quarryDeal::model {

class Card {
public:
    // A face-up card of that rank and suit, not special, no goal mark.
    Card(unsigned rankIndex, unsigned suitIndex);

    // Sets rank index, rank name and suit name again.
    void update(unsigned rankIndex, unsigned suitIndex);
    // Changes the rank and its name together; the suit stays.
    void setRank(unsigned rankIndex);
    // Puts a dealt card into its board slot. Rank and suit stay the card's.
    void initWithBoardDefinition(const CardDefinition& slot);

    bool isJoker() const;
    // The card still carries a special of that kind.
    bool carriesSpecial(const std::string& kind) const { return isSpecialCard && specialType == kind; }

    // The match rule: whether `card` may be played onto `hand`. King and ace
    // join, a joker on either side matches, otherwise the ranks must be one
    // apart. Suits never matter.
    static bool matches(const Card& hand, const Card& card);
    // The two ranks that match a rank by the match rule: one below (the king
    // below the ace) and one above (the ace above the king).
    static std::array<unsigned, 2> matchingRanks(unsigned rankIndex);

    // Writable fields.
    unsigned cardId = 0;
    std::string cardName;
    std::string cardSuit;
    double cardPositionX = 0;
    double cardPositionY = 0;
    bool isActive = true;
    bool isSpecialCard = false;
    std::string specialType;
    int cardsBlockingCount = 0;

    // Fields set only by initWithBoardDefinition.
    double rotation() const { return _rotation; }
    unsigned index() const { return _index; }
    bool startActive() const { return _startActive; }
    bool isLevelObjective() const { return _isLevelObjective; }
    int specialIndex() const { return _specialIndex; }

private:
    double _rotation = 0;
    unsigned _index = 0;
    bool _startActive = true;
    bool _isLevelObjective = false;
    int _specialIndex = 0;
};

}  // namespace quarryDeal::model
