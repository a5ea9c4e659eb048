/*
 * Gives a card its face and its board slot and decides which cards match. Rank index and rank name
 * are set together because the match rule reads both: names for ace, king and joker, indexes for
 * the rest.
 */
#include "quarryDeal/model/Card.h"

#include <cmath>

#include "quarryDeal/model/CardMap.h"

namespace quarryDeal::model {

Card::Card(unsigned rankIndex, unsigned suitIndex) { update(rankIndex, suitIndex); }

void Card::update(unsigned rankIndex, unsigned suitIndex) {
    setRank(rankIndex);
    cardSuit = CardMap::suitName(suitIndex);
}

void Card::setRank(unsigned rankIndex) {
    cardId = rankIndex;
    cardName = CardMap::rankName(rankIndex);
}

// Places are cut toward zero, so -3.7 becomes -3, and a rotation of 0.789 becomes 0.78. The slot's
// face-up flag is stored twice: isActive may change during play, while startActive keeps the dealt
// state.
void Card::initWithBoardDefinition(const CardDefinition& slot) {
    cardPositionX = std::trunc(slot.x);
    cardPositionY = std::trunc(slot.y);
    // Radians cut toward zero to two decimals.
    _rotation = std::trunc(slot.rotation * 100.0) / 100.0;
    _index = slot.index;
    isActive = slot.isActive;
    _startActive = slot.isActive;
    _isLevelObjective = slot.isLevelObjective;
    isSpecialCard = slot.isSpecialCard;
    specialType = slot.specialType;
    _specialIndex = slot.specialIndex;
}

bool Card::isJoker() const { return cardName == CardMap::CARD_JOCKER; }

bool Card::matches(const Card& hand, const Card& card) {
    const bool kingOnAce = hand.cardName == CardMap::CARD_AS && card.cardName == CardMap::CARD_K;
    const bool aceOnKing = hand.cardName == CardMap::CARD_K && card.cardName == CardMap::CARD_AS;
    if (kingOnAce || aceOnKing) return true;
    if (hand.isJoker() || card.isJoker()) return true;
    // Adding on either side avoids subtracting unsigned values. Indexes 5 and 6 match in both
    // directions; 5 and 5 do not.
    return card.cardId + 1 == hand.cardId || hand.cardId + 1 == card.cardId;
}

std::array<unsigned, 2> Card::matchingRanks(unsigned rankIndex) {
    // The ends are handled before the arithmetic so that king and ace wrap round; index 5 simply
    // gives 4 and 6.
    const unsigned below = rankIndex == CardMap::ACE ? CardMap::KING : rankIndex - 1;
    const unsigned above = rankIndex == CardMap::KING ? CardMap::ACE : rankIndex + 1;
    return {below, above};
}

}  // namespace quarryDeal::model
