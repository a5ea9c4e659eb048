/*
 * Turns an expanded atlas recipe into one packed picture and the files that describe it.
 * buildAtlas draws the sub-textures in recipe order, appends one glyph block per font, has the
 * sizes packed and copies the pictures to their places. writeAtlas then stores the finished Atlas,
 * with atlasXml supplying the description. Pieces, sizes and packed rectangles are matched by
 * index alone, so their order must stay the same from drawing to output.
 */
#include "Atlas.h"

#include <algorithm>
#include <map>
#include <sstream>

#include <pugixml.hpp>

#include "Shapes.h"

namespace assetgen {

namespace {

// One picture waiting to be packed. The frame numbers carry meaning only while trimmed is set;
// otherwise they stay zero and are left out of the XML.
struct Piece {
    std::string name;
    Image image;
    bool trimmed = false;
    int frameX = 0, frameY = 0, frameWidth = 0, frameHeight = 0;
};

std::string baseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A path without a slash has no folder part: "assets/fonts/atlas1" gives "assets/fonts", but
// "atlas1" gives an empty text.
std::string dirName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash);
}

}  // namespace

Atlas buildAtlas(const Json& recipe, TextRenderer& text) {
    Atlas atlas;
    atlas.output = requireField(recipe, "output").get<std::string>();
    int padding = intField(recipe, "padding", 2);
    int maxSize = intField(recipe, "maxSize", 2048);
    bool pot = boolField(recipe, "powerOfTwo", true);

    std::vector<Piece> pieces;
    // Holds the full canvases by name and is handed to the shape drawing through the context.
    // While a sub-texture is being drawn, the map contains just those that precede it in the
    // recipe, so the recipe order matters.
    std::map<std::string, Image> drawn;
    const Json subs = recipe.value("subTextures", Json::array());
    if (!subs.is_array()) throw RecipeError("\"subTextures\" must be a list");
    for (const Json& st : subs) {
        std::string name = requireField(st, "name").get<std::string>();
        try {
            int w = requireField(st, "width").get<int>(), h = requireField(st, "height").get<int>();
            if (w <= 0 || h <= 0 || w > 4096 || h > 4096) throw RecipeError("bad size");
            Image canvas(w, h);
            if (st.contains("background")) {
                Mask full(w, h);
                std::fill(full.a.begin(), full.a.end(), 1.f);
                paintMask(canvas, full, parsePaint(st["background"]), Box{0, 0, double(w), double(h)}, 1.f);
            }
            DrawContext ctx{&text, &drawn};
            drawShapes(canvas, st.value("shapes", Json::array()), ctx);
            if (drawn.count(name)) throw RecipeError("the name is used twice");
            drawn[name] = canvas;
            // A hidden sub-texture stays in the drawn map but takes no room on the page and gets
            // no XML entry. Its name still counts as used for the sub-textures after it.
            if (boolField(st, "hidden", false)) continue;
            Piece p{name, canvas};
            if (boolField(st, "trim", false)) {
                int bx, by, bw, bh;
                opaqueBounds(canvas, bx, by, bw, bh);
                // A canvas with nothing opaque keeps one pixel at its origin, so the packer never
                // gets an empty size from trimming.
                if (bw == 0) bx = by = 0, bw = bh = 1;
                if (bx != 0 || by != 0 || bw != w || bh != h) {
                    p.image = crop(canvas, bx, by, bw, bh);
                    p.trimmed = true;
                    // The offsets are negated for the XML: a 64x64 canvas whose opaque part is
                    // 40x50 at (10, 4) is stored as 40x50 with frameX -10, frameY -4 and a 64x64
                    // frame.
                    p.frameX = -bx, p.frameY = -by, p.frameWidth = w, p.frameHeight = h;
                }
            }
            pieces.push_back(std::move(p));
        } catch (const RecipeError& e) {
            throw RecipeError("sub-texture \"" + name + "\": " + e.what());
        } catch (const Json::exception& e) {
            // Errors of the JSON library, such as a text where a number is wanted, become
            // RecipeErrors too, so the message names the entry at fault.
            throw RecipeError("sub-texture \"" + name + "\": " + e.what());
        }
    }

    const Json fonts = recipe.value("fonts", Json::array());
    for (const Json& f : fonts) {
        std::string name = f.value("name", std::string("?"));
        try {
            BitmapFont font = renderFont(f, text, dirName(atlas.output), padding);
            for (const Piece& p : pieces)
                if (p.name == font.name) throw RecipeError("the name is used twice");
            // The glyph block is packed like a sub-texture and appears in the XML under the font's
            // name, which is why that name must differ from those of the other pieces.
            pieces.push_back({font.name, font.block});
            atlas.fonts.push_back(std::move(font));
        } catch (const RecipeError& e) {
            throw RecipeError("font \"" + name + "\": " + e.what());
        } catch (const Json::exception& e) {
            throw RecipeError("font \"" + name + "\": " + e.what());
        }
    }

    std::vector<Size> sizes;
    for (const Piece& p : pieces) sizes.push_back({p.image.w, p.image.h});
    std::optional<PackedPage> page;
    // A recipe with its own "size" gets exactly that page; maxSize and powerOfTwo then play no
    // part in the packing. Without it the packer chooses the page within those two settings.
    if (recipe.contains("size")) {
        double w, h;
        readPair(recipe["size"], w, h);
        if (auto rects = packFixed(sizes, static_cast<int>(w), static_cast<int>(h), padding))
            page = PackedPage{static_cast<int>(w), static_cast<int>(h), std::move(*rects)};
    } else {
        page = packAuto(sizes, padding, maxSize, pot);
    }
    if (!page) throw RecipeError("the sub-textures do not fit on one page of at most " + std::to_string(maxSize) + " pixels");

    atlas.page = Image(page->w, page->h);
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Rect& r = page->rects[i];
        blit(atlas.page, pieces[i].image, r.x, r.y);
        SubTexture st{pieces[i].name, r, pieces[i].trimmed, pieces[i].frameX, pieces[i].frameY, pieces[i].frameWidth,
                      pieces[i].frameHeight};
        atlas.subTextures.push_back(st);
    }
    return atlas;
}

std::string atlasXml(const Atlas& atlas) {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("TextureAtlas");
    // The picture is named without its folder because it is written beside the XML:
    // "assets/fonts/atlas1" gives "atlas1.png".
    std::string image = baseName(atlas.output) + ".png";
    root.append_attribute("imagePath") = image.c_str();
    for (const SubTexture& st : atlas.subTextures) {
        pugi::xml_node n = root.append_child("SubTexture");
        n.append_attribute("name") = st.name.c_str();
        n.append_attribute("x") = st.rect.x;
        n.append_attribute("y") = st.rect.y;
        n.append_attribute("width") = st.rect.w;
        n.append_attribute("height") = st.rect.h;
        if (st.trimmed) {
            n.append_attribute("frameX") = st.frameX;
            n.append_attribute("frameY") = st.frameY;
            n.append_attribute("frameWidth") = st.frameWidth;
            n.append_attribute("frameHeight") = st.frameHeight;
        }
    }
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

void writeAtlas(const Atlas& atlas, const Options& opt, std::vector<std::filesystem::path>& written) {
    std::filesystem::path png = outputPath(opt, atlas.output + ".png");
    std::filesystem::path xml = outputPath(opt, atlas.output + ".xml");
    savePng(atlas.page, png);
    writeFileAtomically(xml, atlasXml(atlas));
    // Paths are reported only after both files have been written, so a failure in either one adds
    // neither to the list.
    written.push_back(png);
    written.push_back(xml);
    for (const BitmapFont& f : atlas.fonts) {
        std::filesystem::path fnt = outputPath(opt, f.fntPath);
        writeFileAtomically(fnt, fntXml(f, baseName(atlas.output) + ".png"));
        written.push_back(fnt);
    }
}

}  // namespace assetgen
