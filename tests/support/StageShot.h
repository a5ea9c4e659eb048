// A stage drawn by the software renderer and kept as a PNG picture, for the
// screenshots the tests leave beside their results.
#pragma once

#include <filesystem>

#include "platform/display/Stage.h"

namespace support {

// Draws `stage` into a picture `width` × `height` and writes it to `png`
// (its folder made when missing); an odd width gets one pixel column more,
// as SDL's software renderer crashes drawing large pictures into a surface
// of odd width. Test failures say what went wrong.
void writeStageShot(platform::display::Stage& stage, const std::filesystem::path& png, int width = 1365,
                    int height = 768);

}  // namespace support
