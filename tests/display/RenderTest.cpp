// Draws the render-test scene with SDL's software renderer on a plain
// surface (no window), saves it as a PNG among the test artefacts and checks
// the scene's probe points.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/RenderSupport.h"
#include "platform/display/RenderTestScene.h"
#include "platform/display/RenderTexture.h"
#include "platform/display/Stage.h"
#include "platform/display/TextureAtlas.h"

using namespace platform::display;

namespace {

struct SoftwareCanvas {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    SoftwareCanvas(int w, int h) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl = SDL_CreateSoftwareRenderer(surface);
    }
    ~SoftwareCanvas() {
        if (sdl) SDL_DestroyRenderer(sdl);
        if (surface) SDL_FreeSurface(surface);
    }
    std::uint32_t rgb(int x, int y) const {
        return static_cast<const std::uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x] & 0xFFFFFF;
    }
};

// Draws `root` on a fresh canvas and gives the renderer's draw-call count.
int drawOn(SoftwareCanvas& canvas, DisplayObject& root, std::uint32_t clear = 0x000000) {
    Renderer renderer(canvas.sdl);
    renderer.clear(clear);
    renderer.render(root);
    SDL_RenderFlush(canvas.sdl);
    return renderer.drawCalls();
}

// 8 x 8: left half red, right half blue, the top-left 2 x 2 white. The
// checks look at the middle of areas, away from where scaling blends.
TextureAtlasPtr smallAtlas() {
    std::vector<std::uint32_t> px(8 * 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) px[y * 8 + x] = x < 2 && y < 2 ? 0xFFFFFFFFu : x < 4 ? 0xFFFF0000u : 0xFF0000FFu;
    auto atlas = std::make_shared<TextureAtlas>(Texture::fromPixels(8, 8, px.data()));
    atlas->addRegion("all", {{0, 0, 8, 8}, std::nullopt, false});
    atlas->addRegion("red", {{0, 0, 4, 8}, std::nullopt, false});
    atlas->addRegion("turned", {{0, 0, 8, 4}, std::nullopt, true});
    return atlas;
}

std::string artefact(const std::string& name) {
    std::filesystem::create_directories(QD_TEST_ARTIFACTS_DIR);
    return (std::filesystem::path(QD_TEST_ARTIFACTS_DIR) / name).string();
}

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override { FontRegistry::resetForTests(); }
    void TearDown() override { FontRegistry::resetForTests(); }
};

TEST_F(RenderTest, SceneProbesMatchAtScaleOneAndTwo) {
    for (double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        auto scene = rendertest::buildRenderTestScene(QD_TEST_APP_DIR);
        auto stage = std::make_shared<Stage>(rendertest::SCENE_WIDTH, rendertest::SCENE_HEIGHT);
        stage->addChild(scene.root);
        SoftwareCanvas canvas(int(rendertest::SCENE_WIDTH * scale), int(rendertest::SCENE_HEIGHT * scale));
        ASSERT_NE(canvas.sdl, nullptr) << SDL_GetError();
        {
            Renderer renderer(canvas.sdl);
            renderer.setPixelScale(scale);
            renderer.renderStage(*stage);
            SDL_RenderFlush(canvas.sdl);
        }
        IMG_SavePNG(canvas.surface, artefact("display-render-test-x" + std::to_string(int(scale)) + ".png").c_str());
        auto failures = rendertest::checkRenderTestPicture(canvas.surface, scale);
        for (const auto& f : failures) ADD_FAILURE() << f;
        EXPECT_TRUE(scene.generatedFont) << "the build's font rundschrift was not found under " << QD_TEST_APP_DIR;
    }
}

TEST(Renderer, BatchesConsecutiveTrianglesOfOneTexture) {
    auto atlas = smallAtlas();
    auto root = std::make_shared<Sprite>();
    for (int i = 0; i < 10; ++i) {
        auto img = std::make_shared<Image>(atlas->getTexture(i % 2 ? "all" : "red"));
        img->setPosition(i * 3, i * 2);
        img->setRotation(0.1 * i);
        root->addChild(img);
    }
    SoftwareCanvas canvas(64, 64);
    EXPECT_EQ(drawOn(canvas, *root), 1);
    // A plain colour quad between them splits the batch in three.
    root->addChildAt(std::make_shared<Quad>(5, 5, 0x00FF00), 5);
    EXPECT_EQ(drawOn(canvas, *root), 3);
    // Hidden and fully transparent objects draw nothing.
    root->getChildAt(5)->setVisible(false);
    EXPECT_EQ(drawOn(canvas, *root), 1);
    root->setAlpha(0);
    EXPECT_EQ(drawOn(canvas, *root), 0);
}

TEST(Renderer, AlphaMultipliesDownTheTreeAndColourTints) {
    auto root = std::make_shared<Sprite>();
    auto group = std::make_shared<Sprite>();
    group->setAlpha(0.5);
    root->addChild(group);
    auto q = std::make_shared<Quad>(10, 10, 0xFFFFFF);
    q->setAlpha(0.5);
    group->addChild(q);
    auto tinted = std::make_shared<Image>(Texture::solid(4, 4, 0xFFFFFFFF));
    tinted->setColor(0x00FF00);
    tinted->setPosition(12, 0);
    root->addChild(tinted);
    SoftwareCanvas canvas(20, 20);
    drawOn(canvas, *root);
    std::uint32_t c = canvas.rgb(5, 5);
    EXPECT_NEAR(int(c >> 16), 64, 3);  // white at a quarter over black
    EXPECT_EQ(canvas.rgb(13, 1), 0x00FF00u);
}

TEST(Renderer, TurnedAtlasRegionsAndMirroringDrawTheRightWayUp) {
    auto atlas = smallAtlas();
    // "turned" keeps a 4 x 8 picture turned clockwise in the 8 x 4 area
    // (0, 0, 8, 4). Upright, the area's right column is the picture's top
    // row, so the picture's top half is blue, its bottom half red, and the
    // area's white top-left corner is the picture's bottom-left one.
    auto img = std::make_shared<Image>(atlas->getTexture("turned"));
    img->setScale(4);
    SoftwareCanvas canvas(40, 40);
    drawOn(canvas, *img);
    EXPECT_EQ(canvas.rgb(3, 6), 0x0000FFu);
    EXPECT_EQ(canvas.rgb(13, 6), 0x0000FFu);
    EXPECT_EQ(canvas.rgb(12, 24), 0xFF0000u);
    EXPECT_EQ(canvas.rgb(4, 28), 0xFFFFFFu);
    EXPECT_EQ(canvas.rgb(20, 1), 0x000000u);  // 16 wide, not 32
    // Mirrored about its own left edge and moved back into view.
    auto mirrored = std::make_shared<Image>(atlas->getTexture("all"));
    mirrored->setScale(4);
    mirrored->setScaleX(-4);
    mirrored->setX(32);
    drawOn(canvas, *mirrored);
    EXPECT_EQ(canvas.rgb(28, 4), 0xFFFFFFu);
    EXPECT_EQ(canvas.rgb(2, 10), 0x0000FFu);
}

// Draws a green square where the object is, in the object's frame.
struct GreenSquareHook : RenderHook {
    int calls = 0;
    void render(DisplayObject&, RenderSupport& support) override {
        ++calls;
        support.drawRect({0, 0, 4, 4}, 0x00FF00);
    }
};

TEST(Renderer, ARenderHookDrawsInPlaceOfTheObjectWhereverItIsDrawn) {
    auto root = std::make_shared<Sprite>();
    auto child = std::make_shared<Quad>(10, 10, 0xFF0000);
    child->setPosition(2, 2);
    root->addChild(child);
    auto hook = std::make_shared<GreenSquareHook>();
    child->setRenderHook(hook);
    SoftwareCanvas canvas(16, 16);
    drawOn(canvas, *root);
    EXPECT_EQ(canvas.rgb(3, 3), 0x00FF00u);   // the hook, moved with the child
    EXPECT_EQ(canvas.rgb(9, 9), 0x000000u);   // not the quad itself
    drawOn(canvas, *child);                    // as the root of a render
    auto rt = RenderTexture::create(16, 16);
    rt->draw(*child);                          // into a render texture
    EXPECT_EQ(rt->pixelAt(3, 3), 0xFF00FF00u);
    EXPECT_EQ(hook->calls, 3);
    EXPECT_EQ(child->getBounds(root.get()), Rectangle(2, 2, 10, 10));  // bounds stay the object's
    child->setRenderHook(nullptr);
    drawOn(canvas, *root);
    EXPECT_EQ(canvas.rgb(9, 9), 0xFF0000u);
}

TEST(RenderTexture, DrawsASubtreeReadsBackAndShowsAsAnImage) {
    auto rt = RenderTexture::create(10, 10, 2);
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->width(), 10);
    EXPECT_EQ(rt->contentPixelWidth(), 20);
    auto tree = std::make_shared<Sprite>();
    auto q = std::make_shared<Quad>(5, 5, 0xFF0000);
    q->setPosition(5, 0);
    tree->addChild(q);
    rt->draw(*tree);
    EXPECT_EQ(rt->pixelAt(15, 2), 0xFFFF0000u);  // (7.5, 1) in points
    EXPECT_EQ(rt->pixelAt(5, 2), 0u);           // still transparent
    // Shown by an image: the GPU copy follows later drawings.
    auto img = std::make_shared<Image>(rt);
    SoftwareCanvas canvas(10, 10);
    drawOn(canvas, *img, 0x101010);
    EXPECT_EQ(canvas.rgb(7, 1), 0xFF0000u);
    EXPECT_EQ(canvas.rgb(2, 1), 0x101010u);
    q->setColor(0x00FF00);
    Matrix moved(1, 0, 0, 1, -5, 0);
    rt->draw(*tree, &moved);
    drawOn(canvas, *img, 0x101010);
    EXPECT_EQ(canvas.rgb(2, 1), 0x00FF00u);
    rt->clear();
    EXPECT_EQ(rt->pixelAt(15, 2), 0u);
}

// A picture never written again is kept once: a software renderer's copy
// comes to hold its only pixels, which it still reads, shows elsewhere and
// takes back when that renderer goes away.
TEST(SoftwareRenderer, APictureKeptOnceInItsCopyOutlivesTheRenderer) {
    const TexturePtr texture = smallAtlas()->texture();
    auto img = std::make_shared<Image>(texture);
    img->setScale(2);
    auto showsPicture = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(texture->pixelAt(0, 0), 0xFFFFFFFFu);
        EXPECT_EQ(texture->pixelAt(3, 5), 0xFFFF0000u);
        EXPECT_EQ(texture->pixelAt(7, 7), 0xFF0000FFu);
        SoftwareCanvas other(16, 16);
        drawOn(other, *img);
        EXPECT_EQ(other.rgb(1, 1), 0xFFFFFFu);
        EXPECT_EQ(other.rgb(5, 10), 0xFF0000u);
        EXPECT_EQ(other.rgb(14, 14), 0x0000FFu);
    };
    {
        SoftwareCanvas canvas(16, 16);
        Renderer renderer(canvas.sdl);
        renderer.render(*img);
        EXPECT_EQ(texture->rootData()->viewOf, canvas.sdl) << "the picture's own pixels were not freed";
        showsPicture("read from the first renderer's copy");
    }
    EXPECT_EQ(texture->rootData()->viewOf, nullptr);
    showsPicture("after that renderer went away");
    // Render textures are written again: theirs stay their own.
    auto rt = RenderTexture::create(4, 4);
    SoftwareCanvas canvas(4, 4);
    drawOn(canvas, *std::make_shared<Image>(rt));
    EXPECT_EQ(rt->rootData()->viewOf, nullptr);
}

// Fully opaque pictures drawn untinted are copied rather than blended: only
// a picture with no translucent pixel that is never written again counts.
TEST(Texture, OpaqueOnlyWhenEveryPixelIsAndStays) {
    std::vector<std::uint32_t> px(4 * 4, 0xFF336699u);
    EXPECT_TRUE(Texture::fromPixels(4, 4, px.data())->rootData()->opaque());
    px[15] = 0xFE336699u;  // the last pixel, a shade translucent
    EXPECT_FALSE(Texture::fromPixels(4, 4, px.data())->rootData()->opaque());
    auto rt = RenderTexture::create(4, 4);
    rt->clear(0xFF000000u);
    EXPECT_FALSE(rt->rootData()->opaque());
}

// ---- the software renderer: texel for texel, whatever the picture's size

// A picture whose every pixel tells where it lies (up to 4096 x 4096): red
// the low byte of x, green the low byte of y, blue their high nibbles.
TexturePtr coordinatePicture(int w, int h) {
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[static_cast<std::size_t>(y) * w + x] =
                0xFF000000u | (x & 0xFF) << 16 | (y & 0xFF) << 8 | (x >> 8) << 4 | (y >> 8);
    return Texture::fromPixels(w, h, px.data());
}

Point texelShown(std::uint32_t rgb) {
    return {double((rgb >> 16 & 0xFF) | (rgb >> 4 & 0xF) << 8), double((rgb >> 8 & 0xFF) | (rgb & 0xF) << 8)};
}

// Counts the pixels of `area` (canvas pixels) that do not show the texel
// `firstTexel` plus their offset in it; `first` tells the first of them.
int texelMismatches(const SoftwareCanvas& canvas, const Rectangle& area, Point firstTexel, std::string& first) {
    int bad = 0;
    for (int y = int(area.y); y < int(area.bottom()); ++y)
        for (int x = int(area.x); x < int(area.right()); ++x) {
            Point want(firstTexel.x + x - area.x, firstTexel.y + y - area.y), got = texelShown(canvas.rgb(x, y));
            if (got == want) continue;
            if (bad++ == 0)
                first = "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") shows texel (" +
                        std::to_string(int(got.x)) + ", " + std::to_string(int(got.y)) + "), not (" +
                        std::to_string(int(want.x)) + ", " + std::to_string(int(want.y)) + ")";
        }
    return bad;
}

TexturePtr& bigAtlas() {  // 2048 x 2048, made once
    static TexturePtr atlas = coordinatePicture(2048, 2048);
    return atlas;
}

// Full-screen pictures: one 1024 x 768 texture of its own, or regions far
// into a large atlas (where the texel coordinates are large), trimmed or
// not, drawn one to one on canvases of the widths the game runs at.
TEST(SoftwareRenderer, LargeImagesShowEveryTexelInItsPlace) {
    struct Case {
        int canvasWidth;
        bool inAtlas;
        Rectangle region;                  // in the atlas
        std::optional<Rectangle> frame;    // trim frame
        double x;                          // where the image goes
    };
    const Case cases[] = {
        {1024, false, {0, 0, 1024, 768}, std::nullopt, 0},
        {1365, false, {0, 0, 1024, 768}, std::nullopt, 170},
        {1366, false, {0, 0, 1024, 768}, std::nullopt, 342},
        {1024, true, {1020, 1270, 1024, 768}, std::nullopt, 0},
        {1365, true, {1020, 1270, 1024, 768}, std::nullopt, 341},
        {1366, true, {1, 1, 1366, 768}, std::nullopt, 0},
        {1366, true, {1030, 1260, 1000, 700}, Rectangle(-12, -34, 1024, 768), 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("case " + std::to_string(&c - cases));
        auto whole = c.inAtlas ? bigAtlas() : coordinatePicture(1024, 768);
        auto texture = c.inAtlas ? Texture::fromTexture(whole, c.region, c.frame) : whole;
        auto image = std::make_shared<Image>(texture);
        image->setX(c.x);
        SoftwareCanvas canvas(c.canvasWidth, 768);
        ASSERT_NE(canvas.sdl, nullptr) << SDL_GetError();
        EXPECT_EQ(drawOn(canvas, *image, 0x000000), 1);
        const double left = c.x + (c.frame ? -c.frame->x : 0), top = c.frame ? -c.frame->y : 0;
        const Rectangle shown = Rectangle(left, top, c.region.width, c.region.height)
                                    .intersection(Rectangle(0, 0, c.canvasWidth, 768));
        std::string first;
        EXPECT_EQ(texelMismatches(canvas, shown, {c.region.x + shown.x - left, c.region.y}, first), 0) << first;
        if (c.frame) {  // the trimmed margin stays empty
            EXPECT_EQ(canvas.rgb(int(c.x) + 5, 5), 0x000000u);
            EXPECT_EQ(canvas.rgb(int(shown.right()) + 3, 400), 0x000000u);
        }
    }
}

TEST(SoftwareRenderer, ALargeTurnedImageShowsTheRightTexels) {
    auto region = Texture::fromTexture(bigAtlas(), {1000, 1200, 1024, 768});
    auto image = std::make_shared<Image>(region);
    image->setPivot(512, 384);
    image->setPosition(683, 384);
    image->setRotation(0.5);
    SoftwareCanvas canvas(1366, 768);
    EXPECT_EQ(drawOn(canvas, *image), 1);
    const Matrix m = image->transformationMatrix();
    int checked = 0, bad = 0;
    std::string first;
    for (double ly = 3.5; ly < 765; ly += 23)
        for (double lx = 3.5; lx < 1021; lx += 23) {
            Point p = m.transformPoint(lx, ly);
            if (p.x < 0 || p.y < 0 || p.x >= 1366 || p.y >= 768) continue;
            ++checked;
            Point got = texelShown(canvas.rgb(int(p.x), int(p.y)));
            // The pixel's centre lies within a pixel of the point: the texel within two.
            if (std::abs(got.x - (1000 + lx)) <= 2.5 && std::abs(got.y - (1200 + ly)) <= 2.5) continue;
            if (bad++ == 0) first = "local (" + std::to_string(lx) + ", " + std::to_string(ly) + ")";
        }
    EXPECT_GT(checked, 800);
    EXPECT_EQ(bad, 0) << first;
}

// A 66 x 66 texture, transparent but for a 40 x 40 block at (13, 13).
TEST(SoftwareRenderer, TexturesCoverTheirOwnSizeOneToOneAndScaled) {
    std::vector<std::uint32_t> px(66 * 66, 0);
    for (int y = 13; y < 53; ++y)
        for (int x = 13; x < 53; ++x) px[y * 66 + x] = 0xFFFFFFFFu;
    auto image = std::make_shared<Image>(Texture::fromPixels(66, 66, px.data()));
    image->setPosition(5, 5);
    for (int scale : {1, 2, 3}) {
        SCOPED_TRACE(scale);
        image->setScale(scale);
        SoftwareCanvas canvas(210, 210);
        drawOn(canvas, *image);
        const int mid = 5 + 33 * scale;
        int left = -1, right = -1, top = -1, bottom = -1;
        for (int i = 0; i < 210; ++i) {
            if (canvas.rgb(i, mid) != 0) {
                if (left < 0) left = i;
                right = i;
            }
            if (canvas.rgb(mid, i) != 0) {
                if (top < 0) top = i;
                bottom = i;
            }
        }
        EXPECT_EQ(left, 5 + 13 * scale);
        EXPECT_EQ(right - left + 1, 40 * scale);
        EXPECT_EQ(top, 5 + 13 * scale);
        EXPECT_EQ(bottom - top + 1, 40 * scale);
    }
}

// Triangles added by hand: a partial triangle and texture coordinates past
// the texture's edge.
struct BadMeshHook : RenderHook {
    TexturePtr texture;
    void render(DisplayObject&, RenderSupport& support) override {
        const Vertex v[3] = {{0, 0, 0, 0}, {4, 0, 0, 0}, {0, 4, 0, 0}};
        static const int partial[4] = {0, 1, 2, 0};
        support.addTriangles(nullptr, v, 3, partial, 4);
        const Vertex far[3] = {{0, 6, 0, 0}, {4, 6, 300, 0}, {0, 10, 0, -50}};
        static const int whole[3] = {0, 1, 2};
        support.addTriangles(texture.get(), far, 3, whole, 3);
    }
};

TEST(SoftwareRenderer, AnUprightPictureOnWholePixelsGivesItsTrianglesPixels) {
    // Drawn upright on whole pixels it goes as a blit; turned by a whole turn
    // it goes as triangles. Tinted, faded, over colour and under a plain
    // rectangle, both must agree.
    std::vector<std::uint32_t> px(64 * 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            px[y * 64 + x] = (std::uint32_t(255 - y * 5) << 24) | (std::uint32_t(x * 4) << 16) | (std::uint32_t(y * 5) << 8) | 0x40u;
    auto texture = Texture::fromTexture(Texture::fromPixels(64, 48, px.data()), {4, 2, 56, 40});
    auto drawn = [&](double rotation, std::uint32_t* out) {
        SoftwareCanvas canvas(80, 60);
        auto both = std::make_shared<Sprite>();
        auto image = std::make_shared<Image>(texture);
        image->setPosition(9, 7);
        image->setColor(0xA0FFC0);
        image->setAlpha(0.8);
        auto veil = std::make_shared<Quad>(50, 30, 0xE04010);
        veil->setPosition(20, 25);
        veil->setAlpha(0.45);
        both->addChild(image);
        both->addChild(veil);
        both->setRotation(rotation);
        drawOn(canvas, *both, 0x305070);
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 80; ++x) out[y * 80 + x] = canvas.rgb(x, y);
    };
    std::vector<std::uint32_t> blit(80 * 60), triangles(80 * 60);
    drawn(0, blit.data());
    drawn(2 * M_PI, triangles.data());
    int differ = 0;
    for (std::size_t i = 0; i < blit.size(); ++i) differ += blit[i] != triangles[i];
    EXPECT_EQ(differ, 0);
    EXPECT_NE(blit[20 * 80 + 30], 0x305070u) << "the picture is drawn";
    EXPECT_NE(blit[50 * 80 + 60], 0x305070u) << "the rectangle is drawn";
}

TEST(Renderer, ABadMeshDoesNotLoseTheRestOfItsBatch) {
    auto texture = Texture::solid(4, 4, 0xFF0000FF);
    auto root = std::make_shared<Sprite>();
    auto quad = std::make_shared<Quad>(4, 4, 0xFF0000);
    quad->setX(10);
    root->addChild(quad);
    auto mesh = std::make_shared<Sprite>();
    auto hook = std::make_shared<BadMeshHook>();
    hook->texture = texture;
    mesh->setRenderHook(hook);
    root->addChild(mesh);
    auto image = std::make_shared<Image>(texture);
    image->setPosition(10, 6);
    root->addChild(image);
    SoftwareCanvas canvas(16, 16);
    EXPECT_EQ(drawOn(canvas, *root), 2);
    EXPECT_EQ(canvas.rgb(11, 1), 0xFF0000u);  // the quad, in one batch with the partial triangle
    EXPECT_EQ(canvas.rgb(1, 1), 0xFFFFFFu);   // the whole triangle before the stray index
    EXPECT_EQ(canvas.rgb(11, 8), 0x0000FFu);  // the image, in one batch with the far coordinates
    EXPECT_EQ(canvas.rgb(1, 7), 0x0000FFu);   // the far coordinates end at the texture's edge
}

}  // namespace
