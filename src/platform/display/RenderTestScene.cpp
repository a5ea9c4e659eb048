/*
 * Builds a small display tree whose colours can be worked out by hand, and later compares pixels
 * of its drawn picture with those colours. The builder makes its atlas in memory and takes its
 * font from the process-wide registry, the application folder or a set of generated blocks. The
 * caller draws the returned root to a surface and passes that surface to the checker, with the
 * same scale and origin as it was drawn at. Shape positions are literals here while the expected
 * points are in the header's PROBES, so moving a shape means changing both.
 */
#include "platform/display/RenderTestScene.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/TextureAtlas.h"

namespace platform::display::rendertest {

namespace {
const char* GENERATED_FONT = "rundschrift";
const char* FALLBACK_FONT = "renderTestBlocks";

// A 64 x 40 picture: a 60 x 40 area of red (left half) and green (right half).
TextureAtlasPtr makeAtlas() {
    const int w = 64, h = 40;
    // Columns 60 to 63 stay zero and lie outside both regions. Both regions name the same 60 x 40
    // pixels; the trimmed one only adds a frame, in which they start 10 units from the left.
    std::vector<std::uint32_t> px(w * h, 0);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) px[y * w + x] = x < 30 ? 0xFFFF0000u : 0xFF00FF00u;
    auto texture = Texture::fromPixels(w, h, px.data());
    return TextureAtlas::fromXml(texture, R"(<TextureAtlas imagePath="renderTest.png">
  <SubTexture name="halves" x="0" y="0" width="60" height="40"/>
  <SubTexture name="halves_trimmed" x="0" y="0" width="60" height="40" frameX="-10" frameY="0" frameWidth="80" frameHeight="40"/>
</TextureAtlas>)");
}

// Printable ASCII as solid white blocks on a 10 x 14 grid; a stand-in font.
BitmapFontPtr makeBlockFont() {
    // Cells are numbered from character 32, 16 to a row: 'H' (72) is number 40, so column 8, row
    // 2, at pixel (80, 28). The drawing loop and the addChar loop must use the same formula.
    const int cell = 10, rowH = 14, cols = 16, rows = 6;
    const int w = cols * cell, h = rows * rowH;
    std::vector<std::uint32_t> px(w * h, 0);
    for (int c = 33; c < 127; ++c) {
        int cx = ((c - 32) % cols) * cell, cy = ((c - 32) / cols) * rowH;
        // Leaves a one-pixel empty border in each cell, so neighbouring blocks never touch in the
        // texture.
        for (int y = 1; y < rowH - 1; ++y)
            for (int x = 1; x < cell - 1; ++x) px[(cy + y) * w + cx + x] = 0xFFFFFFFFu;
    }
    auto font = std::make_shared<BitmapFont>(Texture::fromPixels(w, h, px.data()), FALLBACK_FONT, 14, 16, 13);
    for (int c = 32; c < 127; ++c) {
        int cx = ((c - 32) % cols) * cell, cy = ((c - 32) / cols) * rowH;
        if (c == 32) font->addChar(c, {0, 0, 0, 0}, 0, 0, cell);
        else font->addChar(c, {double(cx), double(cy), double(cell), double(rowH)}, 0, 1, cell + 1);
    }
    return font;
}

// Returns nullptr when a file or the region is missing, which sends the builder on to the block
// font.
BitmapFontPtr loadGeneratedFont(const std::string& appDir) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(appDir) / "assets" / "fonts";
    if (!fs::exists(dir / "atlas1.xml") || !fs::exists(dir / "rundschrift.fnt")) return nullptr;
    auto atlas = TextureAtlas::fromFiles((dir / "atlas1.xml").string());
    if (!atlas) return nullptr;
    auto page = atlas->getTexture(GENERATED_FONT);
    if (!page) {
        Log::warn("display", "render test: atlas1 has no region \"rundschrift\"");
        return nullptr;
    }
    return BitmapFont::fromFile((dir / "rundschrift.fnt").string(), page);
}

// Rows are found by pitch, which may be larger than width times bytes per pixel. Alpha is dropped.
// The caller keeps (x, y) inside the surface and the surface locked.
std::uint32_t readPixel(SDL_Surface* s, int x, int y) {
    const int bpp = s->format->BytesPerPixel;
    const auto* p = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * bpp;
    std::uint32_t raw = 0;
    switch (bpp) {
        case 1: raw = *p; break;
        case 2: raw = *reinterpret_cast<const std::uint16_t*>(p); break;
        case 3: raw = SDL_BYTEORDER == SDL_BIG_ENDIAN ? (p[0] << 16 | p[1] << 8 | p[2]) : (p[0] | p[1] << 8 | p[2] << 16); break;
        default: raw = *reinterpret_cast<const std::uint32_t*>(p); break;
    }
    Uint8 r, g, b;
    SDL_GetRGB(raw, s->format, &r, &g, &b);
    return (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | b;
}

// The largest difference in one channel, not a sum: 0x203040 against 0x8F979F gives 111, 103 and
// 95, so 111.
int channelDistance(std::uint32_t a, std::uint32_t b) {
    int d = 0;
    for (int shift = 0; shift <= 16; shift += 8)
        d = std::max(d, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return d;
}

std::string hex(std::uint32_t rgb) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%06X", rgb);
    return buf;
}
}  // namespace

Scene buildRenderTestScene(const std::string& appDir) {
    Scene scene;
    scene.root = std::make_shared<Sprite>();
    scene.root->setName("renderTestScene");
    scene.root->addChild(std::make_shared<Quad>(SCENE_WIDTH, SCENE_HEIGHT, BACKGROUND));

    auto atlas = makeAtlas();
    auto rotated = std::make_shared<Image>(atlas->getTexture("halves"));
    // The pivot is the picture's centre, so the position is where the centre lands. The probe at
    // (80, 65), 15 above it, comes from 15 left of the centre before turning, in the red half.
    rotated->setPivot(30, 20);
    rotated->setPosition(80, 80);
    rotated->setRotation(M_PI / 2);
    rotated->setName("rotatedImage");
    scene.root->addChild(rotated);

    auto mirrored = std::make_shared<Image>(atlas->getTexture("halves_trimmed"));
    // With x scale -1, frame x lands at 260 - x: the probe at 235 shows frame x 25, region x 15,
    // which is red.
    mirrored->setPosition(260, 60);
    mirrored->setScaleX(-1);
    mirrored->setName("mirroredImage");
    scene.root->addChild(mirrored);

    FontRegistry& fonts = FontRegistry::instance();
    if (fonts.has(GENERATED_FONT)) {
        scene.fontName = GENERATED_FONT;
        scene.generatedFont = true;
    } else if (auto font = loadGeneratedFont(appDir)) {
        fonts.registerFont(GENERATED_FONT, font);
        scene.fontName = GENERATED_FONT;
        scene.generatedFont = true;
    } else {
        // The blocks get a name of their own, so a later call with a usable folder still finds the
        // real name free and can load that font.
        if (!fonts.has(FALLBACK_FONT)) fonts.registerFont(FALLBACK_FONT, makeBlockFont());
        scene.fontName = FALLBACK_FONT;
    }
    scene.text = std::make_shared<TextField>(TEXT_BOX[2], TEXT_BOX[3], "Hello 42", scene.fontName, 28);
    scene.text->setPosition(TEXT_BOX[0], TEXT_BOX[1]);
    scene.text->setHAlign(HAlign::Left);
    scene.text->setAutoScale(true);
    scene.text->setName("text");
    scene.root->addChild(scene.text);

    auto veil = std::make_shared<Quad>(100, 60, 0xFFFFFF);
    veil->setPosition(200, 150);
    // Red comes out as (255 + 32) / 2 = 143.5, about 0x8F; the probe's tolerance absorbs the
    // rounding.
    veil->setAlpha(0.5);
    veil->setName("halfTransparentQuad");
    scene.root->addChild(veil);

    auto rounded = std::make_shared<RoundRect>(60, 30, 10, 0xFFCC00);
    // The corner arc is centred on (30, 210); the probe at (20.5, 200.5) is about 13.4 away,
    // beyond the radius of 10.
    rounded->setPosition(20, 200);
    rounded->setName("roundRect");
    scene.root->addChild(rounded);
    return scene;
}

std::vector<std::string> checkRenderTestPicture(SDL_Surface* picture, double pixelScale, int originX, int originY) {
    std::vector<std::string> failures;
    if (!picture) return {"no picture"};
    // Pixels of a surface that needs locking may only be read while it is locked; there is no
    // return between here and the unlock.
    if (SDL_MUSTLOCK(picture)) SDL_LockSurface(picture);
    auto pixel = [&](double x, double y, std::uint32_t& out) {
        int px = originX + static_cast<int>(std::floor(x * pixelScale));
        int py = originY + static_cast<int>(std::floor(y * pixelScale));
        if (px < 0 || py < 0 || px >= picture->w || py >= picture->h) return false;
        out = readPixel(picture, px, py);
        return true;
    };
    for (const Probe& p : PROBES) {
        std::uint32_t got = 0;
        if (!pixel(p.x, p.y, got)) {
            failures.push_back(std::string(p.what) + ": outside the picture");
        } else if (channelDistance(got, p.rgb) > p.tolerance) {
            std::ostringstream line;
            line << p.what << " at (" << p.x << ", " << p.y << "): expected " << hex(p.rgb) << ", got " << hex(got);
            failures.push_back(line.str());
        }
    }
    // Rounds the start up and the end down, so that only pixels wholly inside the box count: at
    // scale 1.25 the text box's top, 130, becomes 162.5 and scanning starts at row 163.
    auto scan = [&](const double* box, auto&& visit) {
        int x0 = originX + int(std::ceil(box[0] * pixelScale)), y0 = originY + int(std::ceil(box[1] * pixelScale));
        int x1 = originX + int(std::floor((box[0] + box[2]) * pixelScale));
        int y1 = originY + int(std::floor((box[1] + box[3]) * pixelScale));
        for (int y = std::max(0, y0); y < std::min(y1, picture->h); ++y)
            for (int x = std::max(0, x0); x < std::min(x1, picture->w); ++x) visit(readPixel(picture, x, y));
    };
    int ink = 0, stray = 0;
    scan(TEXT_BOX, [&](std::uint32_t c) { ink += channelDistance(c, BACKGROUND) > 48; });
    // The limit is far tighter than for ink, so even faint glyph edges spilling below the box are
    // counted.
    scan(TEXT_BLANK_BAND, [&](std::uint32_t c) { stray += channelDistance(c, BACKGROUND) > 4; });
    // Ink grows with area: 30 pixels at scale 1 become 120 at scale 2.
    const int wanted = static_cast<int>(TEXT_MIN_INK * pixelScale * pixelScale);
    if (ink < wanted)
        failures.push_back("text: only " + std::to_string(ink) + " ink pixels in its box, expected " +
                           std::to_string(wanted) + " or more");
    if (stray > 0) failures.push_back("text: " + std::to_string(stray) + " pixels below the text box are not background");
    if (SDL_MUSTLOCK(picture)) SDL_UnlockSurface(picture);
    return failures;
}

}  // namespace platform::display::rendertest
