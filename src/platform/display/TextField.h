// A text in a bitmap font, laid out in a box. The font is found by name in
// the font registry when the text is laid out; an unknown name falls back to
// the registry's default font (logged once per name). The colour 0xRRGGBB
// tints the glyphs (white, the default, keeps the font's own colours).
//
// The box is the field's own rectangle (its hit area and bounds). With auto
// size the box follows the text in that direction. setWidth/setHeight scale
// the field like any display object; the box is changed with setBoxSize.
#pragma once

#include <cstdint>
#include <string>

#include "platform/display/BitmapFont.h"
#include "platform/display/DisplayObject.h"

namespace platform::display {

enum class TextAutoSize { None, Horizontal, Vertical, Both };

class TextField : public DisplayObject {
public:
    TextField(double boxWidth, double boxHeight, std::string text = "", std::string fontName = "",
              double fontSize = 0, std::uint32_t color = 0xFFFFFF);

    const std::string& text() const { return _text; }
    void setText(std::string t) { change(_text, std::move(t)); }
    const std::string& fontName() const { return _fontName; }
    void setFontName(std::string n) { change(_fontName, std::move(n)); }
    // 0 or less: the font's own size.
    double fontSize() const { return _format.size; }
    void setFontSize(double s) { change(_format.size, s); }
    std::uint32_t color() const { return _color; }
    void setColor(std::uint32_t c) { _color = c & 0xFFFFFF; }
    HAlign hAlign() const { return _format.hAlign; }
    void setHAlign(HAlign a) { change(_format.hAlign, a); }
    VAlign vAlign() const { return _format.vAlign; }
    void setVAlign(VAlign a) { change(_format.vAlign, a); }
    // Shrink the text until it fits the box.
    bool autoScale() const { return _format.autoScale; }
    void setAutoScale(bool on) { change(_format.autoScale, on); }
    bool wordWrap() const { return _format.wordWrap; }
    void setWordWrap(bool on) { change(_format.wordWrap, on); }
    bool kerning() const { return _format.kerning; }
    void setKerning(bool on) { change(_format.kerning, on); }
    double leading() const { return _format.leading; }
    void setLeading(double l) { change(_format.leading, l); }
    TextAutoSize autoSize() const { return _autoSize; }
    void setAutoSize(TextAutoSize a) { change(_autoSize, a); }

    double boxWidth() const;
    double boxHeight() const;
    void setBoxSize(double w, double h);

    // The area the glyphs cover, in the field's frame.
    Rectangle textBounds() const;
    // The size the text was drawn at (smaller than fontSize when shrunk).
    double renderedFontSize() const;
    int lineCount() const;
    // The font the field draws with now; nullptr when no font is registered.
    BitmapFontPtr font() const;

    Rectangle localBounds() const override;
    void render(RenderSupport& support) override;

private:
    template <class T>
    void change(T& field, T value) {
        if (field == value) return;
        field = std::move(value);
        _dirty = true;
    }
    const TextLayout& layout() const;

    std::string _text, _fontName;
    TextFormat _format;
    std::uint32_t _color;
    TextAutoSize _autoSize = TextAutoSize::None;
    double _boxW, _boxH;
    mutable bool _dirty = true;
    mutable std::uint64_t _registryVersion = 0;
    mutable BitmapFontPtr _font;
    mutable TextLayout _layout;
    mutable double _shownW = 0, _shownH = 0;  // the box after auto size
};

}  // namespace platform::display
