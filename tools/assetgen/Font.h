// Bitmap fonts: every glyph of a TTF at one size rendered with fill paint,
// outline and shadow, packed into one block that becomes a sub-texture of
// the atlas, and described as an XML ".fnt" whose glyph coordinates are
// relative to that block.
#pragma once

#include <string>
#include <vector>

#include "Image.h"
#include "Packer.h"
#include "Text.h"

namespace assetgen {

struct Glyph {
    char32_t id = 0;
    Rect rect;  // within the font's block
    int xoffset = 0, yoffset = 0, xadvance = 0;
};

struct Kerning {
    char32_t first = 0, second = 0;
    int amount = 0;
};

struct BitmapFont {
    std::string name;     // also the sub-texture name
    std::string fntPath;  // output, relative to the application folder
    int size = 0, lineHeight = 0, base = 0, outline = 0;
    std::vector<Glyph> glyphs;  // ascending code points
    std::vector<Kerning> kernings;
    Image block;
};

// The characters a font gets unless its recipe says otherwise: printable
// ASCII, the Latin-1 letters and signs, the further letters of Polish,
// Turkish and French, typographic quotes and dashes, the euro sign and the
// ellipsis.
std::u32string defaultFontCharacters();

// Renders one font entry of an atlas recipe. `defaultDir` is the folder of
// the ".fnt" when the entry names no path.
BitmapFont renderFont(const Json& entry, TextRenderer& text, const std::string& defaultDir, int padding);

// The AngelCode XML text of the font; `pageFile` is the atlas picture.
std::string fntXml(const BitmapFont& font, const std::string& pageFile);

}  // namespace assetgen
