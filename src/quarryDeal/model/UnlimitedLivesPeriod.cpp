/*
 * Computes the new end of unlimited lives.
 */
#include "quarryDeal/model/UnlimitedLivesPeriod.h"

#include <algorithm>
#include <cmath>

namespace quarryDeal::model {

double extendUnlimitedLives(double currentEnd, double nowMs, double durationMs) {
    if (!std::isfinite(currentEnd)) currentEnd = 0;
    // Tested before the durations of 0 or less, which would swallow −1.
    if (currentEnd < 0 || durationMs == UNLIMITED_LIVES_FOREVER) return UNLIMITED_LIVES_FOREVER;
    if (!std::isfinite(durationMs) || durationMs <= 0) return currentEnd;
    // Now 1000, end 5000, duration 2000 gives 7000; end 400 gives 3000.
    return std::max(nowMs, currentEnd) + durationMs;
}

}  // namespace quarryDeal::model
