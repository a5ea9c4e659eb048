// The end of a period of unlimited lives after more time is bought, the one
// rule that the lives commands and the shop's credit of unlimited-lives
// packs share. Ends are milliseconds of the game clock: 0 means none, a
// negative value (−1) means for ever, anything else a timed end.
#pragma once

namespace quarryDeal::model {

// The end value that means unlimited lives for ever.
inline constexpr double UNLIMITED_LIVES_FOREVER = -1;

// For ever wins over any timed period (bought now or running); otherwise the
// new time runs on from the later of now and the running end, so buying more
// while a period runs extends it. A duration of 0 or less (but for ever)
// leaves the end as it is.
double extendUnlimitedLives(double currentEnd, double nowMs, double durationMs);

}  // namespace quarryDeal::model
