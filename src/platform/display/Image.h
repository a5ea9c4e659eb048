// An image of a texture (a whole picture or an atlas region). Its size is the
// texture's (the untrimmed frame for trimmed regions) until scaled; the
// colour 0xRRGGBB tints the texture (white leaves it as it is).
#pragma once

#include <cstdint>

#include "platform/display/DisplayObject.h"
#include "platform/display/Texture.h"

namespace platform::display {

class Image : public DisplayObject {
public:
    explicit Image(TexturePtr texture);

    const TexturePtr& texture() const { return _texture; }
    // Keeps the image's unscaled size unless `readjust` is set; an image
    // that had no texture takes the new texture's size.
    void setTexture(TexturePtr texture, bool readjust = false);
    // Makes the unscaled size the texture's.
    void readjustSize();
    std::uint32_t color() const { return _color; }
    void setColor(std::uint32_t c) { _color = c & 0xFFFFFF; }

    Rectangle localBounds() const override { return {0, 0, _w, _h}; }
    void render(RenderSupport& support) override;

protected:
    TexturePtr _texture;
    double _w = 0, _h = 0;
    std::uint32_t _color = 0xFFFFFF;
};

}  // namespace platform::display
