/*
 * Works out where a map arrow leads, whether that area is gated, how its unlock popup reports
 * back, and which friend stands one level behind. The functions keep no state of their own. On an
 * arrow press the map view chains them: arrowTarget first, then isGated on its result, then
 * openGatePopup if the gate holds. Indices start at 0 but area ids at 1, so index 6 asks about
 * "area7".
 */
#include "quarryDeal/view/map/MapNavigation.h"

#include <algorithm>
#include <string>

#include "quarryDeal/config/GameSettings.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/config/PopupNames.h"
#include "quarryDeal/model/CountryData.h"
#include "quarryDeal/model/LevelData.h"
#include "quarryDeal/model/Player.h"
#include "quarryDeal/view/popups/PopupFactory.h"
#include "quarryDeal/view/popups/UnlockAreaPopup.h"

namespace quarryDeal::view::map_navigation {

using config::GlobalConfig;
using platform::Value;

int arrowTarget(int shown, int direction, int highest) {
    // With shown 6, highest 6 and direction 1 the target is 7, so the result is -1. A direction of
    // 0 counts as right.
    const int target = shown + (direction < 0 ? -1 : 1);
    return target < 0 || target > highest ? -1 : target;
}

bool isGated(int index) {
    return config::GameSettings::DO_AREA_BLOCKING && GlobalConfig::player &&
           GlobalConfig::player->isAreaBlocked("area" + std::to_string(index + 1));
}

void openGatePopup(int index, std::function<void()> onUnlocked, const platform::Lifetime& owner) {
    const std::string areaID = "area" + std::to_string(index + 1);
    // One gate popup per area: a second one would share its countdown.
    if (UnlockAreaPopup::isOpenFor(areaID)) return;
    auto alive = owner.token();
    PopupFactory::instance().openPopup(
        config::PopupNames::UNLOCK_AREA_POPUP,
        Value::object({{"areaID", areaID},
                       {"countryId", index},
                       {"triggerFunction", Value::function([alive, onUnlocked](const platform::ValueList&) {
                            // The token is tested when the trigger fires, since the owner may have
                            // gone while the popup was open.
                            if (!alive.expired() && onUnlocked) onUnlocked();
                            return Value();
                        })}}));
}

std::shared_ptr<model::Player> passedFriend(const model::CountryData& area, int currentGlobalLevel) {
    const auto& levels = area.levels();
    auto own = std::find_if(levels.begin(), levels.end(), [&](const model::LevelDataPtr& l) {
        return l && static_cast<std::int64_t>(l->globalLevelNum()) == currentGlobalLevel;
    });
    // An area's first level has no predecessor here, even if the area before it ends on a friend's
    // level.
    if (own == levels.end() || own == levels.begin()) return nullptr;
    const auto& before = *(own - 1);
    if (!before || !before->friendId()) return nullptr;
    return std::make_shared<model::Player>(*before->friendId(), before->friendName().value_or(""));
}

}  // namespace quarryDeal::view::map_navigation
