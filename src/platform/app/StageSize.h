// The logical stage: 768 units high, as wide as the screen's aspect ratio
// gives (the fraction cut), drawn at the screen's full pixel density.
#pragma once

namespace platform::app {

constexpr int STAGE_HEIGHT = 768;

struct StageSize {
    int width = 0;
    int height = 0;
};

// Stage size for a viewport of `pixelWidth` x `pixelHeight` device pixels:
// int(768 * width / height) x 768. A degenerate viewport gives a square stage.
inline StageSize stageSizeFor(int pixelWidth, int pixelHeight) {
    if (pixelWidth <= 0 || pixelHeight <= 0) return {STAGE_HEIGHT, STAGE_HEIGHT};
    long long w = static_cast<long long>(STAGE_HEIGHT) * pixelWidth / pixelHeight;
    return {w < 1 ? 1 : static_cast<int>(w), STAGE_HEIGHT};
}

}  // namespace platform::app
