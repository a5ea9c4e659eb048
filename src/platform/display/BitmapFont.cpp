/*
 * Turns UTF-8 text and a bitmap font into positioned glyph quads, and keeps fonts by name in a
 * registry. arrangeChars() decodes the text, breaks it into lines in unscaled font units, repeats
 * that at smaller sizes when auto-scale asks for it, and finally converts to points and aligns.
 * Its layouts point into the font's glyph table, so the font must outlive them. The registry
 * raises a version number when its fonts or default name change, so holders of a resolved font can
 * tell when to look it up again.
 */
#include "platform/display/BitmapFont.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Log.h"
#include "platform/display/XmlFile.h"

namespace platform::display {

namespace {
const char* LOG_CHANNEL = "display";

bool isWhitespace(char32_t c) { return c == U' ' || c == U'\t'; }
}  // namespace

std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        auto b = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the number of continuation bytes, or -1 for a byte that
        // cannot start a sequence. Example: C3 A9 has extra 1, the mask 0x3F >> 1 leaves 3 from
        // C3, and (3 << 6) | 0x29 gives U+00E9.
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        // A sequence cut off by the end of the text is rejected before its missing bytes are read.
        // Each failure skips a single byte, so a valid character right after a bad one survives:
        // C3 41 gives U+FFFD and then "A".
        if (extra < 0 || (extra > 0 && i + extra >= text.size())) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t cp = extra == 0 ? b : (b & (0x3F >> extra));
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto c = static_cast<unsigned char>(text[i + k]);
            if ((c & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (c & 0x3F);
        }
        // Smallest code point allowed for each sequence length. It rejects overlong forms: C0 80
        // decodes to 0, which is below 0x80. The same test refuses surrogates and values beyond
        // U+10FFFF.
        static const char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        if (!ok || cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

// ------------------------------------------------------------------ BitmapFont

BitmapFont::BitmapFont(TexturePtr page, std::string name, double size, double lineHeight, double baseline)
    : _page(std::move(page)), _name(std::move(name)), _size(size), _lineHeight(lineHeight), _baseline(baseline) {
    // Each missing metric is taken from the other, and 1 is used when both are missing. Size 0
    // with line height 38 gives size 38. The size must end up positive because arrangeChars()
    // divides by it.
    if (_lineHeight <= 0) _lineHeight = _size > 0 ? _size : 1;
    if (_size <= 0) _size = _lineHeight;
}

std::shared_ptr<BitmapFont> BitmapFont::fromXml(TexturePtr page, std::string_view xml) {
    pugi::xml_document doc;
    pugi::xml_node root = detail::parseXmlRoot(doc, xml, "font", "font");
    if (!root) return nullptr;
    if (!page) {
        Log::error(LOG_CHANNEL, "font: no page texture");
        return nullptr;
    }
    // A missing element gives an empty node whose attributes read as defaults, so a font without
    // <info> or <common> still loads and the constructor fills in the metrics.
    pugi::xml_node info = root.child("info"), common = root.child("common");
    // A negative size in the file is taken by its magnitude: -32 becomes 32.
    auto font = std::make_shared<BitmapFont>(page, info.attribute("face").as_string(),
                                             std::abs(info.attribute("size").as_double()),
                                             common.attribute("lineHeight").as_double(),
                                             common.attribute("base").as_double());
    for (pugi::xml_node c : root.child("chars").children("char")) {
        font->addChar(c.attribute("id").as_int(-1),
                      {c.attribute("x").as_double(), c.attribute("y").as_double(), c.attribute("width").as_double(),
                       c.attribute("height").as_double()},
                      c.attribute("xoffset").as_double(), c.attribute("yoffset").as_double(),
                      c.attribute("xadvance").as_double());
    }
    // Must follow the glyphs, because addKerning() drops a pair whose second character is not in
    // the font yet.
    for (pugi::xml_node k : root.child("kernings").children("kerning"))
        font->addKerning(k.attribute("first").as_int(-1), k.attribute("second").as_int(-1),
                         k.attribute("amount").as_double());
    return font;
}

std::shared_ptr<BitmapFont> BitmapFont::fromFile(const std::string& fntPath, TexturePtr page) {
    std::string xml;
    if (!detail::readTextFile(fntPath, xml, "font")) return nullptr;
    return fromXml(std::move(page), xml);
}

void BitmapFont::addChar(int id, const Rectangle& region, double xOffset, double yOffset, double xAdvance) {
    // A <char> without an id arrives as -1 and is dropped here.
    if (id < 0) return;
    BitmapChar ch;
    ch.id = id;
    ch.xOffset = xOffset;
    ch.yOffset = yOffset;
    ch.xAdvance = xAdvance;
    if (region.width > 0 && region.height > 0) {
        ch.texture = Texture::fromTexture(_page, region);
        ch.width = ch.texture->contentWidth();
        ch.height = ch.texture->contentHeight();
        // Without a texture the glyph draws nothing, yet its advance still moves the text on, as
        // for a space.
        if (ch.width <= 0 || ch.height <= 0) ch.texture.reset();
    }
    auto old = _chars.find(id);
    // Replacing a glyph keeps the kerning pairs already added for it.
    if (old != _chars.end()) ch.kernings = std::move(old->second.kernings);
    _chars[id] = std::move(ch);
}

void BitmapFont::addKerning(int first, int second, double amount) {
    auto it = _chars.find(second);
    if (first < 0 || it == _chars.end()) return;
    // Stored with the second character and keyed by the first, since the layout looks up kerning
    // from the current glyph by the one before it.
    it->second.kernings[first] = amount;
}

const BitmapChar* BitmapFont::getChar(int id) const {
    auto it = _chars.find(id);
    return it == _chars.end() ? nullptr : &it->second;
}

namespace {
struct PlacedChar {
    const BitmapChar* ch;
    double x;  // font units, from the line start
    bool space;
};
struct Line {
    std::vector<PlacedChar> chars;
    // Width by advances, trailing spaces left out.
    double width() const {
        // x already includes the glyph's xOffset, so it is taken off again to get the pen
        // position. With the pen at 21, xOffset 1 and xAdvance 20, x is 22 and the width 22 - 1 +
        // 20 = 41. A line of spaces only has width 0.
        for (auto it = chars.rbegin(); it != chars.rend(); ++it)
            if (!it->space) return it->x - it->ch->xOffset + it->ch->xAdvance;
        return 0;
    }
};
}  // namespace

TextLayout BitmapFont::arrangeChars(double boxWidth, double boxHeight, std::string_view text,
                                    const TextFormat& format) const {
    const std::u32string cps = decodeUtf8(text);
    const bool boundedW = boxWidth > 0, boundedH = boxHeight > 0;
    const double inf = std::numeric_limits<double>::infinity();
    double fontSize = format.size > 0 ? format.size : _size;

    std::vector<Line> lines;
    double scale = 1;
    for (;;) {
        // Each pass lays the text out afresh. The box and leading are divided by the scale, so
        // glyph metrics can be used as they are: size 16 from a 32 font gives scale 0.5, and a box
        // 100 wide becomes 200 font units.
        scale = fontSize / _size;
        const double maxW = boundedW ? boxWidth / scale : inf;
        const double maxH = boundedH ? boxHeight / scale : inf;
        const double leading = format.leading / scale;
        bool brokeWord = false;
        lines.assign(1, Line{});
        double x = 0;
        int previous = -1;
        // Two positions are kept because code points and placed glyphs do not run in step: line
        // breaks and characters without a glyph take no place in the line.
        std::size_t wordStart = 0;        // code point where the current word starts
        std::size_t wordStartInLine = 0;  // index of that word's first char in the line
        bool lineHasSpace = false;
        for (std::size_t i = 0; i < cps.size(); ++i) {
            char32_t cp = cps[i];
            if (cp == U'\n') {
                lines.emplace_back();
                x = 0;
                previous = -1;
                // wordStartInLine may keep its old value here. It is read only while lineHasSpace
                // is true, and the space that sets that flag sets the index too.
                lineHasSpace = false;
                wordStart = i + 1;
                continue;
            }
            const BitmapChar* ch = getChar(static_cast<int>(cp));
            if (!ch) {
                if (cp != U'\r' && _reportedMissing.insert(static_cast<int>(cp)).second)
                    Log::debug(LOG_CHANNEL, "font " + _name + " has no glyph " + std::to_string(cp));
                continue;
            }
            if (format.kerning && previous >= 0) x += ch->kerningAfter(previous);
            Line& line = lines.back();
            bool space = isWhitespace(cp);
            // Spaces never cause a break; they may run past the edge, and Line::width() leaves
            // them out at the end of a line.
            if (space) {
                lineHasSpace = true;
                wordStart = i + 1;
                wordStartInLine = line.chars.size() + 1;
            } else if (x + ch->xOffset + ch->width > maxW && !line.chars.empty()) {
                // Clearing lineHasSpace after the move means a word is moved down only once. If it
                // is still too long for its own line, it is broken between letters below, so the
                // loop cannot repeat forever.
                if (format.wordWrap && lineHasSpace && wordStartInLine <= line.chars.size()) {
                    // Move the whole word to a new line and lay it out again.
                    line.chars.resize(wordStartInLine);
                    // Adding a line may move the vector's storage, so the reference "line" must
                    // not be used from here on; "current" is fetched again further down for the
                    // same reason.
                    lines.emplace_back();
                    x = 0;
                    previous = -1;
                    lineHasSpace = false;
                    wordStartInLine = 0;
                    // The loop's ++i then resumes at the word's first character. In "ab cd" with
                    // no room for "d", wordStart is 3, the line is cut to "ab " and i goes from 2
                    // to 3, so "c" opens the next line.
                    i = wordStart - 1;
                    continue;
                }
                // Broken between letters, or word wrap is off. The flag makes this pass count as
                // not fitting, so auto-scale tries a smaller size. The current glyph is then
                // placed at the start of the new line.
                brokeWord = true;
                lines.emplace_back();
                x = 0;
                lineHasSpace = false;
                wordStartInLine = 0;
                wordStart = i;
            }
            Line& current = lines.back();
            current.chars.push_back({ch, x + ch->xOffset, space});
            x += ch->xAdvance;
            previous = static_cast<int>(cp);
        }
        // Leading goes between lines only: three lines of 38 with leading 2 need 114 + 4 = 118.
        // The small tolerance below absorbs rounding from the divisions by scale.
        double textH = lines.size() * _lineHeight + (lines.size() - 1) * leading;
        bool fits = !brokeWord && textH <= maxH + 1e-9;
        // At size 1 the layout is accepted even if it does not fit, which bounds the loop. Without
        // any box limit there is nothing to shrink for.
        if (fits || !format.autoScale || (!boundedW && !boundedH) || fontSize <= 1) break;
        fontSize = std::max(1.0, fontSize - 1);
    }

    TextLayout out;
    out.fontSize = fontSize;
    out.lineCount = static_cast<int>(lines.size());
    const double leading = format.leading;
    const double lineStep = _lineHeight * scale + leading;
    double widest = 0;
    for (const Line& l : lines) widest = std::max(widest, l.width() * scale);
    out.textWidth = widest;
    out.textHeight = lines.size() * _lineHeight * scale + (lines.size() - 1) * leading;
    // An unlimited axis uses the text's own extent, so shorter lines are still aligned against the
    // widest one.
    const double areaW = boundedW ? boxWidth : widest;
    const double areaH = boundedH ? boxHeight : out.textHeight;
    double top = 0;
    // This goes negative when the text is taller than the box, so it overflows equally at both
    // ends: (100 - 120) / 2 = -10.
    if (format.vAlign == VAlign::Center) top = (areaH - out.textHeight) / 2;
    else if (format.vAlign == VAlign::Bottom) top = areaH - out.textHeight;

    bool first = true;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const Line& l = lines[li];
        double lw = l.width() * scale, left = 0;
        if (format.hAlign == HAlign::Center) left = (areaW - lw) / 2;
        else if (format.hAlign == HAlign::Right) left = areaW - lw;
        double y = top + li * lineStep;
        for (const PlacedChar& pc : l.chars) {
            if (!pc.ch->texture) continue;
            CharLocation loc{pc.ch, left + pc.x * scale, y + pc.ch->yOffset * scale, scale};
            out.chars.push_back(loc);
            Rectangle quad(loc.x, loc.y, pc.ch->width * scale, pc.ch->height * scale);
            // The first quad replaces the default rectangle instead of being joined with it, so
            // the bounds cover glyphs only.
            out.glyphBounds = first ? quad : out.glyphBounds.unionWith(quad);
            first = false;
        }
    }
    return out;
}

// ---------------------------------------------------------------- FontRegistry

namespace {
FontRegistry*& registrySlot() {
    static FontRegistry* registry = nullptr;
    return registry;
}
}  // namespace

FontRegistry& FontRegistry::instance() {
    FontRegistry*& r = registrySlot();
    if (!r) r = new FontRegistry();
    return *r;
}

void FontRegistry::resetForTests() {
    FontRegistry& r = instance();
    std::uint64_t version = r._version;
    // Assigned in place, so references from instance() stay valid. The version continues from its
    // old value, because restarting at 1 could match a number some holder remembers and hide the
    // change.
    r = FontRegistry();
    r._version = version + 1;
}

void FontRegistry::registerFont(const std::string& name, BitmapFontPtr font) {
    if (!font) return;
    // The map sorts by name, so _order records who came first for the default font. Registering a
    // name again swaps the font but keeps its place.
    if (!_fonts.count(name)) _order.push_back(name);
    _fonts[name] = std::move(font);
    ++_version;
}

void FontRegistry::unregisterFont(const std::string& name) {
    if (!_fonts.erase(name)) return;
    _order.erase(std::remove(_order.begin(), _order.end(), name), _order.end());
    ++_version;
}

BitmapFontPtr FontRegistry::get(const std::string& name) const {
    auto it = _fonts.find(name);
    return it == _fonts.end() ? nullptr : it->second;
}

std::string FontRegistry::defaultFontName() const {
    // A default name may be set before its font is registered; until then the first registered
    // font serves.
    if (has(_defaultName)) return _defaultName;
    return _order.empty() ? std::string() : _order.front();
}

BitmapFontPtr FontRegistry::resolve(const std::string& name) {
    if (auto f = get(name)) return f;
    const std::string fallback = defaultFontName();
    // The set makes each unknown name log once, however often text asks for it.
    if (_reportedUnknown.insert(name).second)
        Log::warn(LOG_CHANNEL, "no bitmap font \"" + name + "\"; using " +
                                   (fallback.empty() ? std::string("nothing") : "\"" + fallback + "\""));
    return get(fallback);
}

}  // namespace platform::display
