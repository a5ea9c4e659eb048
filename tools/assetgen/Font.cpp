/*
 * Renders a font recipe entry into a single packed picture and describes it as XML. Each character
 * is drawn on its own canvas, trimmed to its visible pixels, and packed once all sizes are known;
 * the offsets recorded while trimming let a text layout put it back in place. Glyphs and their
 * pictures are kept in two lists that share an index until packing. The XML step reads just the
 * finished BitmapFont, so it has to run after rendering.
 */
#include "Font.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include <pugixml.hpp>

namespace assetgen {

std::u32string defaultFontCharacters() {
    std::u32string chars;
    for (char32_t c = 32; c <= 126; ++c) chars.push_back(c);
    // Starts at 0xA0 because 0x7F to 0x9F are control codes with nothing to draw.
    for (char32_t c = 0xA0; c <= 0xFF; ++c)
        if (c != 0xAD) chars.push_back(c);  // no soft hyphen
    // Polish, Turkish and French letters beyond Latin-1.
    for (char32_t c : U"ĄąĆćĘęŁłŃńŚśŹźŻżĞğİıŞşŒœŸ") chars.push_back(c);
    for (char32_t c : U"‘’‚“”„–—•…€™") chars.push_back(c);
    std::sort(chars.begin(), chars.end());
    chars.erase(std::unique(chars.begin(), chars.end()), chars.end());
    return chars;
}

// Settles the character set, takes the line metrics, draws and trims each glyph, packs the results
// and finally collects kerning. The outline width `ow` feeds nearly every measure, so line height,
// base, offsets and advance have to change together.
BitmapFont renderFont(const Json& entry, TextRenderer& text, const std::string& defaultDir, int padding) {
    BitmapFont font;
    font.name = requireField(entry, "name").get<std::string>();
    font.fntPath = stringField(entry, "fnt", (defaultDir.empty() ? "" : defaultDir + "/") + font.name + ".fnt");
    std::string file = stringField(entry, "file", "DejaVuSans-Bold.ttf");
    font.size = intField(entry, "size", 32);
    Paint fill = parsePaint(entry.contains("fill") ? entry["fill"] : Json("#FFFFFF"));
    int ow = 0;
    Paint outlinePaint;
    // Without an outline object `ow` stays 0, which switches off the grown mask and the outline
    // pass below.
    if (entry.contains("outline") && entry["outline"].is_object()) {
        ow = intField(entry["outline"], "width", 2);
        outlinePaint = parsePaint(entry["outline"].contains("color") ? entry["outline"]["color"] : Json("#000000"));
    }
    font.outline = ow;
    std::vector<Effect> effects = readEffects(entry);
    // By default the advance grows by the outline width: an advance of 20 with an outline of 2
    // becomes 22.
    int spacing = intField(entry, "spacing", ow);

    std::string charset = stringField(entry, "charset", "full");
    if (charset != "full" && charset != "ascii") throw RecipeError("\"charset\" must be \"full\" or \"ascii\"");
    std::u32string chars = entry.contains("chars") ? decodeUtf8(entry["chars"].get<std::string>()) : defaultFontCharacters();
    // "ascii" trims just the default set. An explicit "chars" list is kept whole, and "extraChars"
    // is added after the trim so its characters survive it.
    if (charset == "ascii" && !entry.contains("chars"))
        chars.erase(std::remove_if(chars.begin(), chars.end(), [](char32_t c) { return c > 126; }), chars.end());
    if (entry.contains("extraChars"))
        for (char32_t c : decodeUtf8(entry["extraChars"].get<std::string>())) chars.push_back(c);
    // Extra characters may repeat ones already chosen. Sorting first is what lets unique remove
    // them, and it gives the ascending order BitmapFont promises.
    std::sort(chars.begin(), chars.end());
    chars.erase(std::unique(chars.begin(), chars.end()), chars.end());

    FontMetrics fm = text.metrics(file, font.size);
    // The outline adds room above and below the text: a line skip of 38 and an ascent of 30 with
    // an outline of 2 give a line height of 42 and a base of 32.
    font.lineHeight = fm.lineSkip + 2 * ow;
    font.base = fm.ascent + ow;
    int margin = 0;
    // blurMask reaches 1.5 times the blur in each direction and the shift comes on top. A shadow
    // with blur 3 and dy 3 needs ceil(4.5 + 3) + 1 = 9 pixels. A smaller margin would cut effects
    // off at the canvas edge.
    for (const Effect& fx : effects)
        margin = std::max(margin, static_cast<int>(std::ceil(fx.blur * 1.5 + std::max(std::fabs(fx.dx), std::fabs(fx.dy)))) + 1);

    std::vector<Image> pictures;
    for (char32_t cp : chars) {
        // A character the font file lacks is left out of both lists, so their indexes still match.
        if (!text.hasGlyph(file, font.size, cp)) continue;
        TextMask plain = text.glyph(file, font.size, 0, cp);
        TextMask grown = ow > 0 ? text.glyph(file, font.size, ow, cp) : plain;
        // A canvas around the grown glyph with room for the effects; the
        // pen origin sits at (ox, baseline).
        int W = grown.mask.w + 2 * margin, H = grown.mask.h + 2 * margin;
        int ox = margin + grown.originX, baseline = margin + grown.baselineY;
        // The plain and grown masks differ in size, so each is placed by its own origin; that puts
        // both pen positions on (ox, baseline) and centres the fill in its outline.
        Mask fillCov = placeMask(plain.mask, ox - plain.originX, baseline - plain.baselineY, W, H);
        Mask outCov = ow > 0 ? placeMask(grown.mask, ox - grown.originX, baseline - grown.baselineY, W, H) : Mask();
        int adv = text.advance(file, font.size, cp);
        // Gradients run over the advance width and the capital height above the baseline, not over
        // the glyph's own bounds, so a vertical gradient has the same colours at the same height
        // in all letters. Descenders lie past the end and take the last stop. The minimum of 1
        // covers characters with no advance.
        Box paintBox{static_cast<double>(ox), static_cast<double>(baseline - fm.capHeight), static_cast<double>(std::max(1, adv)),
                     static_cast<double>(std::max(1, fm.capHeight))};
        Image canvas(W, H);
        // Painted from back to front: effects, outline, fill. Effects follow the outlined
        // silhouette when there is one.
        for (const Effect& fx : effects) {
            Paint p;
            p.color = fx.color;
            Mask m = blurMask(ow > 0 ? outCov : fillCov, fx.blur);
            paintMask(canvas, shiftMask(m, static_cast<int>(std::lround(fx.dx)), static_cast<int>(std::lround(fx.dy))), p, paintBox, 1.f);
        }
        if (ow > 0) paintMask(canvas, outCov, outlinePaint, paintBox, 1.f);
        paintMask(canvas, fillCov, fill, paintBox, 1.f);

        int bx, by, bw, bh;
        opaqueBounds(canvas, bx, by, bw, bh);
        Glyph g;
        g.id = cp;
        g.xadvance = adv + spacing;
        // A glyph with no visible pixels, such as the space, keeps its advance but has an empty
        // rect and zero offsets.
        if (bw > 0) {
            // Offsets count from the pen and the top of the line. With ox 11, an outline of 2 and
            // visible pixels from bx 9, xoffset is 0; with baseline 40 and base 32 the line top is
            // at 8, so by 14 gives yoffset 6.
            g.xoffset = bx - ox + ow;
            g.yoffset = by - (baseline - font.base);
            g.rect.w = bw, g.rect.h = bh;
        }
        font.glyphs.push_back(g);
        // The empty picture keeps this list in step with font.glyphs.
        pictures.push_back(bw > 0 ? crop(canvas, bx, by, bw, bh) : Image());
    }

    std::vector<Size> sizes;
    for (const Glyph& g : font.glyphs) sizes.push_back({g.rect.w, g.rect.h});
    PackedPage block = packCompact(sizes, padding);
    // At least 1 by 1, so a font whose glyphs are all blank still gets a real picture.
    font.block = Image(std::max(1, block.w), std::max(1, block.h));
    // Relies on the packed rects coming back in the order of `sizes`.
    for (size_t i = 0; i < font.glyphs.size(); ++i) {
        Rect r = block.rects[i];
        font.glyphs[i].rect = r;
        if (r.w > 0) blit(font.block, pictures[i], r.x, r.y);
    }

    // Each ordered pair is looked up, so the work grows with the square of the set: 94 visible
    // ASCII characters already make 8836 lookups. Just the non-zero pairs are stored.
    if (boolField(entry, "kerning", true)) {
        std::u32string ascii;
        for (const Glyph& g : font.glyphs)
            if (g.id > 32 && g.id < 127) ascii.push_back(g.id);
        for (char32_t a : ascii)
            for (char32_t b : ascii)
                if (int k = text.kerning(file, font.size, a, b); k != 0) font.kernings.push_back({a, b, k});
    }
    return font;
}

std::string fntXml(const BitmapFont& font, const std::string& pageFile) {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("font");
    pugi::xml_node info = root.append_child("info");
    info.append_attribute("face") = font.name.c_str();
    info.append_attribute("size") = font.size;
    info.append_attribute("bold") = 0;
    info.append_attribute("italic") = 0;
    info.append_attribute("charset") = "";
    info.append_attribute("unicode") = 1;
    info.append_attribute("stretchH") = 100;
    info.append_attribute("smooth") = 1;
    info.append_attribute("aa") = 1;
    info.append_attribute("padding") = "0,0,0,0";
    info.append_attribute("spacing") = "0,0";
    info.append_attribute("outline") = font.outline;
    pugi::xml_node common = root.append_child("common");
    common.append_attribute("lineHeight") = font.lineHeight;
    common.append_attribute("base") = font.base;
    // The scale is the size of the font's block, not of the atlas page, because the glyph
    // coordinates are relative to the block.
    common.append_attribute("scaleW") = font.block.w;
    common.append_attribute("scaleH") = font.block.h;
    common.append_attribute("pages") = 1;
    common.append_attribute("packed") = 0;
    pugi::xml_node page = root.append_child("pages").append_child("page");
    page.append_attribute("id") = 0;
    page.append_attribute("file") = pageFile.c_str();
    pugi::xml_node chars = root.append_child("chars");
    chars.append_attribute("count") = static_cast<unsigned>(font.glyphs.size());
    for (const Glyph& g : font.glyphs) {
        pugi::xml_node c = chars.append_child("char");
        // The cast makes the code point come out as a decimal number.
        c.append_attribute("id") = static_cast<unsigned>(g.id);
        c.append_attribute("x") = g.rect.x;
        c.append_attribute("y") = g.rect.y;
        c.append_attribute("width") = g.rect.w;
        c.append_attribute("height") = g.rect.h;
        c.append_attribute("xoffset") = g.xoffset;
        c.append_attribute("yoffset") = g.yoffset;
        c.append_attribute("xadvance") = g.xadvance;
        c.append_attribute("page") = 0;
        c.append_attribute("chnl") = 15;
    }
    if (!font.kernings.empty()) {
        pugi::xml_node ks = root.append_child("kernings");
        ks.append_attribute("count") = static_cast<unsigned>(font.kernings.size());
        for (const Kerning& k : font.kernings) {
            pugi::xml_node n = ks.append_child("kerning");
            n.append_attribute("first") = static_cast<unsigned>(k.first);
            n.append_attribute("second") = static_cast<unsigned>(k.second);
            n.append_attribute("amount") = k.amount;
        }
    }
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

}  // namespace assetgen
