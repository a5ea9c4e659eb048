// Rectangle packing for atlas pages: a max-rects packer (best short side
// fit) that keeps `padding` pixels between rectangles and from the page
// edges. Results depend only on the input, never on anything else.
#pragma once

#include <optional>
#include <vector>

namespace assetgen {

struct Size {
    int w = 0, h = 0;
};

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

struct PackedPage {
    int w = 0, h = 0;
    std::vector<Rect> rects;  // in the order of the input sizes
};

// Packs all sizes into a page of exactly w x h; nothing when they do not fit.
std::optional<std::vector<Rect>> packFixed(const std::vector<Size>& sizes, int w, int h, int padding);

// The smallest page (power-of-two sides when asked, area first, then the
// squarer one) up to maxSize x maxSize that holds all sizes.
std::optional<PackedPage> packAuto(const std::vector<Size>& sizes, int padding, int maxSize, bool powerOfTwo);

// A tight block of any width for the sizes (the glyphs of one font):
// tries several widths and keeps the one of least area.
PackedPage packCompact(const std::vector<Size>& sizes, int padding);

}  // namespace assetgen
