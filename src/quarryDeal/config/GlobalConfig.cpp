/*
 * Defines the process-wide fields and fills them in one fixed order: built-in values first, then
 * the environment variables over them, then the shared objects that registered makers build.
 * resetToDefaults() runs this sequence during static setup and again on each later call.
 * setStateHolderMakers() can come before or after that first run, because the makers are kept in a
 * function-local static that the reset leaves alone. applyBuildEnvironment() is a separate step
 * that picks the active endpoint and language file from ENVIRONMENT.
 */
#include "quarryDeal/config/GlobalConfig.h"

#include <cstdlib>

namespace quarryDeal::config {

namespace {

// Placeholder addresses of our own; real deployments set them through the
// environment (see the header).
constexpr const char* DEFAULT_API_URL = "https://api.quarrydeal.example/zorezaviduzov/0.1.1/api/?";
constexpr const char* DEFAULT_FACEBOOK_APP_ID = "000000000000000";
constexpr const char* DEFAULT_APP_FB_URL = "https://apps.social.quarrydeal.example/quarrydeal/";
constexpr const char* DEFAULT_APP_FB_NAME = "quarrydeal";
constexpr const char* DEFAULT_OG_ASSETS_URL = "https://www.quarrydeal.example/zorezaviduzov/assets/gfx/";
constexpr const char* DEFAULT_ASSETS_URL = "https://assets.quarrydeal.example/";
constexpr const char* DEFAULT_LANG_URL = "./assets/langs/en_EN.json";

#ifdef QD_RELEASE_BUILD
// Fixed at compile time by QD_RELEASE_BUILD. applyBuildEnvironment() compares the text exactly, so
// a change of spelling here must be made there too.
constexpr const char* BUILD_ENVIRONMENT = "live";
#else
constexpr const char* BUILD_ENVIRONMENT = "dev";
#endif

// Replaces `field` by the variable's value when it is set and not empty.
bool overrideFrom(const char* variable, std::string& field) {
    const char* value = std::getenv(variable);
    // An empty variable counts as unset, so the environment can replace a built-in value but not
    // blank it. The field is left untouched in that case.
    if (!value || !*value) return false;
    field = value;
    return true;
}

}  // namespace

// These definitions carry no values of their own; a new field also needs a line in
// resetToDefaults(), or a reset leaves its old value in place.
std::string GlobalConfig::ENVIRONMENT;
std::string GlobalConfig::API_URL;
std::string GlobalConfig::MOBILE_API_URL;
std::string GlobalConfig::MOBILE_DEV_API_URL;
std::string GlobalConfig::FACEBOOK_APP_ID;
std::string GlobalConfig::APP_FB_URL;
std::string GlobalConfig::APP_FB_NAME;
std::string GlobalConfig::OG_ASSETS_URL;
std::string GlobalConfig::ASSETS_URL;
std::string GlobalConfig::LANG_BASE_URL;
std::string GlobalConfig::VERSION;
std::string GlobalConfig::MOBILE_LOCAL_LIVE_LANG_URL;
std::string GlobalConfig::MOBILE_LOCAL_LANG_URL;
std::string GlobalConfig::LANG_URL;
std::string GlobalConfig::LOCALE;
std::optional<std::string> GlobalConfig::FB_AT;
std::optional<std::string> GlobalConfig::FB_REQUEST_IDS;
std::string GlobalConfig::FB_USER_CURRENCY;
std::string GlobalConfig::CA_FILE;
std::string GlobalConfig::BILLING_PUBLIC_KEY;

std::string GlobalConfig::API_TOKEN;
std::string GlobalConfig::phpSessionId;
std::string GlobalConfig::X_KEY;

std::shared_ptr<model::Player> GlobalConfig::player;
std::shared_ptr<model::MapData> GlobalConfig::mapData;
std::shared_ptr<model::ShopDataProvider> GlobalConfig::shop;
std::vector<std::shared_ptr<model::Booster>> GlobalConfig::softBoostersDefinition;
std::shared_ptr<model::DailyRaffle> GlobalConfig::dailyRaffle;
std::shared_ptr<model::NotificationsData> GlobalConfig::notificationsData;
std::shared_ptr<model::RequestTimer> GlobalConfig::requestTimer;
double GlobalConfig::time;
double GlobalConfig::timeUnlimitedEnergy;
std::string GlobalConfig::lastUnlockedCountry;

bool GlobalConfig::REMOTE;
bool GlobalConfig::TEMPORAY_OFFLINE;

bool GlobalConfig::firstTimeMap;
bool GlobalConfig::askFBConnect;
bool GlobalConfig::switchToLatestCountry;
bool GlobalConfig::retryLastLevel;
int GlobalConfig::lastLevelStarted;
bool GlobalConfig::canGetFriends;
bool GlobalConfig::checkingFriendsAccess;

int GlobalConfig::gameWidth;
int GlobalConfig::gameHeight;
bool GlobalConfig::ALLOWLANGUAGESELECT;
bool GlobalConfig::isWeb;

GlobalConfig::StateHolderMakers& GlobalConfig::makers() {
    static StateHolderMakers held;
    return held;
}

// Every field gets its value here, in one place. Defined after the fields,
// so it runs after their construction.
static const bool kDefaultsApplied = (GlobalConfig::resetToDefaults(), true);

// The order matters: the overrides must follow the assignments, which would otherwise overwrite
// them, and the makers run last so that they find the settings complete.
void GlobalConfig::resetToDefaults() {
    ENVIRONMENT = BUILD_ENVIRONMENT;
    MOBILE_API_URL = DEFAULT_API_URL;
    MOBILE_DEV_API_URL = DEFAULT_API_URL;
    API_URL = DEFAULT_API_URL;
    FACEBOOK_APP_ID = DEFAULT_FACEBOOK_APP_ID;
    APP_FB_URL = DEFAULT_APP_FB_URL;
    APP_FB_NAME = DEFAULT_APP_FB_NAME;
    OG_ASSETS_URL = DEFAULT_OG_ASSETS_URL;
    ASSETS_URL = DEFAULT_ASSETS_URL;
    LANG_BASE_URL = "./assets/langs/";
    VERSION = "1.0.0";
    MOBILE_LOCAL_LIVE_LANG_URL = DEFAULT_LANG_URL;
    MOBILE_LOCAL_LANG_URL = DEFAULT_LANG_URL;
    LANG_URL = DEFAULT_LANG_URL;
    LOCALE = "en_GB";
    FB_AT.reset();
    FB_REQUEST_IDS.reset();
    FB_USER_CURRENCY = "USD";
    CA_FILE.clear();
    BILLING_PUBLIC_KEY.clear();

    API_TOKEN.clear();
    phpSessionId.clear();
    X_KEY.clear();

    // The holders must be emptied here because makeStateHolders() fills only empty slots; without
    // this a reset would keep the old player. Other owners of the shared pointer still hold the
    // old object afterwards.
    player.reset();
    mapData.reset();
    shop.reset();
    softBoostersDefinition.clear();
    dailyRaffle.reset();
    notificationsData.reset();
    requestTimer.reset();
    time = 0;
    timeUnlimitedEnergy = 0;
    lastUnlockedCountry.clear();

    REMOTE = true;
    TEMPORAY_OFFLINE = false;

    firstTimeMap = true;
    askFBConnect = true;
    switchToLatestCountry = false;
    retryLastLevel = false;
    lastLevelStarted = 0;
    canGetFriends = false;
    checkingFriendsAccess = false;

    gameWidth = 800;
    gameHeight = 600;
    ALLOWLANGUAGESELECT = true;
    isWeb = false;

    applyEnvironmentOverrides();
    makeStateHolders();
}

void GlobalConfig::applyEnvironmentOverrides() {
    // One variable feeds all three endpoint fields, so the override survives whichever branch
    // applyBuildEnvironment() takes later.
    std::string api;
    if (overrideFrom("QD_API_URL", api)) {
        MOBILE_API_URL = api;
        MOBILE_DEV_API_URL = api;
        API_URL = api;
    }
    overrideFrom("QD_FACEBOOK_APP_ID", FACEBOOK_APP_ID);
    overrideFrom("QD_APP_FB_URL", APP_FB_URL);
    overrideFrom("QD_APP_FB_NAME", APP_FB_NAME);
    overrideFrom("QD_OG_ASSETS_URL", OG_ASSETS_URL);
    overrideFrom("QD_ASSETS_URL", ASSETS_URL);
    overrideFrom("QD_CA_FILE", CA_FILE);
    overrideFrom("QD_BILLING_PUBLIC_KEY", BILLING_PUBLIC_KEY);
}

// Any text other than exactly "live" takes the development pair. LANG_URL is overwritten too, so a
// language file chosen earlier is replaced by the local default.
void GlobalConfig::applyBuildEnvironment() {
    const bool live = ENVIRONMENT == "live";
    API_URL = live ? MOBILE_API_URL : MOBILE_DEV_API_URL;
    LANG_URL = live ? MOBILE_LOCAL_LIVE_LANG_URL : MOBILE_LOCAL_LANG_URL;
}

void GlobalConfig::setStateHolderMakers(StateHolderMakers makers) {
    // The parameter hides the function of the same name, so the call has to be qualified. The
    // whole set is replaced: a maker left empty here drops the earlier one, while its existing
    // holder stays until the next resetToDefaults(), which then leaves that slot null.
    GlobalConfig::makers() = std::move(makers);
    // A maker given now makes its holder now, in place of one made before.
    if (GlobalConfig::makers().player) player.reset();
    if (GlobalConfig::makers().notificationsData) notificationsData.reset();
    if (GlobalConfig::makers().requestTimer) requestTimer.reset();
    makeStateHolders();
}

void GlobalConfig::makeStateHolders() {
    // The player is made first, so the two later makers can already read it. A maker that returns
    // null leaves its slot empty and is called again next time.
    if (!player && makers().player) player = makers().player();
    if (!notificationsData && makers().notificationsData) notificationsData = makers().notificationsData();
    if (!requestTimer && makers().requestTimer) requestTimer = makers().requestTimer();
}

}  // namespace quarryDeal::config
