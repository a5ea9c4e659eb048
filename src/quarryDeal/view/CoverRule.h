// Which board card covers which, decided from the card images as they lie
// on the board. An upper card (later in the board list) covers a lower one
// when their bounding boxes share an area and at least one of ten probe
// points hits: the lower image's corners moved 6 units inwards and the point
// at a sixth of its size, taken into the upper image, and the upper image's
// moved-in corners and centre, taken into the lower image. A point lies in
// an image when 0 <= x < W and 0 <= y < H.
//
// Cards are placed by their resting transform: the board place in design
// units times the scale factor, the card's rotation about the image centre,
// scale 1. A card in the middle of a flip or a shake covers exactly as it
// does at rest. Board places never change during a level, so the cover of
// the dealt cards can be computed once (precompute) and is then read back;
// a card that was not dealt, or whose place has changed, is measured again.
//
// The four queries take the board list in drawing order (lowest first) and
// find a card by identity: the first entry that is that very card.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "quarryDeal/config/AssetConstants.h"
#include "quarryDeal/model/ICardProvider.h"

namespace quarryDeal::view {

class CoverRule {
public:
    // A card image's centre in the board frame and its rotation in radians.
    struct Placement {
        double x = 0;
        double y = 0;
        double rotation = 0;
        bool operator==(const Placement&) const = default;
    };
    using Board = model::CardList;

    static constexpr double PROBE_INSET = 6;

    explicit CoverRule(double imageWidth = config::CARD_TEXTURE_WIDTH,
                       double imageHeight = config::CARD_TEXTURE_HEIGHT);

    // Where a card rests on the board.
    static Placement restingPlacement(const model::Card& card);

    // The covering test for an upper image over a lower one (the order in
    // the board list is the caller's matter).
    bool covers(const Placement& upper, const Placement& lower) const;
    // The same for two cards at rest, read from the precomputed cover when
    // both cards are known there at the places it measured.
    bool covers(const model::Card& upper, const model::Card& lower) const;

    // True when no later card covers the card, or when it is not on the board.
    bool isCardOnTop(const Board& board, const model::Card& card) const;
    // Positions, in board order, of every other card that no later card
    // other than the one at `position` covers; empty when `position` is
    // outside the board.
    std::vector<std::size_t> getCardsBelowCard(const Board& board, std::size_t position) const;
    // How many later cards cover the card; with a kind, only later cards
    // that still carry that special. 0 when the card is not on the board.
    int countBlockingCards(const Board& board, const model::Card& card, const std::string& kind = "") const;
    // Whether `blocker` lies later than the card and covers it.
    bool isCardBlockedBythisCard(const Board& board, const model::Card& card, const model::Card& blocker) const;

    // Measures and keeps the cover between every two of these cards.
    void precompute(const Board& cards);
    void forgetPrecomputed();
    bool hasPrecomputed() const { return !_known.empty(); }

    double imageWidth() const { return _width; }
    double imageHeight() const { return _height; }

    // The position of the card in the board list, or the list's size.
    static std::size_t positionOf(const Board& board, const model::Card& card);

private:
    struct Known {
        std::size_t slot;
        Placement placement;
    };
    bool probesHit(const Placement& from, const Placement& into, double extraX, double extraY) const;
    const Known* known(const model::Card& card) const;
    // Finds each board card's slot in the precomputed cover once per query
    // (UNKNOWN when it is not known there at its place); a board of the same
    // cards as the last one asked about keeps its slots while its known
    // cards stay at their places ...
    void resolve(const Board& board) const;
    // ... and reads the cover of two board positions from it.
    bool coversAt(const Board& board, std::size_t upper, std::size_t lower) const;
    static constexpr std::size_t UNKNOWN = static_cast<std::size_t>(-1);

    double _width;
    double _height;
    // Precomputed cover: _cover[upper * n + lower]. The cards are held so
    // their identity stays theirs while the cover is kept.
    Board _cards;
    std::unordered_map<const model::Card*, Known> _known;
    std::vector<unsigned char> _cover;
    std::vector<Placement> _placements;       // of _cards, by slot
    mutable std::vector<std::size_t> _slots;  // of the board being queried
    mutable std::vector<const model::Card*> _slotsOf;  // the cards _slots were found for
};

}  // namespace quarryDeal::view
