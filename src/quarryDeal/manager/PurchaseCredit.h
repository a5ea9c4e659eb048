// What a bought pack of lives or unlimited lives does to the player, shared
// by the store's credit and the coin shop's: the lives commands are run so
// that the refill and unlimited-lives countdowns, the top bar and the local
// store follow.
#pragma once

#include <cstdint>

namespace quarryDeal::manager::purchase_credit {

// The game clock now (device time corrected by the server offset), in ms;
// the device time alone before the offset is known.
double serverNowMs();

// lives += amount (capped by the player's lives setter), then
// "updateLivesCommand" {lives}.
void creditLives(std::int64_t amount);

// Lives become full and the unlimited-lives period is extended by `seconds`
// (negative: for ever wins): for ever stays for ever, otherwise the new end
// runs on from the later of now and the running end. The running countdown
// is dropped so that "updateUnlimitedLivesCommand" {timeToEnd, lives}
// registers it anew at the new end. Gives the new end.
double creditUnlimitedLives(double seconds);

}  // namespace quarryDeal::manager::purchase_credit
