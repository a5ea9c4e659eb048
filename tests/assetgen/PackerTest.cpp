// The packer: placed rectangles never overlap, keep the padding between
// each other and to the page edges, and stay inside the page.
#include <gtest/gtest.h>

#include <cstdint>

#include "Packer.h"

using assetgen::PackedPage;
using assetgen::Rect;
using assetgen::Size;

namespace {

// Deterministic sizes from a linear congruential generator: the same seed gives the same list on
// every platform, because unsigned 32-bit overflow wraps by definition. Both sides lie between 1
// and maxSide, so no size is empty.
std::vector<Size> mixedSizes(int count, std::uint32_t seed, int maxSide) {
    std::vector<Size> sizes;
    for (int i = 0; i < count; ++i) {
        seed = seed * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short periods, so the lowest eight are
        // dropped before the modulo. With maxSide 40 the remainder is 0 to 39 and the side 1 to
        // 40.
        int w = 1 + static_cast<int>((seed >> 8) % static_cast<unsigned>(maxSide));
        seed = seed * 1664525u + 1013904223u;
        int h = 1 + static_cast<int>((seed >> 8) % static_cast<unsigned>(maxSide));
        sizes.push_back({w, h});
    }
    return sizes;
}

// Compares by index, so the packer must return its rectangles in input order and unrotated,
// whatever order it places them in.
void expectValidLayout(const std::vector<Size>& sizes, const std::vector<Rect>& rects, int pageW, int pageH, int padding) {
    ASSERT_EQ(rects.size(), sizes.size());
    for (size_t i = 0; i < rects.size(); ++i) {
        const Rect& r = rects[i];
        EXPECT_EQ(r.w, sizes[i].w) << i;
        EXPECT_EQ(r.h, sizes[i].h) << i;
        EXPECT_GE(r.x, padding) << i;
        EXPECT_GE(r.y, padding) << i;
        // The padding counts at the far edge too: with padding 2 on a 66 px page, a 30 px square
        // may start at 34 at most, as 34 + 30 + 2 = 66.
        EXPECT_LE(r.x + r.w + padding, pageW) << i;
        EXPECT_LE(r.y + r.h + padding, pageH) << i;
        // Being apart is symmetric, so each pair is tested once.
        for (size_t j = i + 1; j < rects.size(); ++j) {
            const Rect& o = rects[j];
            // Grown by the padding, two rectangles still must not meet.
            bool apart = r.x + r.w + padding <= o.x || o.x + o.w + padding <= r.x || r.y + r.h + padding <= o.y ||
                         o.y + o.h + padding <= r.y;
            EXPECT_TRUE(apart) << "rectangles " << i << " and " << j << " overlap";
        }
    }
}

}  // namespace

TEST(Packer, AutoPagesHoldEverythingApartAndInside) {
    struct Case {
        int count;
        std::uint32_t seed;
        int maxSide, padding;
        bool powerOfTwo;
    };
    // The cases range from a single rectangle to 200 small ones, with one page size that need not
    // be a power of two and one padding of 0, where rectangles may touch.
    for (const Case& c : {Case{1, 1, 40, 2, true}, Case{60, 7, 64, 2, true}, Case{200, 42, 30, 1, true},
                          Case{120, 9, 90, 2, false}, Case{40, 3, 200, 0, true}}) {
        SCOPED_TRACE(testing::Message() << "count " << c.count << " seed " << c.seed << " padding " << c.padding);
        std::vector<Size> sizes = mixedSizes(c.count, c.seed, c.maxSide);
        std::optional<PackedPage> page = assetgen::packAuto(sizes, c.padding, 2048, c.powerOfTwo);
        ASSERT_TRUE(page);
        if (c.powerOfTwo) {
            // A power of two shares no bit with its predecessor: 256 & 255 is 0, while 300 & 299
            // is not.
            EXPECT_EQ(page->w & (page->w - 1), 0);
            EXPECT_EQ(page->h & (page->h - 1), 0);
        }
        expectValidLayout(sizes, page->rects, page->w, page->h, c.padding);
    }
}

TEST(Packer, FixedPageRefusesWhatDoesNotFitAndFillsWhatDoes) {
    // Four 30x30 squares with 2 px padding need 2 + 2 * 32 = 66 px a side.
    std::vector<Size> squares(4, Size{30, 30});
    // One pixel short in width is enough to refuse: 65 instead of the 66 that two columns need.
    EXPECT_FALSE(assetgen::packFixed(squares, 65, 66, 2));
    auto rects = assetgen::packFixed(squares, 66, 66, 2);
    ASSERT_TRUE(rects);
    expectValidLayout(squares, *rects, 66, 66, 2);
    // A side of 100 cannot fit a 64 px page in any position or orientation.
    EXPECT_FALSE(assetgen::packFixed({Size{100, 10}}, 64, 64, 1));
}

TEST(Packer, CompactBlockHoldsGlyphsAndEmptyOnes) {
    std::vector<Size> sizes = mixedSizes(150, 11, 40);
    sizes.push_back({0, 0});  // a space has no pixels
    PackedPage block = assetgen::packCompact(sizes, 2);
    // The empty size was added last, so it can be cut from both lists by position. It is checked
    // separately, by its width of 0.
    std::vector<Size> drawn(sizes.begin(), sizes.end() - 1);
    std::vector<Rect> placed(block.rects.begin(), block.rects.end() - 1);
    expectValidLayout(drawn, placed, block.w, block.h, 2);
    EXPECT_EQ(block.rects.back().w, 0);
    long long area = 0;
    // Each glyph is charged with one padding per axis, so a 10x10 glyph counts 12 * 12 = 144. The
    // block may take less than one and a half times that sum. The 1LL factors make the products
    // 64-bit.
    for (const Size& s : drawn) area += 1LL * (s.w + 2) * (s.h + 2);
    EXPECT_LT(1LL * block.w * block.h, area * 3 / 2) << "the block wastes too much room";
}
