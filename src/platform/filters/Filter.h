// Filters of display objects, drawn without shaders: the object is drawn
// into an off-screen picture, the picture's pixels are filtered on the CPU,
// and the result is drawn in the object's place. The filtered picture is
// kept and drawn again as long as the object draws the same pixels and the
// filter's settings stay as they were, so an object that does not change is
// filtered once. A filtered object keeps its own bounds and hit area; only
// its looks change (a glow may reach outside its bounds).
//
// A filter shows wherever a container draws the object as one of its
// children. One filter may be given to several objects; each keeps its own
// filtered picture.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/display/DisplayObject.h"

namespace platform::filters {

// The pixels being filtered: 0xAARRGGBB with straight (not premultiplied)
// alpha, `stride` pixels from the start of one row to the next.
struct PixelView {
    std::uint32_t* pixels = nullptr;
    int width = 0, height = 0, stride = 0;

    std::uint32_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * stride + x]; }
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * stride + x]; }
};

class Filter {
public:
    virtual ~Filter() = default;

    // How far the filter draws outside the object's bounds, in the object's
    // own units; the picture handed to apply() has this margin on every side.
    virtual double padding() const { return 0; }
    // Filters the picture in place. `pixelsPerUnit`: picture pixels per unit
    // of the object's frame (filters that reach out by a distance use it).
    virtual void apply(PixelView& picture, double pixelsPerUnit) const = 0;

    // Changes whenever a setting changes, so kept results know they are stale.
    std::uint64_t version() const { return _version; }

protected:
    void changed() { ++_version; }

private:
    std::uint64_t _version = 0;
};

using FilterPtr = std::shared_ptr<Filter>;

// Gives `object` the filter; nullptr removes the object's filter.
void setFilter(display::DisplayObject& object, FilterPtr filter);
// The object's filter, or nullptr.
FilterPtr getFilter(const display::DisplayObject& object);

}  // namespace platform::filters
