/*
 * Shows a texture at the object's own origin in a stored size and tint; without a texture, or with
 * a zero size, nothing is drawn.
 */
#include "platform/display/Image.h"

#include "platform/display/RenderSupport.h"

namespace platform::display {

Image::Image(TexturePtr texture) : _texture(std::move(texture)) { readjustSize(); }

void Image::setTexture(TexturePtr texture, bool readjust) {
    bool hadNone = !_texture;
    _texture = std::move(texture);
    if (readjust || hadNone) readjustSize();
}

void Image::readjustSize() {
    _w = _texture ? _texture->width() : 0;
    _h = _texture ? _texture->height() : 0;
}

void Image::render(RenderSupport& support) {
    if (_texture && _w > 0 && _h > 0) support.drawTexture(*_texture, {0, 0, _w, _h}, _color);
}

}  // namespace platform::display
