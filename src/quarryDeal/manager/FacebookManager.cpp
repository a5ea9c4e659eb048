/*
 * Drives Facebook through one manager that starts the extension late: each query and action first
 * passes ensureStarted(), which on its first success starts the extension, attaches the listeners
 * and loads the stored profile. After that, control comes back as extension events. A login event
 * asks for the profile, its answer fills the player, FB_AT and LOCALE in GlobalConfig, and the
 * publish permission is settled last, which raises FACEBOOK_REQUEST_RESPONSE. init() has to supply
 * an application id beforehand, or these calls behave as on a device without Facebook.
 */
#include "quarryDeal/manager/FacebookManager.h"

#include "platform/core/Log.h"
#include "platform/facebook/FacebookExtension.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/manager/LanguageManager.h"
#include "quarryDeal/model/Player.h"
#include "quarryDeal/utils/Analytics.h"

namespace quarryDeal::manager {

using config::GlobalConfig;
using platform::Log;
using platform::Value;
using platform::facebook::FacebookExtension;

namespace {

const char* const CHANNEL = "facebook";

// Both getInstance() and resetForTests() work on this one pointer, so a reset really destroys the
// manager and the next getInstance() builds another.
std::unique_ptr<FacebookManager>& slot() {
    static std::unique_ptr<FacebookManager> manager;
    return manager;
}

FacebookExtension& extension() { return FacebookExtension::instance(); }

// The search goes on behind the inserted text, so a replacement that itself contains `from` is not
// replaced again. In "Level -$level-!" with "12" the match is at 6 and the search resumes at 8.
// `from` must not be empty, since an empty string is found at every position and the loop would
// not end.
std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// "v2.8/me" or "me": the player's own profile.
bool isProfilePath(const std::string& path) { return path == "me" || path == "v2.8/me"; }

// An empty token resets FB_AT instead of storing "", so a reader can tell "no token" from a token.
void keepAccessToken() {
    std::string token = extension().accessToken();
    if (token.empty())
        GlobalConfig::FB_AT.reset();
    else
        GlobalConfig::FB_AT = std::move(token);
}

}  // namespace

FacebookManager& FacebookManager::getInstance() {
    // The constructor is private, so std::make_unique could not call it; the plain new works
    // because this is a member.
    if (!slot()) slot().reset(new FacebookManager());
    return *slot();
}

// References taken from getInstance() earlier are dangling after this call.
void FacebookManager::resetForTests() { slot().reset(); }

FacebookManager::~FacebookManager() = default;

void FacebookManager::init(const std::string& appId) { _appId = appId; }

// Support is asked for on each call, even after the start. A try without an application id leaves
// _created false, so a call after a later init() can still start the extension.
bool FacebookManager::ensureStarted() {
    if (!extension().isSupported()) return false;
    if (_created) return true;
    if (_appId.empty()) {
        // A start-up that forgot init(): Facebook stays off rather than ending the run.
        Log::error(CHANNEL, "Need to set appID frist. Call init.");
        return false;
    }
    // Set before the start itself, so a call that comes back here from one of the next lines finds
    // the work claimed and does not subscribe a second time.
    _created = true;
    extension().init(_appId);
    subscribe();
    // A token the extension already holds at the start is taken over now, without waiting for a
    // profile answer.
    keepAccessToken();
    if (auto player = GlobalConfig::player) player->loadProfile();
    return true;
}

void FacebookManager::subscribe() {
    auto& ext = extension();
    auto on = [&](const char* type, std::function<void(const Value&)> handler) {
        ext.addEventListener(
            type,
            [type, handler = std::move(handler)](platform::Event& e) {
                // Only the type is logged: the data of a graph response holds the player's
                // profile.
                Log::info(CHANNEL, std::string("Facebook event ") + type);
                if (handler) handler(e.data());
            },
            _lifetime);
    };
    // The flag changes with the login and logout events alone, while isFBAutenticated() asks the
    // extension. A session already open at the start therefore leaves the flag false until an
    // event arrives.
    on(FacebookExtension::LOGGED_IN, [this](const Value&) {
        getUserProfile();
        _fbAuthenticated = true;
    });
    on(FacebookExtension::LOGGED_OUT, [this](const Value&) { _fbAuthenticated = false; });
    on(FacebookExtension::GRAPH_RESPONSE, [this](const Value& data) { onGraphResponse(data); });
    on(FacebookExtension::PERMISSION_GRANTED, [this](const Value& data) { onPermissionAnswer(data); });
    on(FacebookExtension::PERMISSION_DECLINED, [this](const Value& data) { onPermissionAnswer(data); });
    // The gift is reported when the dialog finishes and not in sendRequest(), so a cancelled or
    // failed dialog is not counted.
    on(FacebookExtension::DIALOG_FINISHED, [](const Value&) { utils::Analytics::reportEvent(utils::Analytics::SENDGIFT); });
    // These types have no handler and leave nothing but the log line.
    for (const char* quiet : {FacebookExtension::LOGIN_CANCELLED, FacebookExtension::LOGIN_FAILED,
                              FacebookExtension::GRAPH_FAILED, FacebookExtension::DIALOG_CANCELLED,
                              FacebookExtension::DIALOG_FAILED})
        on(quiet, nullptr);
}

bool FacebookManager::isSupported() { return ensureStarted(); }

bool FacebookManager::isFBAutenticated() { return ensureStarted() && extension().isLoggedIn(); }

void FacebookManager::login(bool) {
    if (!ensureStarted()) {
        Log::info(CHANNEL, "Facebook is not available: login ignored");
        return;
    }
    extension().login({"public_profile", "user_friends"});
}

void FacebookManager::getUserProfile() {
    if (!ensureStarted()) return;
    extension().requestProfile({"name", "gender", "locale"});
}

void FacebookManager::onGraphResponse(const Value& data) {
    // Answers for other paths, such as the "me/<app>:<action>" posts of publishOpenGraph(), must
    // not be parsed as a profile or start the permission step.
    if (!isProfilePath(data.get("path").asString())) return;
    const Value& profile = data.get("data");
    auto player = GlobalConfig::player;
    if (player) {
        player->parse(profile);
        player->saveProfile();
    }
    keepAccessToken();
    const std::string locale = profile.get("locale").asString();
    // A profile without a locale keeps the one already set.
    if (!locale.empty()) GlobalConfig::LOCALE = locale;
    // An empty gender is fine here: substr(0, 1) of an empty string is empty and does not throw.
    // "female" gives "f".
    if (player)
        utils::Analytics::setUserData(player->name() + " : " + player->fbId(), 99, player->gender().substr(0, 1));
    settlePublishPermission();
}

void FacebookManager::settlePublishPermission() {
    if (extension().hasPermission(PUBLISH_PERMISSION)) {
        dispatchEventWith(FACEBOOK_REQUEST_RESPONSE);
        return;
    }
    // Set before the request, so an answer that arrives while the request is still being made is
    // not dropped by onPermissionAnswer().
    _awaitingPublishPermission = true;
    extension().requestPermissions({PUBLISH_PERMISSION}, true);
}

// Granted and declined answers both end the wait, because the login goes on either way. The flag
// lets one answer through for each request, and an answer that does not name the publish
// permission leaves the wait open.
void FacebookManager::onPermissionAnswer(const Value& data) {
    if (!_awaitingPublishPermission) return;
    bool aboutPublish = false;
    if (auto list = data.get("permissions").arrayPtr())
        for (const auto& p : *list) aboutPublish |= p.asString() == PUBLISH_PERMISSION;
    if (!aboutPublish) return;
    _awaitingPublishPermission = false;
    dispatchEventWith(FACEBOOK_REQUEST_RESPONSE);
}

void FacebookManager::publishOpenGraph(const std::string& action, const std::string& object, int level) {
    if (!ensureStarted()) return;
    // Action "finish" on object "level" gives the title key "og_finish_level", the text key
    // "og_finish_level_desc" and the picture "og_finish_level.png".
    const std::string titleKey = "og_" + action + "_" + object;
    const std::string descriptionKey = titleKey + "_desc";
    const std::string playerName = GlobalConfig::player ? GlobalConfig::player->name() : std::string();
    std::string description = LanguageManager::byKey(descriptionKey);
    description = replaceAll(replaceAll(description, "-$name-", playerName), "-$level-", std::to_string(level));
    Value post = Value::object({{"og:title", LanguageManager::byKey(titleKey)},
                                {"og:description", description},
                                {"og:image", GlobalConfig::OG_ASSETS_URL + titleKey + ".png"},
                                {"og:url", GlobalConfig::APP_FB_URL}});
    Value params = Value::object();
    params.set(object, post);
    extension().graphRequest("me/" + GlobalConfig::APP_FB_NAME + ":" + action, "POST", params, PUBLISH_PERMISSION);
    // Reported once the request is handed over, whatever its answer turns out to be.
    utils::Analytics::reportEvent(utils::Analytics::SHAREDTOFB,
                                  Value::object({{"shared", titleKey + " " + descriptionKey}}));
}

void FacebookManager::sendRequest(const std::string& friendIds, const std::string&) {
    if (!ensureStarted()) return;
    platform::facebook::GameRequest request;
    request.message = GIFT_MESSAGE;
    request.title = GIFT_TITLE;
    request.recipients = platform::facebook::splitRecipients(friendIds);
    extension().showGameRequestDialog(request);
}

}  // namespace quarryDeal::manager
