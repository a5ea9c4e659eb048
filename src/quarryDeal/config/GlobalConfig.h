// Process-wide configuration and shared state: endpoints and external
// settings, the session values the server hands out, the online flags, the
// global player and progress state, the flags that steer the map's next
// entry, and display constants. Every field is static; any part of the game
// reads them and most may write them.
//
// Endpoints and Facebook values are settings. The built-in values are
// placeholders; each can be replaced at run time by an environment variable
// (QD_API_URL, QD_FACEBOOK_APP_ID, QD_APP_FB_URL, QD_APP_FB_NAME,
// QD_OG_ASSETS_URL, QD_ASSETS_URL, QD_CA_FILE, QD_BILLING_PUBLIC_KEY), read by resetToDefaults(), which runs
// once at program start and again whenever tests call it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quarryDeal::model {
class Player;
class MapData;
class ShopDataProvider;
class Booster;
class DailyRaffle;
class NotificationsData;
class RequestTimer;
}  // namespace quarryDeal::model

namespace quarryDeal::config {

class GlobalConfig {
public:
    GlobalConfig() = delete;

    // ---- Build environment and endpoints ----
    // "live" in the release build, "dev" elsewhere.
    static std::string ENVIRONMENT;
    // The game server's request endpoint; the server client appends the request name.
    static std::string API_URL;
    static std::string MOBILE_API_URL;
    static std::string MOBILE_DEV_API_URL;
    static std::string FACEBOOK_APP_ID;
    static std::string APP_FB_URL;
    static std::string APP_FB_NAME;
    // Base of the pictures of shared posts; a file name is appended.
    static std::string OG_ASSETS_URL;
    // Only shown by the debug console; assets come from the application's own files.
    static std::string ASSETS_URL;
    static std::string LANG_BASE_URL;
    static std::string VERSION;
    static std::string MOBILE_LOCAL_LIVE_LANG_URL;
    static std::string MOBILE_LOCAL_LANG_URL;
    // The language file last asked for.
    static std::string LANG_URL;
    static std::string LOCALE;
    // The Facebook access token; none until login. Never logged.
    static std::optional<std::string> FB_AT;
    static std::optional<std::string> FB_REQUEST_IDS;
    static std::string FB_USER_CURRENCY;
    // A PEM file of the roots trusted for the game server's certificate;
    // empty (the default): the system's roots. Verification always stays on.
    static std::string CA_FILE;
    // The Android store's public key of the app (Base64 text), handed to
    // the billing service at its start. A setting (QD_BILLING_PUBLIC_KEY),
    // empty by default; never logged.
    static std::string BILLING_PUBLIC_KEY;

    // ---- Session values ----
    static std::string API_TOKEN;
    static std::string phpSessionId;
    static std::string X_KEY;

    // ---- Global state ----
    static std::shared_ptr<model::Player> player;
    static std::shared_ptr<model::MapData> mapData;
    static std::shared_ptr<model::ShopDataProvider> shop;
    // The pre-level boosters in slot order; empty until the start-up data arrive.
    static std::vector<std::shared_ptr<model::Booster>> softBoostersDefinition;
    static std::shared_ptr<model::DailyRaffle> dailyRaffle;
    static std::shared_ptr<model::NotificationsData> notificationsData;
    static std::shared_ptr<model::RequestTimer> requestTimer;
    // Reference time of the game clock, ms.
    static double time;
    // End of unlimited lives on the game clock, ms: 0 none, negative without end.
    static double timeUnlimitedEnergy;
    static std::string lastUnlockedCountry;

    // ---- Online flags ----
    static bool REMOTE;
    static bool TEMPORAY_OFFLINE;

    // ---- Flow flags read by the map's next entry ----
    static bool firstTimeMap;
    static bool askFBConnect;
    static bool switchToLatestCountry;
    static bool retryLastLevel;
    static int lastLevelStarted;
    static bool canGetFriends;
    static bool checkingFriendsAccess;

    // ---- Display and constants ----
    static constexpr double SCALE_FACTOR = 1.28;
    static int gameWidth;
    static int gameHeight;
    static constexpr int MAXFRIENDS = 50;
    static bool ALLOWLANGUAGESELECT;
    static bool isWeb;

    // Makers of the state holders that live for the whole run (player,
    // notifications, request timer). Their classes belong to the progress
    // models; the models register their makers here, and the holders are
    // made at once and again by every resetToDefaults().
    struct StateHolderMakers {
        std::function<std::shared_ptr<model::Player>()> player;
        std::function<std::shared_ptr<model::NotificationsData>()> notificationsData;
        std::function<std::shared_ptr<model::RequestTimer>()> requestTimer;
    };
    // Replaces every maker; each holder that has a maker now is made anew at once.
    static void setStateHolderMakers(StateHolderMakers makers);

    // Every field back to its initial value, the environment overrides
    // applied and the state holders made anew.
    static void resetToDefaults();
    // Sets API_URL and LANG_URL for the build environment.
    static void applyBuildEnvironment();

private:
    static void applyEnvironmentOverrides();
    static void makeStateHolders();
    // Made on first use, so a model may register its makers while the
    // program's statics are still being set up.
    static StateHolderMakers& makers();
};

}  // namespace quarryDeal::config
