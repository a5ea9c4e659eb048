// A small fixed scene that shows the display layer's drawing at work, for
// the headless render test and for the program's "--demo-scene render-test"
// (which shows it in a window). Both check the same points, listed below.
//
// The scene is SCENE_WIDTH x SCENE_HEIGHT units, its origin at the top-left
// of its parent; coordinates below are in scene units. Drawn at a pixel
// scale s, the point (x, y) is the pixel (x * s, y * s).
//
//   - background: a quad over the whole scene, 0x203040;
//   - rotated image: a 60 x 40 atlas region, left half red, right half green,
//     turned by 90 degrees clockwise about its centre at (80, 80): red above
//     the centre, green below, nothing left of x 60 or right of x 100;
//   - mirrored image: a trimmed atlas region (the same red/green picture in
//     an 80 x 40 frame with 10 transparent units on each side), mirrored
//     with scale x -1 at (260, 60): red from x 250 to 220, green from 220 to
//     190, background in the transparent margins, y 60 to 100;
//   - text: "Hello 42" in the font "rundschrift" from the application
//     folder's atlas1 (or, when that is not there, a font of plain blocks
//     made in code), size 28, white (no tint), in the box (20, 130, 170, 50);
//   - half-transparent quad: white at alpha 0.5 over (200, 150, 100, 60),
//     which gives 0x8F979F over the background;
//   - rounded rectangle: 0xFFCC00, (20, 200, 60, 30), corner radius 10: the
//     very corner pixels show the background.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/TextField.h"

struct SDL_Surface;

namespace platform::display::rendertest {

constexpr double SCENE_WIDTH = 320, SCENE_HEIGHT = 240;
constexpr std::uint32_t BACKGROUND = 0x203040;

struct Probe {
    double x, y;         // scene units
    std::uint32_t rgb;   // expected 0xRRGGBB
    int tolerance;       // per channel
    const char* what;
};

inline constexpr Probe PROBES[] = {
    {5, 5, BACKGROUND, 4, "background"},
    {80, 65, 0xFF0000, 8, "rotated image, red half above its centre"},
    {80, 95, 0x00FF00, 8, "rotated image, green half below its centre"},
    {105, 80, BACKGROUND, 4, "right of the rotated image (inside it before turning)"},
    {235, 80, 0xFF0000, 8, "mirrored image, red half"},
    {205, 80, 0x00FF00, 8, "mirrored image, green half"},
    {255, 80, BACKGROUND, 4, "mirrored image, transparent trim margin"},
    {185, 80, BACKGROUND, 4, "mirrored image, transparent trim margin on the other side"},
    {250, 180, 0x8F979F, 6, "half-transparent white quad over the background"},
    {50, 215, 0xFFCC00, 4, "rounded rectangle, middle"},
    {20.5, 200.5, BACKGROUND, 4, "rounded rectangle, cut-off corner"},
};

// The text box: at least TEXT_MIN_INK pixels (at pixel scale 1; s*s times
// as many at scale s) inside it differ from the background by more than 48
// in some channel; the band below it (TEXT_BLANK_BAND) is all background.
constexpr double TEXT_BOX[4] = {20, 130, 170, 50};
constexpr double TEXT_BLANK_BAND[4] = {20, 184, 170, 12};
constexpr int TEXT_MIN_INK = 30;

struct Scene {
    std::shared_ptr<Sprite> root;
    std::shared_ptr<TextField> text;
    std::string fontName;
    bool generatedFont = false;  // the application folder's font was used
};

// Builds the scene. `appDir` is the application folder (holding
// "assets/fonts/atlas1.png", "atlas1.xml" and "rundschrift.fnt"). Registers
// the font it uses in the font registry unless a font of that name is there.
Scene buildRenderTestScene(const std::string& appDir);

// Checks a picture of the scene drawn at `pixelScale` with the scene's
// origin at pixel (originX, originY). One line per failed check; empty when
// all pass.
std::vector<std::string> checkRenderTestPicture(SDL_Surface* picture, double pixelScale = 1.0, int originX = 0,
                                                int originY = 0);

}  // namespace platform::display::rendertest
