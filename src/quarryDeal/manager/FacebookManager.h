// The game's one link to Facebook, over the Facebook extension of the
// platform (platform::facebook::FacebookExtension::instance()). It logs the
// player in, reads the player's profile and keeps it on the device, holds the
// access token that the server's "Init" carries (GlobalConfig::FB_AT, never
// logged), asks for the publish permission, posts open-graph actions and
// opens the game-request dialog.
//
// Where Facebook does not work (the desktop extension, a device without it)
// every query answers false and every action does nothing; login() writes a
// log line.
//
// A login goes: logged in -> profile read and saved -> publish permission
// found, granted or refused -> "fb_request_reqponse" raised on this object,
// exactly once for each profile answer.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Lifetime.h"
#include "platform/events/EventDispatcher.h"

namespace quarryDeal::manager {

class FacebookManager : public platform::EventDispatcher {
public:
    static constexpr const char* FACEBOOK_REQUEST_RESPONSE = "fb_request_reqponse";
    static constexpr const char* PUBLISH_PERMISSION = "publish_actions";
    static constexpr const char* GIFT_MESSAGE = "Send Gift";
    static constexpr const char* GIFT_TITLE = "Gift";

    static FacebookManager& getInstance();
    static FacebookManager& instance() { return getInstance(); }
    // A fresh manager: not started, no application id, no listeners.
    static void resetForTests();

    ~FacebookManager() override;

    // The application id Facebook is started with; set before any other use.
    void init(const std::string& appId);
    const std::string& appId() const { return _appId; }

    // Facebook works on this device (the extension is started on the way).
    bool isSupported();
    // Facebook works and the player is logged in.
    bool isFBAutenticated();
    // Asks Facebook to log the player in with "public_profile,user_friends".
    // The flag is not read.
    void login(bool unused = false);
    // Asks for the player's profile: name, gender and locale.
    void getUserProfile();
    // Posts "me/<APP_FB_NAME>:<action>" on `object`, titled and described by
    // the texts of "og_<action>_<object>" and the same with "_desc" (its
    // "-$name-" and "-$level-" filled in).
    void publishOpenGraph(const std::string& action, const std::string& object, int level = -1);
    // Opens the game-request dialog for the ids of a comma-separated list
    // (blank entries, such as a leading comma, are left out). `objectId` is
    // not passed on.
    void sendRequest(const std::string& friendIds, const std::string& objectId = "");

    // The extension has been started.
    bool created() const { return _created; }
    // The login state as Facebook last reported it.
    bool fbAuthenticated() const { return _fbAuthenticated; }

private:
    FacebookManager() = default;

    // Starts the extension on first use; false where Facebook does not work
    // or no application id is set.
    bool ensureStarted();
    void subscribe();
    void onGraphResponse(const platform::Value& data);
    void onPermissionAnswer(const platform::Value& data);
    void settlePublishPermission();

    std::string _appId;
    bool _created = false;
    bool _fbAuthenticated = false;
    bool _awaitingPublishPermission = false;
    platform::Lifetime _lifetime;
};

}  // namespace quarryDeal::manager
