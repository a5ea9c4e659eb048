/*
 * Lays out text lazily and draws the resulting glyphs. Setters that affect the layout only set
 * _dirty; layout() redoes the work when a getter, localBounds or render next needs it, and stores
 * font, glyphs and shown box together in mutable members. The shown box must therefore be read
 * after a call to layout().
 */
#include "platform/display/TextField.h"

#include <algorithm>

#include "platform/display/RenderSupport.h"

namespace platform::display {

TextField::TextField(double boxWidth, double boxHeight, std::string text, std::string fontName, double fontSize,
                     std::uint32_t color)
    : _text(std::move(text)), _fontName(std::move(fontName)), _color(color & 0xFFFFFF),
      _boxW(std::max(0.0, boxWidth)), _boxH(std::max(0.0, boxHeight)) {
    _format.size = fontSize;
}

void TextField::setBoxSize(double w, double h) {
    _boxW = std::max(0.0, w);
    _boxH = std::max(0.0, h);
    _dirty = true;
}

const TextLayout& TextField::layout() const {
    FontRegistry& registry = FontRegistry::instance();
    // The version check lets a field pick up a change in the font registry although none of its
    // own setters was called.
    if (!_dirty && _registryVersion == registry.version()) return _layout;
    _dirty = false;
    _registryVersion = registry.version();
    _font = registry.resolve(_fontName);
    const bool sizeW = _autoSize == TextAutoSize::Horizontal || _autoSize == TextAutoSize::Both;
    const bool sizeH = _autoSize == TextAutoSize::Vertical || _autoSize == TextAutoSize::Both;
    // Without a font there are no glyphs: sides that follow the text become 0, fixed sides keep
    // their size.
    if (!_font) {
        _layout = TextLayout();
        _shownW = sizeW ? 0 : _boxW;
        _shownH = sizeH ? 0 : _boxH;
        return _layout;
    }
    // A box that follows the text is laid out unbounded in that direction.
    TextFormat format = _format;
    // With the width following the text there is no fixed width to shrink the text into.
    if (sizeW) format.autoScale = false;
    const double w = sizeW ? 0 : _boxW, h = sizeH ? 0 : _boxH;
    _layout = _font->arrangeChars(w, h, _text, format);
    // For a 200 by 50 box with Horizontal and text 120 wide, the shown box is 120 by 50.
    _shownW = sizeW ? _layout.textWidth : _boxW;
    _shownH = sizeH ? _layout.textHeight : _boxH;
    return _layout;
}

double TextField::boxWidth() const {
    layout();
    return _shownW;
}

double TextField::boxHeight() const {
    layout();
    return _shownH;
}

Rectangle TextField::textBounds() const { return layout().glyphBounds; }
double TextField::renderedFontSize() const { return layout().fontSize; }
int TextField::lineCount() const { return layout().lineCount; }

BitmapFontPtr TextField::font() const {
    layout();
    return _font;
}

Rectangle TextField::localBounds() const {
    layout();
    return {0, 0, _shownW, _shownH};
}

void TextField::render(RenderSupport& support) {
    const TextLayout& l = layout();
    for (const CharLocation& c : l.chars)
        support.drawTexture(*c.ch->texture, {c.x, c.y, c.ch->width * c.scale, c.ch->height * c.scale}, _color);
}

}  // namespace platform::display
