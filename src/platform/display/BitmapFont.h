// Bitmap fonts in the AngelCode BMFont XML format:
//   <font><info face="name" size="32"/><common lineHeight="38" base="30"/>
//     <chars><char id="65" x="0" y="0" width="20" height="24" xoffset="1" yoffset="6" xadvance="21"/>...</chars>
//     <kernings><kerning first="65" second="86" amount="-2"/>...</kernings></font>
// The glyph rectangles are relative to the font's page texture, which is
// normally the atlas sub-texture named after the font. Only one page is used.
//
// Fonts are found by name in the process-wide FontRegistry.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/display/Texture.h"

namespace platform::display {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

struct BitmapChar {
    int id = 0;
    TexturePtr texture;  // nullptr for glyphs without pixels (space)
    double width = 0, height = 0;  // glyph rectangle, font units
    double xOffset = 0, yOffset = 0, xAdvance = 0;
    std::unordered_map<int, double> kernings;  // by the id of the preceding char
    double kerningAfter(int previousId) const {
        auto it = kernings.find(previousId);
        return it == kernings.end() ? 0.0 : it->second;
    }
};

struct TextFormat {
    double size = 0;  // <= 0: the font's own size
    HAlign hAlign = HAlign::Center;
    VAlign vAlign = VAlign::Center;
    bool autoScale = false;  // shrink the size until the text fits the box
    bool wordWrap = true;
    bool kerning = true;
    double leading = 0;  // extra space between lines, in points
};

struct CharLocation {
    const BitmapChar* ch = nullptr;
    double x = 0, y = 0, scale = 1;  // top-left of the glyph's quad, points
};

struct TextLayout {
    std::vector<CharLocation> chars;  // glyphs with pixels only
    double fontSize = 0;              // the size used (after shrinking)
    int lineCount = 0;
    // Size of the text by line metrics (advances and line heights), points.
    double textWidth = 0, textHeight = 0;
    // The box the glyph quads cover, points, in the box's frame.
    Rectangle glyphBounds;
};

class BitmapFont {
public:
    BitmapFont(TexturePtr page, std::string name, double size, double lineHeight, double baseline);

    // nullptr and a log line when the XML is malformed or has no <font>.
    static std::shared_ptr<BitmapFont> fromXml(TexturePtr page, std::string_view xml);
    static std::shared_ptr<BitmapFont> fromFile(const std::string& fntPath, TexturePtr page);

    const std::string& name() const { return _name; }
    double size() const { return _size; }
    double lineHeight() const { return _lineHeight; }
    double baseline() const { return _baseline; }
    const TexturePtr& texture() const { return _page; }

    // `region` is the glyph's rectangle in the page, in page pixels.
    void addChar(int id, const Rectangle& region, double xOffset, double yOffset, double xAdvance);
    void addKerning(int first, int second, double amount);
    const BitmapChar* getChar(int id) const;

    // Lays out UTF-8 text in a box of the given size (points). A box width
    // of 0 or less does not wrap; a box height of 0 or less does not limit.
    // Lines break at "\n" and, with word wrap, at spaces; a word longer than
    // the line is broken between letters. With auto-scale the size shrinks a
    // point at a time until the text fits the box without breaking a word.
    TextLayout arrangeChars(double boxWidth, double boxHeight, std::string_view text, const TextFormat& format) const;

private:
    TexturePtr _page;
    std::string _name;
    double _size, _lineHeight, _baseline;
    std::unordered_map<int, BitmapChar> _chars;
    mutable std::set<int> _reportedMissing;
};

using BitmapFontPtr = std::shared_ptr<BitmapFont>;

// The fonts by name. A lookup of an unknown name gives the default font (the
// one set with setDefaultFontName, else the first registered) and logs the
// unknown name once.
class FontRegistry {
public:
    static FontRegistry& instance();
    static void resetForTests();

    void registerFont(const std::string& name, BitmapFontPtr font);
    void unregisterFont(const std::string& name);
    // Exact lookup: nullptr for unknown names.
    BitmapFontPtr get(const std::string& name) const;
    bool has(const std::string& name) const { return _fonts.count(name) > 0; }
    // The font of that name, or the default font; nullptr when none is registered.
    BitmapFontPtr resolve(const std::string& name);
    void setDefaultFontName(const std::string& name) {
        _defaultName = name;
        ++_version;
    }
    BitmapFontPtr defaultFont() const { return get(defaultFontName()); }
    // The name the default font is registered under; "" when there is none.
    std::string defaultFontName() const;
    // Changes with every registration, so text fields know to look again.
    std::uint64_t version() const { return _version; }

private:
    FontRegistry() = default;
    std::map<std::string, BitmapFontPtr> _fonts;
    std::vector<std::string> _order;
    std::string _defaultName;
    std::set<std::string> _reportedUnknown;
    std::uint64_t _version = 1;
};

inline void registerBitmapFont(const std::string& name, BitmapFontPtr font) {
    FontRegistry::instance().registerFont(name, std::move(font));
}
inline void unregisterBitmapFont(const std::string& name) { FontRegistry::instance().unregisterFont(name); }
inline BitmapFontPtr getBitmapFont(const std::string& name) { return FontRegistry::instance().get(name); }

// Code points of UTF-8 text; malformed bytes become U+FFFD.
std::u32string decodeUtf8(std::string_view text);

}  // namespace platform::display
