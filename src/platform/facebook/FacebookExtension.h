// The Facebook extension: what the game's Facebook link calls on the phone's
// Facebook support. Every result (login, permissions, profile and other graph
// requests, the game-request dialog) comes back as an event of the extension
// on a later turn of the main loop, never inside the call that asked for it.
//
// The access token is for the game's server alone: it is never logged, shown
// or stored by these classes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Value.h"
#include "platform/events/EventDispatcher.h"

namespace platform::facebook {

struct FacebookProfile {
    std::string id;
    std::string name;
    std::string firstName;
    std::string locale;
    std::string gender;
    // The profile picture's address; empty when not known.
    std::string pictureUrl;

    // The graph form: {id, name, first_name, locale, gender, picture}.
    Value toValue() const;
    static FacebookProfile fromValue(const Value& v);
};

struct GameRequest {
    std::string message;
    std::string title;
    std::vector<std::string> recipients;
    // Free data carried with the request.
    std::string data;
};

// "11,22,33": the ids joined with plain commas, blank ones left out.
std::string joinRecipients(const std::vector<std::string>& ids);
// The ids of a comma-separated list; blank entries (",11,,22") are left out.
std::vector<std::string> splitRecipients(const std::string& list);
// host + "/" + id + "/picture?type=square&height=N&width=N". The id is
// escaped as one path segment, so no id can change where the address leads.
std::string pictureUrl(const std::string& host, const std::string& userId, int size);

class FacebookExtension : public EventDispatcher {
public:
    // Events. Data in braces.
    static constexpr const char* LOGGED_IN = "fbLoggedIn";                // {userId, granted, declined}
    static constexpr const char* LOGGED_OUT = "fbLoggedOut";              // {}
    static constexpr const char* LOGIN_CANCELLED = "fbLoginCancelled";    // {}
    static constexpr const char* LOGIN_FAILED = "fbLoginFailed";          // {error}
    static constexpr const char* GRAPH_RESPONSE = "fbGraphResponse";      // {requestId, path, method, data}
    static constexpr const char* GRAPH_FAILED = "fbGraphFailed";          // {requestId, path, method, error}
    static constexpr const char* DIALOG_FINISHED = "fbDialogFinished";    // {requestId, request, recipients}
    static constexpr const char* DIALOG_CANCELLED = "fbDialogCancelled";  // {requestId}
    static constexpr const char* DIALOG_FAILED = "fbDialogFailed";        // {requestId, error}
    static constexpr const char* PERMISSION_GRANTED = "fbPermissionGranted";    // {permissions}
    static constexpr const char* PERMISSION_DECLINED = "fbPermissionDeclined";  // {permissions}

    // The picture service host used until the game's settings give another.
    static constexpr const char* DEFAULT_PICTURE_HOST = "https://graph.facebook.com";

    // The extension in use: the desktop one (not supported) unless another was set.
    static FacebookExtension& instance();
    static void setInstance(std::shared_ptr<FacebookExtension> extension);
    static void resetForTests();

    ~FacebookExtension() override = default;

    // Facebook works on this device.
    virtual bool isSupported() const = 0;
    virtual void init(const std::string& appId) = 0;
    virtual void login(const std::vector<std::string>& readPermissions) = 0;
    virtual void logout() = 0;
    virtual bool isLoggedIn() const = 0;
    virtual std::string userId() const = 0;
    virtual std::string accessToken() const = 0;
    virtual bool hasPermission(const std::string& permission) const = 0;
    virtual std::vector<std::string> grantedPermissions() const = 0;
    virtual std::vector<std::string> declinedPermissions() const = 0;
    // Asks the player for more permissions (publish ones when `publish`).
    virtual void requestPermissions(const std::vector<std::string>& permissions, bool publish) = 0;
    // The player's own profile with the named fields: a graph request for
    // "me", answered as GRAPH_RESPONSE. Returns the request id (0: none).
    virtual int requestProfile(const std::vector<std::string>& fields) = 0;
    // A graph request (method "GET" or "POST"; open-graph actions are POSTs
    // to "me/<namespace>:<action>"). `requiredPermission` may be empty.
    // Returns the request id (0: none).
    virtual int graphRequest(const std::string& path, const std::string& method, const Value& params,
                             const std::string& requiredPermission) = 0;
    // Opens the game-request dialog. Returns the request id (0: none).
    virtual int showGameRequestDialog(const GameRequest& request) = 0;

    const std::string& pictureHost() const { return _pictureHost; }
    void setPictureHost(std::string host) { _pictureHost = std::move(host); }
    // The square picture of a user, N × N.
    std::string pictureUrl(const std::string& userId, int size) const;

private:
    std::string _pictureHost = DEFAULT_PICTURE_HOST;
};

// The desktop build has no Facebook: every query answers false or empty and
// every call does nothing but write a log line.
class DesktopFacebookExtension : public FacebookExtension {
public:
    bool isSupported() const override { return false; }
    void init(const std::string& appId) override;
    void login(const std::vector<std::string>& readPermissions) override;
    void logout() override;
    bool isLoggedIn() const override { return false; }
    std::string userId() const override { return {}; }
    std::string accessToken() const override { return {}; }
    bool hasPermission(const std::string&) const override { return false; }
    std::vector<std::string> grantedPermissions() const override { return {}; }
    std::vector<std::string> declinedPermissions() const override { return {}; }
    void requestPermissions(const std::vector<std::string>& permissions, bool publish) override;
    int requestProfile(const std::vector<std::string>& fields) override;
    int graphRequest(const std::string& path, const std::string& method, const Value& params,
                     const std::string& requiredPermission) override;
    int showGameRequestDialog(const GameRequest& request) override;
};

}  // namespace platform::facebook
