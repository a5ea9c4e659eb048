// The renderer's kept picture: after each change to a stage, drawing again
// only where the stage's drawing differs gives the same pixels as drawing the
// whole stage on a fresh canvas, and an unchanged stage draws nothing.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/RenderSupport.h"
#include "platform/display/Stage.h"

using namespace platform::display;

namespace {

// Keeps one canvas up to date through a long-lived Renderer and compares it, after each change to
// a shared Scene, with a new canvas drawn in full. Each round runs in a fixed order: change the
// scene, record the stage, ask whether it changed, draw the record, flush, compare. The kept
// canvas is not cleared between rounds, so a pixel wrongly left behind stays there for the
// comparison to find. The second test covers dropping the kept picture and drawing the same record
// again.
constexpr int W = 160, H = 120;

// Owns the surface and the renderer that draws into it, so pass it by reference. The surface must
// be declared first, because the renderer's initialiser uses it, and freed last, because the
// renderer points into it. If either creation fails, `sdl` is null.
struct Canvas {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    ~Canvas() {
        if (sdl) SDL_DestroyRenderer(sdl);
        if (surface) SDL_FreeSurface(surface);
    }
    // The first pixel that differs from `other`, or "" when all are equal.
    std::string differenceFrom(const Canvas& other) const {
        for (int y = 0; y < H; ++y) {
            // Rows are found through the pitch, which counts bytes and may exceed 4 * W. Whole
            // 32-bit values are compared, so a difference in the alpha byte counts too.
            const auto* a = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) +
                                                                   y * surface->pitch);
            const auto* b = reinterpret_cast<const std::uint32_t*>(
                static_cast<const std::uint8_t*>(other.surface->pixels) + y * other.surface->pitch);
            for (int x = 0; x < W; ++x)
                if (a[x] != b[x]) return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") differs";
        }
        return "";
    }
};

// Draws its children cut to a rectangle and additively, through the
// support's clip and blend state, as lists and particle effects do.
class ClippedAdditive : public Sprite {
public:
    // Covers x 20 to 80 and y 20 to 60. The scene's glow starts at 30 to 70 by 30 to 60, just
    // inside; moved to (45, 35) it would reach 85 by 65 and is cut on two sides.
    SDL_Rect clip{20, 20, 60, 40};
    void render(RenderSupport& support) override {
        const SDL_Rect* outer = support.clipRect();
        // The rectangle is copied before the clip is replaced, since the pointer may lead into the
        // support's own state. Afterwards `outer` only tells whether there was a clip at all.
        const SDL_Rect before = outer ? *outer : SDL_Rect{};
        support.setClipRect(&clip);
        support.setBlendMode(SDL_BLENDMODE_ADD);
        Sprite::render(support);
        // Clip and blend mode belong to the support and outlast this call. Left as they were, they
        // would cut and brighten the objects drawn next.
        support.setBlendMode(SDL_BLENDMODE_BLEND);
        support.setClipRect(outer ? &before : nullptr);
    }
};

// Red grows by 4 per column, up to 252, and green by 5 per row, up to 235. Neither overflows its
// byte and no two texels are equal, so a picture shifted by one texel shows up in the comparison.
TexturePtr gradient() {
    std::vector<std::uint32_t> px(64 * 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            px[y * 64 + x] = 0xFF000000u | (std::uint32_t(x * 4) << 16) | (std::uint32_t(y * 5) << 8) | 0x40u;
    return Texture::fromPixels(64, 48, px.data());
}

// Members are initialised in the order written, so `picture` must stay above the three images made
// from it. Sharing that one texture lets a single change to its pixels affect several places on
// the stage.
struct Scene {
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(W, H, 0x203040);
    TexturePtr picture = gradient();
    std::shared_ptr<Image> background = std::make_shared<Image>(picture);
    std::shared_ptr<Quad> red = std::make_shared<Quad>(30, 20, 0xFF0000);
    std::shared_ptr<Quad> green = std::make_shared<Quad>(30, 20, 0x00FF00);
    std::shared_ptr<Image> turned = std::make_shared<Image>(picture);
    std::shared_ptr<Image> upright = std::make_shared<Image>(picture);  // texel for pixel: drawn as a blit
    std::shared_ptr<ClippedAdditive> clipped = std::make_shared<ClippedAdditive>();
    std::shared_ptr<Quad> glow = std::make_shared<Quad>(40, 30, 0x806020);

    Scene() {
        background->setWidth(W);
        // The 64 by 48 picture is stretched by 2.5 to fill the stage and, being opaque, hides the
        // stage's colour.
        background->setHeight(H);
        stage->addChild(background);
        red->setPosition(10, 10);
        green->setPosition(25, 15);
        green->setAlpha(0.6);
        stage->addChild(red);
        stage->addChild(green);
        turned->setPosition(100, 60);
        turned->setPivot(32, 24);
        turned->setScale(0.5);
        stage->addChild(turned);
        upright->setPosition(70, 40);
        upright->setAlpha(0.7);
        upright->setColor(0xC0FFA0);
        stage->addChild(upright);
        glow->setPosition(30, 30);
        clipped->addChild(glow);
        stage->addChild(clipped);
    }
};

}  // namespace

TEST(KeptPicture, DrawingOnlyWhatChangedGivesTheWholeDrawingsPixels) {
    Scene scene;
    Canvas kept;
    ASSERT_NE(kept.sdl, nullptr) << SDL_GetError();
    Renderer renderer(kept.sdl);
    // Nothing has been drawn yet, so the first record counts as changed and costs the full 160 *
    // 120 = 19200 pixels.
    renderer.recordStage(*scene.stage);
    EXPECT_TRUE(renderer.changed());
    EXPECT_TRUE(renderer.drawRecorded());
    EXPECT_EQ(renderer.pixelsDrawn(), W * H);

    // The steps build on each other. For example, red moved to x 50 still overlaps green, which
    // ends at 55, so swapping the two changes visible pixels; "show" and "add on top" need the
    // step before them.
    const std::vector<std::pair<std::string, std::function<void(Scene&)>>> steps = {
        {"nothing", [](Scene&) {}},
        {"move", [](Scene& s) { s.red->setX(50); }},
        {"turn", [](Scene& s) { s.turned->setRotation(0.7); }},
        {"move an upright picture under others", [](Scene& s) { s.upright->setPosition(40, 25); }},
        {"fade", [](Scene& s) { s.green->setAlpha(0.2); }},
        {"change the order of overlapping objects", [](Scene& s) { s.stage->swapChildren(s.red.get(), s.green.get()); }},
        {"hide", [](Scene& s) { s.turned->setVisible(false); }},
        {"show", [](Scene& s) { s.turned->setVisible(true); }},
        {"remove", [](Scene& s) { s.green->removeFromParent(); }},
        {"add on top", [](Scene& s) { s.stage->addChild(s.green); }},
        {"move inside the clip", [](Scene& s) { s.glow->setPosition(45, 35); }},
        {"move the clip", [](Scene& s) { s.clipped->clip = SDL_Rect{30, 10, 50, 70}; }},
        {"pixels of a texture", [](Scene& s) {
             // Overwrites the first 640 pixels, the top ten rows of 64. No object's properties
             // change, so markPixelsChanged() has to announce the edit.
             auto* px = static_cast<std::uint32_t*>(s.picture->rootSurface()->pixels);
             for (int i = 0; i < 64 * 10; ++i) px[i] = 0xFFFFFF00u;
             s.picture->markPixelsChanged();
         }},
        {"stage colour", [](Scene& s) {
             // The opaque background covers the whole stage, so without hiding it the new colour
             // could not be seen.
             s.background->setVisible(false);
             s.stage->setColor(0x605040);
         }},
    };
    for (const auto& [name, change] : steps) {
        SCOPED_TRACE(name);
        change(scene);
        renderer.recordStage(*scene.stage);
        // Read before drawing, because drawing the record makes it the kept picture and leaves
        // nothing changed.
        const bool changed = renderer.changed();
        EXPECT_EQ(changed, name != "nothing");
        EXPECT_EQ(renderer.drawRecorded(), changed);
        // SDL may hold draw commands back, so the surface is only complete after a flush.
        SDL_RenderFlush(kept.sdl);
        // The glow's old and new places, cut to the clip, together span 30 to 80 by 30 to 60, or
        // 1500 pixels. The limit of 2400 is the clip's whole area.
        if (name == "move inside the clip") EXPECT_LT(renderer.pixelsDrawn(), 60 * 40 + 1);
        if (!changed) EXPECT_EQ(renderer.pixelsDrawn(), 0);

        // A new canvas and renderer for each step, so that the reference cannot inherit anything
        // from an earlier round.
        Canvas whole;
        Renderer fresh(whole.sdl);
        fresh.renderStage(*scene.stage);
        SDL_RenderFlush(whole.sdl);
        EXPECT_EQ(kept.differenceFrom(whole), "");
    }
}

TEST(KeptPicture, ForgettingThePictureDrawsEverythingAgain) {
    Scene scene;
    Canvas canvas;
    Renderer renderer(canvas.sdl);
    renderer.renderStage(*scene.stage);
    // Drawing the whole stage also sets the kept picture, so recording the same stage again finds
    // no difference.
    renderer.recordStage(*scene.stage);
    EXPECT_FALSE(renderer.changed());
    // The record itself survives, so it can be drawn in full without recording the stage again.
    renderer.forgetPicture();
    EXPECT_TRUE(renderer.changed());
    EXPECT_TRUE(renderer.drawRecorded());
    EXPECT_EQ(renderer.pixelsDrawn(), W * H);
    // Drawn once, the record is the picture: nothing more to draw.
    EXPECT_FALSE(renderer.drawRecorded());
}
