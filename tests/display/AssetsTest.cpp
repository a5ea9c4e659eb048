// Textures, atlases and bitmap fonts read from small fixtures: PNG pictures
// written with SDL at test time, XML inline.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/display/BitmapFont.h"
#include "platform/display/TextField.h"
#include "platform/display/TextureAtlas.h"

using namespace platform;
using namespace platform::display;

namespace {

constexpr std::uint32_t RED = 0xFFFF0000, GREEN = 0xFF00FF00, BLUE = 0xFF0000FF, CLEAR = 0;

std::filesystem::path fixtureDir() {
    auto dir = std::filesystem::path(testing::TempDir()) / "qd-display-fixtures";
    std::filesystem::create_directories(dir);
    return dir;
}

// A 16 x 8 picture: columns 0-3 red, 4-7 green, 8-11 blue, 12-15 clear;
// the pixel (1, 2) is white to tell turned regions apart.
std::filesystem::path writeFixturePng(const std::string& name) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            std::uint32_t c = x < 4 ? RED : x < 8 ? GREEN : x < 12 ? BLUE : CLEAR;
            if (x == 1 && y == 2) c = 0xFFFFFFFF;
            static_cast<std::uint32_t*>(s->pixels)[y * s->pitch / 4 + x] = c;
        }
    auto path = fixtureDir() / name;
    EXPECT_EQ(IMG_SavePNG(s, path.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
    return path;
}

void writeText(const std::filesystem::path& p, const std::string& text) { std::ofstream(p) << text; }

TEST(Texture, LoadsFromFileAndMemoryWithoutARenderer) {
    auto png = writeFixturePng("pixels.png");
    auto t = Texture::fromFile(png.string());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width(), 16);
    EXPECT_EQ(t->height(), 8);
    EXPECT_EQ(t->pixelAt(0, 0), RED);
    EXPECT_EQ(t->pixelAt(9, 7), BLUE);
    EXPECT_EQ(t->pixelAt(16, 0), 0u);  // outside

    std::ifstream in(png, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto m = Texture::fromMemory(bytes.data(), bytes.size());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->pixelAt(5, 5), GREEN);

    LogCapture log;
    EXPECT_EQ(Texture::fromFile((fixtureDir() / "missing.png").string()), nullptr);
    EXPECT_EQ(Texture::fromMemory("not a png", 9), nullptr);
    EXPECT_TRUE(log.contains("cannot load"));
}

TEST(Texture, APngIsDecodedWhenFirstNeededAndABrokenOneShowsNothing) {
    auto png = writeFixturePng("lazy.png");
    auto t = Texture::fromFile(png.string());
    ASSERT_NE(t, nullptr);
    // Measured from the file's header; the pixels stay in the file.
    EXPECT_EQ(t->width(), 16);
    EXPECT_EQ(t->rootPixelHeight(), 8);
    EXPECT_EQ(t->rootData()->surface, nullptr);
    auto region = Texture::fromTexture(t, {4, 0, 4, 8});
    EXPECT_EQ(region->pixelAt(0, 0), GREEN);
    EXPECT_NE(t->rootData()->surface, nullptr);

    // A PNG cut short after its header: the texture has the header's size;
    // its pixels cannot be read, which is logged once and shows nothing.
    std::ifstream in(png, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto cut = fixtureDir() / "cut.png";
    std::ofstream(cut, std::ios::binary) << bytes.substr(0, 40);
    LogCapture log;
    auto broken = Texture::fromFile(cut.string());
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->width(), 16);
    EXPECT_EQ(broken->pixelAt(0, 0), 0u);
    EXPECT_EQ(broken->rootSurface(), nullptr);
    int reported = 0;
    for (const auto& line : log.lines()) reported += line.text.find("cannot load") != std::string::npos;
    EXPECT_EQ(reported, 1);
}

TEST(Texture, SubTexturesTurnedTrimmedAndCut) {
    auto root = Texture::fromFile(writeFixturePng("sub.png").string());
    ASSERT_NE(root, nullptr);
    auto sub = Texture::fromTexture(root, {4, 0, 8, 8});
    EXPECT_EQ(sub->pixelAt(0, 0), GREEN);
    EXPECT_EQ(sub->pixelAt(4, 0), BLUE);
    // Of a sub-texture: relative to its parent's region.
    auto subsub = Texture::fromTexture(sub, {4, 1, 2, 2});
    EXPECT_EQ(subsub->pixelAt(0, 0), BLUE);
    // A turned region: the area (0,0,4,8) holds a 8 x 4 picture turned
    // clockwise; shown upright, the area's top-right pixel is its top-left.
    auto turned = Texture::fromTexture(root, {0, 0, 4, 8}, std::nullopt, true);
    EXPECT_EQ(turned->width(), 8);
    EXPECT_EQ(turned->height(), 4);
    EXPECT_EQ(turned->pixelAt(2, 2), 0xFFFFFFFFu);  // root (1, 2)
    EXPECT_EQ(turned->pixelAt(0, 3), RED);
    // Trim frame: the picture's size is the frame's.
    auto trimmed = Texture::fromTexture(root, {0, 0, 4, 4}, Rectangle(-2, -1, 10, 6));
    EXPECT_EQ(trimmed->width(), 10);
    EXPECT_EQ(trimmed->contentWidth(), 4);
    // A region reaching outside is cut to the parent.
    LogCapture log;
    auto cut = Texture::fromTexture(root, {12, 4, 10, 10});
    EXPECT_EQ(cut->width(), 4);
    EXPECT_EQ(cut->height(), 4);
    EXPECT_TRUE(log.contains("outside"));
}

TEST(TextureAtlas, ParsesRegionsFramesAndLooksUpByPrefixInNameOrder) {
    auto dir = fixtureDir();
    writeFixturePng("atlas.png");
    writeText(dir / "atlas.xml", R"(<?xml version="1.0"?>
<TextureAtlas imagePath="atlas.png">
  <SubTexture name="walk_10" x="0" y="0" width="4" height="8"/>
  <SubTexture name="walk_02" x="4" y="0" width="4" height="8" frameX="-1" frameY="-2" frameWidth="6" frameHeight="12"/>
  <SubTexture name="Walk_01" x="8" y="0" width="4" height="8"/>
  <SubTexture name="turned" x="0" y="0" width="4" height="8" rotated="true"/>
  <SubTexture name="" x="0" y="0" width="4" height="8"/>
  <SubTexture name="sizeless" x="0" y="0"/>
</TextureAtlas>)");
    LogCapture log;
    auto atlas = TextureAtlas::fromFiles((dir / "atlas.xml").string());
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(log.lines().size(), 2u);  // the two broken entries
    EXPECT_EQ(atlas->getNames("walk"), (std::vector<std::string>{"walk_02", "walk_10"}));
    EXPECT_EQ(atlas->getNames("W"), (std::vector<std::string>{"Walk_01"}));
    EXPECT_EQ(atlas->getNames(), (std::vector<std::string>{"turned", "Walk_01", "walk_02", "walk_10"}));
    auto frames = atlas->getTextures("walk_");
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0]->pixelAt(0, 0), GREEN);
    EXPECT_EQ(frames[0]->width(), 6);
    EXPECT_EQ(frames[0]->height(), 12);
    ASSERT_TRUE(frames[0]->frame().has_value());
    EXPECT_EQ(frames[0]->frame()->x, -1);
    EXPECT_EQ(atlas->getTexture("walk_02"), frames[0]);  // one texture per region
    EXPECT_EQ(atlas->getTexture("turned")->width(), 8);
    EXPECT_EQ(atlas->getTexture("nope"), nullptr);

    log.clear();
    EXPECT_EQ(TextureAtlas::fromXml(atlas->texture(), "<TextureAtlas><SubTexture"), nullptr);
    EXPECT_EQ(TextureAtlas::fromXml(atlas->texture(), "<font/>"), nullptr);
    EXPECT_EQ(log.lines().size(), 2u);
}

// A font whose page is the atlas region "mini" at (4, 0): glyph rectangles
// are relative to that region.
const char* MINI_FNT = R"(<?xml version="1.0"?>
<font>
  <info face="mini" size="8"/>
  <common lineHeight="10" base="8" scaleW="8" scaleH="8" pages="1"/>
  <pages><page id="0" file="atlas.png"/></pages>
  <chars count="4">
    <char id="65" x="0" y="0" width="4" height="8" xoffset="0" yoffset="1" xadvance="5"/>
    <char id="86" x="4" y="0" width="4" height="8" xoffset="1" yoffset="1" xadvance="5"/>
    <char id="32" x="0" y="0" width="0" height="0" xoffset="0" yoffset="0" xadvance="3"/>
    <char id="252" x="0" y="0" width="2" height="2" xoffset="0" yoffset="0" xadvance="3"/>
  </chars>
  <kernings count="1"><kerning first="65" second="86" amount="-2"/></kernings>
</font>)";

class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        FontRegistry::resetForTests();
        auto root = Texture::fromFile(writeFixturePng("font.png").string());
        atlas = std::make_shared<TextureAtlas>(root);
        atlas->addRegion("mini", {{4, 0, 8, 8}, std::nullopt, false});
        font = BitmapFont::fromXml(atlas->getTexture("mini"), MINI_FNT);
        ASSERT_NE(font, nullptr);
    }
    void TearDown() override { FontRegistry::resetForTests(); }

    std::vector<double> xs(const TextLayout& l) {
        std::vector<double> out;
        for (const auto& c : l.chars) out.push_back(c.x);
        return out;
    }

    TextureAtlasPtr atlas;
    BitmapFontPtr font;
};

TEST_F(FontTest, ParsesInfoCharsAndKerningsRelativeToItsPage) {
    EXPECT_EQ(font->name(), "mini");
    EXPECT_EQ(font->size(), 8);
    EXPECT_EQ(font->lineHeight(), 10);
    EXPECT_EQ(font->baseline(), 8);
    const BitmapChar* a = font->getChar('A');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->texture->pixelAt(0, 0), GREEN);  // (0,0) of the page is (4,0) of the picture
    EXPECT_EQ(font->getChar('V')->texture->pixelAt(0, 0), BLUE);
    EXPECT_EQ(font->getChar('V')->kerningAfter('A'), -2);
    EXPECT_EQ(font->getChar(' ')->texture, nullptr);
    EXPECT_EQ(font->getChar('Z'), nullptr);
    LogCapture log;
    EXPECT_EQ(BitmapFont::fromXml(atlas->getTexture("mini"), "<info/>"), nullptr);
    EXPECT_TRUE(log.contains("malformed"));
}

TEST_F(FontTest, LaysOutLinesWithKerningWrapAndAlignment) {
    TextFormat f;
    f.hAlign = HAlign::Left;
    f.vAlign = VAlign::Top;
    // "AV": kerning pulls V two units left; "\u00fc" is read as UTF-8.
    TextLayout l = font->arrangeChars(0, 0, "AV\xC3\xBC", f);
    EXPECT_EQ(xs(l), (std::vector<double>{0, 4, 8}));
    f.kerning = false;
    EXPECT_EQ(xs(font->arrangeChars(0, 0, "AV", f)), (std::vector<double>{0, 6}));
    f.kerning = true;

    // Wrapping at the space: "AA AA" in a box 12 wide makes two lines.
    l = font->arrangeChars(12, 0, "AA AA", f);
    EXPECT_EQ(l.lineCount, 2);
    EXPECT_EQ(xs(l), (std::vector<double>{0, 5, 0, 5}));
    EXPECT_EQ(l.chars[2].y, 10 + 1);
    EXPECT_EQ(l.textHeight, 20);
    // "\n" breaks too; a word longer than the line breaks between letters.
    EXPECT_EQ(font->arrangeChars(0, 0, "A\nA", f).lineCount, 2);
    EXPECT_EQ(font->arrangeChars(12, 0, "AAAA", f).lineCount, 2);

    // Alignment in a 20 x 30 box: one line of width 10 ("AA").
    f.hAlign = HAlign::Right;
    f.vAlign = VAlign::Bottom;
    l = font->arrangeChars(20, 30, "AA", f);
    EXPECT_EQ(xs(l), (std::vector<double>{10, 15}));
    EXPECT_EQ(l.chars[0].y, 20 + 1);
    f.hAlign = HAlign::Center;
    f.vAlign = VAlign::Center;
    l = font->arrangeChars(20, 30, "AA", f);
    EXPECT_EQ(xs(l), (std::vector<double>{5, 10}));
    EXPECT_EQ(l.glyphBounds, Rectangle(5, 11, 9, 8));

    // Size 16 doubles everything.
    f.size = 16;
    f.hAlign = HAlign::Left;
    l = font->arrangeChars(0, 0, "AA", f);
    EXPECT_EQ(xs(l), (std::vector<double>{0, 10}));
    EXPECT_EQ(l.textHeight, 20);
}

TEST_F(FontTest, AutoScaleShrinksUntilTheTextFits) {
    TextFormat f;
    f.size = 16;
    f.autoScale = true;
    // At 16, "AA AA" wraps into two lines 40 high: too high for a 25 x 20
    // box. Smaller, it fits on one line whose glyphs stay inside the box.
    TextLayout l = font->arrangeChars(25, 20, "AA AA", f);
    EXPECT_EQ(l.fontSize, 9);
    EXPECT_EQ(l.lineCount, 1);
    EXPECT_LE(l.textHeight, 20);
    EXPECT_LE(l.glyphBounds.right(), 25);
    // A word that cannot fit at any size ends at size 1, broken between letters.
    l = font->arrangeChars(2, 100, "AAAA", f);
    EXPECT_EQ(l.fontSize, 1);
    // Text that fits is left alone.
    EXPECT_EQ(font->arrangeChars(100, 100, "A", f).fontSize, 16);
}

TEST_F(FontTest, RegistryFallsBackToTheDefaultFontAndLogsOncePerName) {
    LogCapture log;
    TextField field(100, 20, "A", "VAGRound");
    EXPECT_EQ(field.font(), nullptr);  // nothing registered yet
    registerBitmapFont("mini", font);
    auto other = BitmapFont::fromXml(atlas->getTexture("mini"), MINI_FNT);
    registerBitmapFont("other", other);
    EXPECT_EQ(field.font(), font);  // the first registered font, once fonts exist
    TextField again(100, 20, "A", "VAGRound");
    EXPECT_EQ(again.font(), font);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("VAGRound"));
    FontRegistry::instance().setDefaultFontName("other");
    EXPECT_EQ(field.font(), other);
    field.setFontName("mini");
    EXPECT_EQ(field.font(), font);
    unregisterBitmapFont("mini");
    EXPECT_EQ(getBitmapFont("mini"), nullptr);
    EXPECT_EQ(field.font(), other);
}

TEST_F(FontTest, TextFieldBoxBoundsAndAutoSize) {
    registerBitmapFont("mini", font);
    TextField field(40, 30, "AA", "mini", 8);
    field.setHAlign(HAlign::Left);
    field.setVAlign(VAlign::Top);
    EXPECT_EQ(field.localBounds(), Rectangle(0, 0, 40, 30));
    EXPECT_EQ(field.textBounds(), Rectangle(0, 1, 9, 8));
    EXPECT_EQ(field.width(), 40);
    field.setAutoSize(TextAutoSize::Both);
    EXPECT_EQ(field.boxWidth(), 10);
    EXPECT_EQ(field.boxHeight(), 10);
    field.setText("AA\nAAAA");
    EXPECT_EQ(field.boxWidth(), 20);
    EXPECT_EQ(field.boxHeight(), 20);
    EXPECT_EQ(field.lineCount(), 2);
    // setWidth scales the field, the box stays.
    field.setAutoSize(TextAutoSize::None);
    field.setWidth(80);
    EXPECT_DOUBLE_EQ(field.scaleX(), 2);
    EXPECT_EQ(field.boxWidth(), 40);
}

}  // namespace
