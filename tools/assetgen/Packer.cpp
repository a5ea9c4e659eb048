/*
 * Places rectangles on atlas pages by keeping a list of free areas and putting each new rectangle
 * where the tightest gap remains. packFixed fills one given page, packAuto runs it over candidate
 * pages from small to large, and packCompact over several widths with height to spare. Padding is
 * added to each size before insertion and taken off again in the result. Sizes are placed large
 * first, but results are stored at their input index, so callers can match them up by position.
 */
#include "Packer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>

namespace assetgen {

namespace {

// Free space is a list of maximal rectangles that may overlap one another. None of them overlaps a
// placed rectangle, so a spot inside any one of them is usable.
class MaxRects {
public:
    MaxRects(int x, int y, int w, int h) { free_.push_back({x, y, w, h}); }

    bool insert(int w, int h, Rect& out) {
        // The smaller leftover side decides, then the larger one. A 10x10 prefers a free 12x30
        // (leftovers 2 and 20) to a 15x15 (5 and 5). On a full tie the earlier free rectangle
        // stays.
        int bestShort = INT_MAX, bestLong = INT_MAX;
        const Rect* best = nullptr;
        for (const Rect& f : free_) {
            if (f.w < w || f.h < h) continue;
            int dw = f.w - w, dh = f.h - h;
            int s = std::min(dw, dh), l = std::max(dw, dh);
            if (s < bestShort || (s == bestShort && l < bestLong)) bestShort = s, bestLong = l, best = &f;
        }
        if (!best) return false;
        // Copied out before place() runs, because best points into free_, which place() rebuilds.
        out = {best->x, best->y, w, h};
        place(out);
        return true;
    }

private:
    std::vector<Rect> free_;

    static bool overlaps(const Rect& a, const Rect& b) {
        // Strict comparisons: rectangles that merely share an edge do not overlap.
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    }
    static bool contains(const Rect& outer, const Rect& inner) {
        return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
               inner.y + inner.h <= outer.y + outer.h;
    }

    void place(const Rect& used) {
        std::vector<Rect> next;
        for (const Rect& f : free_) {
            if (!overlaps(f, used)) {
                next.push_back(f);
                continue;
            }
            // A hit free rectangle leaves up to four strips, each as long as the old one, so they
            // can overlap. Using 30x20 at the corner of a 100x100 leaves 70x100 on the right and
            // 100x80 below.
            if (used.x > f.x) next.push_back({f.x, f.y, used.x - f.x, f.h});
            if (used.x + used.w < f.x + f.w) next.push_back({used.x + used.w, f.y, f.x + f.w - used.x - used.w, f.h});
            if (used.y > f.y) next.push_back({f.x, f.y, f.w, used.y - f.y});
            if (used.y + used.h < f.y + f.h) next.push_back({f.x, used.y + used.h, f.w, f.y + f.h - used.y - used.h});
        }
        // Drop free rectangles held inside others.
        free_.clear();
        for (size_t i = 0; i < next.size(); ++i) {
            bool inside = false;
            for (size_t j = 0; j < next.size() && !inside; ++j) {
                if (i == j) continue;
                // Equal rectangles contain each other; the j > i exception keeps the first of them
                // and drops the later copies.
                inside = contains(next[j], next[i]) && !(contains(next[i], next[j]) && j > i);
            }
            if (!inside) free_.push_back(next[i]);
        }
    }
};

// Larger first: the longer side, then the area, then input order.
std::vector<size_t> packingOrder(const std::vector<Size>& sizes) {
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        int la = std::max(sizes[a].w, sizes[a].h), lb = std::max(sizes[b].w, sizes[b].h);
        if (la != lb) return la > lb;
        return sizes[a].w * sizes[a].h > sizes[b].w * sizes[b].h;
    });
    return order;
}

// Total padded area and the least page width and height for the sizes.
struct Extent {
    long long area = 0;
    int minW = 1, minH = 1;
};
Extent measure(const std::vector<Size>& sizes, int padding) {
    Extent e;
    for (const Size& s : sizes) {
        // Area counts one padding per axis, as insertion does, while the least sides count both
        // page edges. A 10x20 with padding 2 gives area 12 * 22 = 264, minW 14 and minH 24.
        e.area += static_cast<long long>(s.w + padding) * (s.h + padding);
        e.minW = std::max(e.minW, s.w + 2 * padding);
        e.minH = std::max(e.minH, s.h + 2 * padding);
    }
    return e;
}

}  // namespace

std::optional<std::vector<Rect>> packFixed(const std::vector<Size>& sizes, int w, int h, int padding) {
    padding = std::max(0, padding);
    std::vector<Rect> out(sizes.size());
    // Every rectangle takes `padding` more on its right and bottom; the
    // usable area starts `padding` in from the top-left edges.
    MaxRects packer(padding, padding, w - padding, h - padding);
    for (size_t i : packingOrder(sizes)) {
        const Size& s = sizes[i];
        if (s.w <= 0 || s.h <= 0) {
            // An empty size takes no room but keeps its slot in the result.
            out[i] = {0, 0, 0, 0};
            continue;
        }
        Rect r;
        if (!packer.insert(s.w + padding, s.h + padding, r)) return std::nullopt;
        out[i] = {r.x, r.y, s.w, s.h};
    }
    return out;
}

std::optional<PackedPage> packAuto(const std::vector<Size>& sizes, int padding, int maxSize, bool powerOfTwo) {
    Extent e = measure(sizes, padding);
    std::vector<Size> candidates;
    if (powerOfTwo) {
        for (int w = 16; w <= maxSize; w *= 2)
            for (int h = 16; h <= maxSize; h *= 2) candidates.push_back({w, h});
    } else {
        for (int w = 16; w <= maxSize; w += 16)
            for (int h = 16; h <= maxSize; h += 16) candidates.push_back({w, h});
    }
    // The first page that fits wins, so this order is the preference: 32x32 comes before 64x16,
    // and 64x16 before 16x64.
    std::stable_sort(candidates.begin(), candidates.end(), [](const Size& a, const Size& b) {
        long long aa = 1LL * a.w * a.h, ab = 1LL * b.w * b.h;
        if (aa != ab) return aa < ab;
        int da = std::abs(a.w - a.h), db = std::abs(b.w - b.h);
        if (da != db) return da < db;
        return a.w > b.w;
    });
    for (const Size& c : candidates) {
        // A cheap test before the real packing. Passing it does not mean that the rectangles fit.
        if (c.w < e.minW || c.h < e.minH || 1LL * c.w * c.h < e.area) continue;
        if (auto rects = packFixed(sizes, c.w, c.h, padding)) return PackedPage{c.w, c.h, std::move(*rects)};
    }
    return std::nullopt;
}

PackedPage packCompact(const std::vector<Size>& sizes, int padding) {
    Extent e = measure(sizes, padding);
    long long area = e.area;
    int widest = e.minW, tallest = e.minH;
    int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(area))));
    // At least twice the height that the area needs at the narrowest width; the page is cut to the
    // used height below.
    int tall = tallest + static_cast<int>(2 * area / std::max(1, widest)) + 2 * padding;
    PackedPage best;
    long long bestArea = LLONG_MAX;
    for (int step = 0; step < 6; ++step) {
        // Tries the side of an equal-area square and up to 50% more in steps of 10%: 100, 110 ...
        // 150, but not less than the widest item needs.
        int w = std::max(widest, side + side * step / 10);
        auto rects = packFixed(sizes, w, tall, padding);
        if (!rects) continue;
        int usedW = 0, usedH = 0;
        for (const Rect& r : *rects) {
            if (r.w == 0 || r.h == 0) continue;
            // The far padding is part of the block's size, so its right and bottom edges keep the
            // gap too.
            usedW = std::max(usedW, r.x + r.w + padding);
            usedH = std::max(usedH, r.y + r.h + padding);
        }
        if (1LL * usedW * usedH < bestArea) {
            bestArea = 1LL * usedW * usedH;
            best = {usedW, usedH, std::move(*rects)};
        }
    }
    return best;
}

}  // namespace assetgen
