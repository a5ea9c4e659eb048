// The names of the server requests and the three lists that tell the
// request facade and the server client how to treat them:
//  - OFFLINE_REQUESTS never leave the device (the server client drops them;
//    "SAVE_LEVEL_FINISHED" is dropped the same way);
//  - SAVE_STATE_REQUESTS have the gold balance and the map progress of their
//    replies copied into the local store, when sent online through a facade
//    that has a reply event name set;
//  - DUPLICATE_FOR_OFFLINE are also applied to the local store as they are
//    sent online.
#pragma once

#include <array>
#include <string_view>

namespace quarryDeal::config {

struct RequestNames {
    static constexpr const char* INIT = "Init";
    static constexpr const char* MERGE = "Merge";
    static constexpr const char* LEADERBOARDS = "Leaderboards";
    static constexpr const char* LEVEL_FINISHED = "LevelFinished";
    static constexpr const char* GET_COUNTRY_PROGRESS = "GetCountryProgress";
    static constexpr const char* UNREGISTER = "Unregister";
    static constexpr const char* LEVEL_START = "StartLevel";
    static constexpr const char* SAVE_PLAYER = "SavePlayer";
    static constexpr const char* BUY = "Buy";
    static constexpr const char* USE_BOOSTER = "UseBooster";
    static constexpr const char* REFILL = "TryEnergyRefill";
    static constexpr const char* STOP_UNLIMITED_ENERGY = "TryStopUnlimitedEnergy";
    static constexpr const char* COLLECT_CHEST = "CollectChest";
    static constexpr const char* GET_NOTIFICATIONS_COUNT = "GetNotificationsCount";
    static constexpr const char* GET_NOTIFICATIONS = "GetNotifications";
    static constexpr const char* SEND_NOTIFICATIONS = "SendNotification";
    static constexpr const char* AFFECT_NOTIFICATIONS = "AffectNotifications";
    static constexpr const char* GET_GIFT_FRIENDS = "GetGiftFriends";
    static constexpr const char* GET_FB_GIFT_FRIENDS = "GetFBGiftFriends";
    static constexpr const char* FB_SHARE = "FBShare";
    static constexpr const char* SAVE_LEVEL_FINISHED = "SAVE_LEVEL_FINISHED";
    static constexpr const char* ORDER = "Order";
    static constexpr const char* SAVE_ORDER = "SaveOrder";
    static constexpr const char* PING = "Ping";
    static constexpr const char* GET_AREA_BLOCK_PROGRESS = "GetAreaBlockProgress";
    static constexpr const char* SAVE_AREA_BLOCK_PROGRESS = "SaveAreaBlockProgress";
    static constexpr const char* SWITCH_LANG = "SetLanguage";

    static constexpr std::array<const char*, 2> OFFLINE_REQUESTS = {USE_BOOSTER, SAVE_ORDER};
    static constexpr std::array<const char*, 6> SAVE_STATE_REQUESTS = {INIT, GET_COUNTRY_PROGRESS, LEVEL_START,
                                                                      LEVEL_FINISHED, MERGE, BUY};
    static constexpr std::array<const char*, 3> DUPLICATE_FOR_OFFLINE = {COLLECT_CHEST, USE_BOOSTER,
                                                                        SAVE_AREA_BLOCK_PROGRESS};

    // Whether `name` is one of the list's names.
    template <std::size_t N>
    static constexpr bool contains(const std::array<const char*, N>& list, std::string_view name) {
        for (const char* member : list)
            if (name == member) return true;
        return false;
    }
};

}  // namespace quarryDeal::config
