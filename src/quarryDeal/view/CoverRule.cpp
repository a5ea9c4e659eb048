/*
 * Decides by geometry which card images lie over which, and keeps the answers for cards measured
 * beforehand. The geometric test rejects pairs whose bounding boxes share no area, then carries
 * probe points from one image through the board frame into the other. precompute() fills a flat n
 * x n table by slot; most board queries call resolve() to map positions to slots, after which
 * coversAt() reads the table or measures afresh. The slot lists are mutable and change inside
 * const queries, so threads sharing one instance need a lock.
 */
#include "quarryDeal/view/CoverRule.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/model/Card.h"

namespace quarryDeal::view {

namespace {
struct Point {
    double x, y;
};

struct Box {
    double left, top, right, bottom;
};

// A placement with its rotation's cosine and sine, worked out once.
struct Turned {
    // A reference, so the placement must outlive this object.
    const CoverRule::Placement& p;
    double c, s;
    explicit Turned(const CoverRule::Placement& placement)
        : p(placement), c(std::cos(placement.rotation)), s(std::sin(placement.rotation)) {}
};

// From an image's own frame (origin at its top-left corner) to the board.
Point toBoard(const Turned& t, double w, double h, Point local) {
    // Taken relative to the image centre, because the placement gives the centre and the rotation
    // turns about it. For a 100 x 140 image at (300, 200), the local point (6, 6) lands at (256,
    // 136) unturned and at (364, 156) after a quarter turn.
    const double dx = local.x - w / 2, dy = local.y - h / 2;
    return {t.p.x + t.c * dx - t.s * dy, t.p.y + t.s * dx + t.c * dy};
}

// From the board into an image's own frame.
Point toLocal(const Turned& t, double w, double h, Point board) {
    const double dx = board.x - t.p.x, dy = board.y - t.p.y;
    // The inverse of toBoard: the opposite rotation only flips the signs of the sine terms. In the
    // same example (364, 156) comes back as (6, 6).
    return {t.c * dx + t.s * dy + w / 2, -t.s * dx + t.c * dy + h / 2};
}

Box boundingBox(const CoverRule::Placement& p, double w, double h) {
    const double c = std::fabs(std::cos(p.rotation)), s = std::fabs(std::sin(p.rotation));
    // Half the width and height of the turned image. The absolute values make this hold for any
    // angle: a 100 x 140 image at a quarter turn has half extents 70 and 50.
    const double hx = c * w / 2 + s * h / 2, hy = s * w / 2 + c * h / 2;
    return {p.x - hx, p.y - hy, p.x + hx, p.y + hy};
}

bool shareArea(const Box& a, const Box& b) {
    // Strict comparisons, so boxes that merely touch along an edge share no area.
    return std::min(a.right, b.right) > std::max(a.left, b.left) &&
           std::min(a.bottom, b.bottom) > std::max(a.top, b.top);
}
}  // namespace

CoverRule::CoverRule(double imageWidth, double imageHeight) : _width(imageWidth), _height(imageHeight) {}

CoverRule::Placement CoverRule::restingPlacement(const model::Card& card) {
    const double scale = config::GlobalConfig::SCALE_FACTOR;
    return {card.cardPositionX * scale, card.cardPositionY * scale, card.rotation()};
}

bool CoverRule::probesHit(const Placement& from, const Placement& into, double extraX, double extraY) const {
    const double w = _width, h = _height, i = PROBE_INSET;
    const std::array<Point, 5> probes = {{{i, i}, {w - i, i}, {w - i, h - i}, {i, h - i}, {extraX, extraY}}};
    const Turned source(from), target(into);
    for (const Point& probe : probes) {
        // The board is the one frame both images have in common, so each probe passes through it.
        const Point q = toLocal(target, w, h, toBoard(source, w, h, probe));
        if (q.x >= 0 && q.x < w && q.y >= 0 && q.y < h) return true;
    }
    return false;
}

bool CoverRule::covers(const Placement& upper, const Placement& lower) const {
    if (!shareArea(boundingBox(upper, _width, _height), boundingBox(lower, _width, _height))) return false;
    // Both directions are needed, and they use different extra points, so swapping upper and lower
    // can change the answer. Two 100 x 140 images crossed at a quarter turn about one centre miss
    // with all their moved-in corners; only the extra points hit.
    return probesHit(lower, upper, _width / 6, _height / 6) || probesHit(upper, lower, _width / 2, _height / 2);
}

const CoverRule::Known* CoverRule::known(const model::Card& card) const {
    const auto it = _known.find(&card);
    // An entry counts only while the card is exactly where it was measured. Exact comparison works
    // because an unmoved card repeats the same arithmetic on the same inputs.
    if (it == _known.end() || !(it->second.placement == restingPlacement(card))) return nullptr;
    return &it->second;
}

bool CoverRule::covers(const model::Card& upper, const model::Card& lower) const {
    const Known* u = known(upper);
    const Known* l = u ? known(lower) : nullptr;
    if (u && l) return _cover[u->slot * _cards.size() + l->slot];
    return covers(restingPlacement(upper), restingPlacement(lower));
}

std::size_t CoverRule::positionOf(const Board& board, const model::Card& card) {
    for (std::size_t i = 0; i < board.size(); ++i)
        if (board[i].get() == &card) return i;
    return board.size();
}

void CoverRule::resolve(const Board& board) const {
    // The slots are reused when the same cards come in the same order and the known ones have not
    // moved. An UNKNOWN slot needs no place check, since coversAt() measures such a card each
    // time; this also keeps null entries from being dereferenced here.
    bool same = board.size() == _slotsOf.size() && board.size() == _slots.size();
    for (std::size_t i = 0; same && i < board.size(); ++i)
        same = board[i].get() == _slotsOf[i] &&
               (_slots[i] == UNKNOWN || _placements[_slots[i]] == restingPlacement(*board[i]));
    if (same) return;
    _slots.resize(board.size());
    _slotsOf.resize(board.size());
    for (std::size_t i = 0; i < board.size(); ++i) {
        const Known* k = board[i] ? known(*board[i]) : nullptr;
        _slots[i] = k ? k->slot : UNKNOWN;
        _slotsOf[i] = board[i].get();
    }
}

// Valid only after resolve() has run for this same board, as the positions index its slots.
bool CoverRule::coversAt(const Board& board, std::size_t upper, std::size_t lower) const {
    const std::size_t u = _slots[upper], l = _slots[lower];
    if (u != UNKNOWN && l != UNKNOWN) return _cover[u * _cards.size() + l];
    return covers(restingPlacement(*board[upper]), restingPlacement(*board[lower]));
}

bool CoverRule::isCardOnTop(const Board& board, const model::Card& card) const {
    const std::size_t at = positionOf(board, card);
    if (at >= board.size()) return true;
    resolve(board);
    for (std::size_t j = at + 1; j < board.size(); ++j)
        if (coversAt(board, j, at)) return false;
    return true;
}

std::vector<std::size_t> CoverRule::getCardsBelowCard(const Board& board, std::size_t position) const {
    std::vector<std::size_t> result;
    if (position >= board.size()) return result;
    resolve(board);
    for (std::size_t x = 0; x < board.size(); ++x) {
        if (x == position) continue;
        bool covered = false;
        // The card at `position` is passed over as a cover too, so the result is what lies free
        // once it is taken away, including cards already free. If B and C both cover A but C does
        // not cover B, the board A, B, C with position 2 gives {1}.
        for (std::size_t y = x + 1; y < board.size() && !covered; ++y)
            covered = y != position && coversAt(board, y, x);
        if (!covered) result.push_back(x);
    }
    return result;
}

int CoverRule::countBlockingCards(const Board& board, const model::Card& card, const std::string& kind) const {
    const std::size_t at = positionOf(board, card);
    if (at >= board.size()) return 0;
    resolve(board);
    int count = 0;
    for (std::size_t j = at + 1; j < board.size(); ++j) {
        if (!kind.empty() && !board[j]->carriesSpecial(kind)) continue;
        if (coversAt(board, j, at)) ++count;
    }
    return count;
}

bool CoverRule::isCardBlockedBythisCard(const Board& board, const model::Card& card,
                                        const model::Card& blocker) const {
    const std::size_t at = positionOf(board, card);
    // For a card not on the board the loop starts beyond the end, and the answer is false.
    for (std::size_t j = at + 1; j < board.size(); ++j)
        if (board[j].get() == &blocker) return covers(blocker, card);
    return false;
}

void CoverRule::precompute(const Board& cards) {
    forgetPrecomputed();
    for (const auto& card : cards)
        if (card && !_known.count(card.get())) {
            // The size is read before the push, so it is the index the card is about to take.
            // Skipping nulls and duplicates keeps the slots dense and _cards and _placements
            // aligned.
            _known[card.get()] = Known{_cards.size(), restingPlacement(*card)};
            _placements.push_back(restingPlacement(*card));
            _cards.push_back(card);
        }
    const std::size_t n = _cards.size();
    _cover.assign(n * n, false);
    // Every ordered pair is measured because the test is not symmetric: 40 cards take 40 x 39 =
    // 1560 tests. The diagonal stays false.
    for (std::size_t u = 0; u < n; ++u)
        for (std::size_t l = 0; l < n; ++l)
            if (u != l) _cover[u * n + l] = covers(_placements[u], _placements[l]);
}

void CoverRule::forgetPrecomputed() {
    _cards.clear();
    _known.clear();
    _placements.clear();
    _cover.clear();
    // The slots point into the table just dropped; if kept, a query with the same board could read
    // outside it.
    _slots.clear();
    _slotsOf.clear();
}

}  // namespace quarryDeal::view
