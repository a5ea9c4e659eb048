// What the build put into the application folder: every font and sound of
// the asset list, fonts whose glyphs lie inside their own sub-texture of
// the font atlas, and the test atlas.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <pugixml.hpp>

namespace fs = std::filesystem;

namespace {

// Joining with APP / p works for the relative "assets/..." paths used below. A path starting with
// a slash would replace the folder instead of extending it.
const fs::path APP = QD_TEST_APP_DIR;

// Each name is used in three ways: as the stem of the .fnt file, as the face written inside it,
// and as the sub-texture key in the atlas. All three are compared character by character, so the
// spelling here has to match the build's output exactly. Adding a font also means raising the two
// counts of 9 in the tests below.
const char* const FONT_NAMES[] = {
    "rundschrift",
    "rundschrift_big",
    "rundschrift_blue",
    "rundschrift_buttons_outline",
    "rundschrift_hud_popups_outline",
    "rundschrift_hud_popups_outline_big",
    "rundschrift_popups_purple_outline",
    "rundschrift_popups_purple_withe_outline",
    "rundschrift_popups_purple_withe_outline_big",
};

// Spells out the expected sounds by hand rather than reading them from a list. The result holds 8
// common, 3 map and 42 minigame paths (6 + 20 + 16), 53 in all, which is the number the existence
// test counts on.
std::vector<std::string> soundPaths() {
    std::vector<std::string> paths;
    for (const char* n : {"popupButton_01", "monetizationButton_01", "popupWhoosh_01", "popupWhoosh_02", "boostBought_01",
                          "boostRemovedFromSlot_01", "giftButtonClicked_02", "popupXColsedClicked_01"})
        paths.push_back(std::string("assets/common/sounds/") + n + ".mp3");
    for (const char* n : {"levelClicked_01", "mapTabChange_01", "bramblerariduzur_map"})
        paths.push_back(std::string("assets/map/sounds/") + n + ".mp3");
    std::vector<std::string> minigame = {"cardsDistribution_single_01", "deckClicked_01", "cardNotMatch_01", "jockerUse_02",
                                         "permBoostClicked_01", "objectiveCardCollected_01"};
    // The number is padded to two digits by choosing the prefix: 9 gives "cardMatch1_09" and 10
    // gives "cardMatch1_10".
    for (int i = 1; i <= 20; ++i) minigame.push_back((i < 10 ? "cardMatch1_0" : "cardMatch1_") + std::to_string(i));
    for (const char* n : {"1stStarResult_02", "2ndStarResult_02", "3rdStarResult_02", "cardLeftPoint_02", "objectiveCompleted_01",
                          "levelLost_01", "levelWon_01", "dirtyCardRemoved_01", "dirtyCardCleaned_01", "burnCardPutDown_01", "undo_02",
                          "cardRemoved_01", "colorRemoved_03", "comboBarAwardGained_01", "cardAdjustment_02", "zorezaviduzov_minigame"})
        minigame.push_back(n);
    for (const auto& n : minigame) paths.push_back("assets/minigame/sounds/" + n + ".mp3");
    return paths;
}

// Result of loadAtlas. The rectangles in subs are in page pixels. The struct has no destructor, so
// whoever receives it frees page with SDL_FreeSurface, and a copy shares the same pointer.
struct AtlasInfo {
    int pageW = 0, pageH = 0;
    std::map<std::string, SDL_Rect> subs;
    SDL_Surface* page = nullptr;
};

// Uses EXPECT because the fatal ASSERT macros need a function returning void. On a failed load it
// therefore still returns, with page null and a page size of 0, and callers assert on page before
// touching any pixels.
AtlasInfo loadAtlas(const fs::path& xml) {
    AtlasInfo info;
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_file(xml.c_str())) << xml;
    pugi::xml_node root = doc.child("TextureAtlas");
    // The image path in the XML is taken relative to the XML's own folder, not to the working
    // directory.
    fs::path png = xml.parent_path() / root.attribute("imagePath").value();
    info.page = IMG_Load(png.c_str());
    EXPECT_NE(info.page, nullptr) << png;
    if (info.page) info.pageW = info.page->w, info.pageH = info.page->h;
    // A missing attribute reads as 0. Two sub-textures of one name would collapse into a single
    // entry, which the caller sees as a wrong subs.size().
    for (pugi::xml_node n : root.children("SubTexture"))
        info.subs[n.attribute("name").value()] = {n.attribute("x").as_int(), n.attribute("y").as_int(), n.attribute("width").as_int(),
                                                  n.attribute("height").as_int()};
    return info;
}

// Reads one pixel as a 32-bit value, so the surface must have 4 bytes per pixel; the tests convert
// to RGBA32 first. Rows are stepped by pitch, which is in bytes and may be larger than 4 * w.
// There is no bounds check on x and y.
Uint8 alphaAt(SDL_Surface* s, int x, int y) {
    Uint32 px = *reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4);
    Uint8 r, g, b, a;
    SDL_GetRGBA(px, s->format, &r, &g, &b, &a);
    return a;
}

// Any alpha above 0 counts, even 1 of 255. The right and bottom edges are exclusive, and an empty
// rectangle gives false. The rectangle is not clipped, so it has to lie inside the surface.
bool anyOpaque(SDL_Surface* s, const SDL_Rect& r) {
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
            if (alphaAt(s, x, y) > 0) return true;
    return false;
}

}  // namespace

TEST(GeneratedAssets, EveryFontAndSoundOfTheAssetListExists) {
    std::vector<std::string> paths = {"assets/fonts/atlas1.png", "assets/fonts/atlas1.xml"};
    for (const char* f : FONT_NAMES) paths.push_back(std::string("assets/fonts/") + f + ".fnt");
    for (const auto& s : soundPaths()) paths.push_back(s);
    // Guards the expectation itself: 2 atlas files, 9 fonts and 53 sounds make 64, so a name
    // dropped from the lists above is noticed even though the remaining files exist.
    EXPECT_EQ(paths.size(), 2u + 9u + 53u);
    for (const auto& p : paths) {
        ASSERT_TRUE(fs::is_regular_file(APP / p)) << p;
        if (p.ends_with(".mp3")) {
            std::ifstream in(APP / p, std::ios::binary);
            // Zeroed so that a file shorter than two bytes fails the check below instead of
            // comparing indeterminate bytes.
            unsigned char head[2] = {};
            in.read(reinterpret_cast<char*>(head), 2);
            // An MPEG audio frame opens with eleven set bits: the whole first byte and the top
            // three of the second. For example 0xFF 0xFB passes, as 0xFB & 0xE0 is 0xE0, while a
            // file opening with an "ID3" tag fails.
            EXPECT_TRUE(head[0] == 0xFF && (head[1] & 0xE0) == 0xE0) << p << " does not start with an MPEG frame";
            EXPECT_GT(fs::file_size(APP / p), 400u) << p;
        }
    }
}

TEST(GeneratedAssets, FontGlyphsLieInsideTheirSubTexture) {
    AtlasInfo atlas = loadAtlas(APP / "assets/fonts/atlas1.xml");
    ASSERT_NE(atlas.page, nullptr);
    // alphaAt needs the fixed 4-byte layout, whatever format the PNG was loaded in. The conversion
    // makes a second surface, so both are freed at the end.
    SDL_Surface* page = SDL_ConvertSurfaceFormat(atlas.page, SDL_PIXELFORMAT_RGBA32, 0);
    ASSERT_EQ(atlas.subs.size(), 9u);
    for (const auto& [name, r] : atlas.subs) {
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= atlas.pageW && r.y + r.h <= atlas.pageH) << name;
        // Every pair is tried in both orders. Rectangles that merely share an edge do not
        // intersect for SDL, so direct neighbours pass.
        for (const auto& [other, o] : atlas.subs) {
            if (other != name) {
                EXPECT_FALSE(SDL_HasIntersection(&r, &o)) << name << " overlaps " << other;
            }
        }
    }
    for (const char* font : FONT_NAMES) {
        SCOPED_TRACE(font);
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file((APP / "assets/fonts" / (std::string(font) + ".fnt")).c_str()));
        pugi::xml_node root = doc.child("font");
        EXPECT_STREQ(root.child("info").attribute("face").value(), font);
        EXPECT_STREQ(root.child("pages").child("page").attribute("file").value(), "atlas1.png");
        EXPECT_EQ(root.child("common").attribute("pages").as_int(), 1);
        EXPECT_GT(root.child("common").attribute("lineHeight").as_int(), root.child("common").attribute("base").as_int());
        // Must come before the operator[] below, which would otherwise insert an empty rectangle
        // for an unknown font and let the glyph checks run against it.
        ASSERT_TRUE(atlas.subs.count(font));
        const SDL_Rect sub = atlas.subs[font];
        std::map<unsigned, SDL_Rect> glyphs;
        for (pugi::xml_node c : root.child("chars").children("char")) {
            // Glyph coordinates count from the corner of the font's sub-texture, not of the page,
            // which is why the limits are sub.w and sub.h.
            SDL_Rect g{c.attribute("x").as_int(), c.attribute("y").as_int(), c.attribute("width").as_int(), c.attribute("height").as_int()};
            EXPECT_TRUE(g.x >= 0 && g.y >= 0 && g.w >= 0 && g.h >= 0 && g.x + g.w <= sub.w && g.y + g.h <= sub.h)
                << "glyph " << c.attribute("id").value() << " leaves the sub-texture";
            EXPECT_GT(c.attribute("xadvance").as_int(), 0) << c.attribute("id").value();
            // A repeated id overwrites the earlier glyph, so the comparison with the declared
            // count also catches duplicates.
            glyphs[c.attribute("id").as_uint()] = g;
        }
        EXPECT_EQ(root.child("chars").attribute("count").as_uint(), glyphs.size());
        for (unsigned cp = 32; cp <= 126; ++cp) EXPECT_TRUE(glyphs.count(cp)) << "missing " << cp;
        // The three "_big" fonts and the blue one are excused from the extended letters; the other
        // five must have them. Printable ASCII, 32 to 126, is required of all nine.
        bool big = std::string(font).ends_with("_big") || std::string(font) == "rundschrift_blue";
        if (!big) {
            for (unsigned cp : {0xC4u, 0xDFu, 0xE7u, 0xF1u, 0xE3u, 0x105u, 0x142u, 0x17Cu, 0x11Fu, 0x131u, 0x130u, 0x15Fu, 0x153u, 0x2026u})
                EXPECT_TRUE(glyphs.count(cp)) << "missing U+" << std::hex << cp;
        }
        // The pixels of a letter are where its coordinates say.
        SDL_Rect a = glyphs['A'];
        // Moves the glyph from sub-texture to page coordinates: a glyph at 5,7 in a sub-texture at
        // 100,200 is looked up at 105,207.
        a.x += sub.x, a.y += sub.y;
        EXPECT_TRUE(anyOpaque(page, a));
        // The space has no picture, yet the loop above still demands a positive xadvance for it,
        // so words stay apart.
        EXPECT_EQ(glyphs[' '].w, 0);
    }
    SDL_FreeSurface(page);
    SDL_FreeSurface(atlas.page);
}

TEST(GeneratedAssets, TestAtlasHasItsShapes) {
    AtlasInfo atlas = loadAtlas(APP / "assets_mobile/test/testAtlas.xml");
    ASSERT_NE(atlas.page, nullptr);
    SDL_Surface* page = SDL_ConvertSurfaceFormat(atlas.page, SDL_PIXELFORMAT_RGBA32, 0);
    for (const char* name : {"test_red_square", "test_arrow", "test_card", "test_star"}) {
        ASSERT_TRUE(atlas.subs.count(name)) << name;
        EXPECT_TRUE(anyOpaque(page, atlas.subs[name])) << name;
    }
    // Uses count, since operator[] would create the very entry whose absence is tested.
    EXPECT_EQ(atlas.subs.count("test_heart"), 0u) << "a hidden piece went into the atlas";
    // The same 96 by 134 that the recipe tests expect from CARD_TEXTURE_WIDTH and
    // CARD_TEXTURE_HEIGHT.
    EXPECT_EQ(atlas.subs["test_card"].w, 96);
    EXPECT_EQ(atlas.subs["test_card"].h, 134);
    SDL_FreeSurface(page);
    SDL_FreeSurface(atlas.page);
}
