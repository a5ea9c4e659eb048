// The rules of the map's arrows and area gates, shared by the map view, the
// headless map view and the map controller.
#pragma once

#include <functional>
#include <memory>

#include "platform/core/Lifetime.h"
#include "platform/core/Value.h"

namespace quarryDeal::model {
class CountryData;
class Player;
}  // namespace quarryDeal::model

namespace quarryDeal::view::map_navigation {

// The area an arrow leads to from `shown` (direction -1 left, +1 right), or
// -1 when it leads below 0 or above `highest`.
int arrowTarget(int shown, int direction, int highest);

// Area gates on and the area `index` blocked (asking may record a gate entry
// for it): true.
bool isGated(int index);

// Queues "unlockAreaPopup" {areaID, countryId, triggerFunction} for the area
// `index`; the trigger runs `onUnlocked` while `owner` lives. Nothing when
// a gate popup of that area exists already.
void openGatePopup(int index, std::function<void()> onUnlocked, const platform::Lifetime& owner);

// The friend on the level just before the current one (global number
// `currentGlobalLevel`) when the area holds both and that level has a
// friend: a record with the friend's id and name; else null.
std::shared_ptr<model::Player> passedFriend(const model::CountryData& area, int currentGlobalLevel);

}  // namespace quarryDeal::view::map_navigation
