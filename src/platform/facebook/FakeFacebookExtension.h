// A scriptable Facebook extension for tests. The test sets what Facebook
// will answer (the login's outcome, the user, the profile, the permissions,
// the dialog's and the graph requests' results). A call is answered by the
// script and state in force when it is made (a graph request made before a
// login has been delivered is not logged in), and the answer is delivered as
// an event on a later turn: when pump() runs (or the application's task
// queue, once deliveries are forwarded there). Every call is recorded with
// its arguments; the access token itself is never recorded.
#pragma once

#include <map>
#include <set>

#include "platform/facebook/DeferredCalls.h"
#include "platform/facebook/FacebookExtension.h"

namespace platform::facebook {

class FakeFacebookExtension : public FacebookExtension {
public:
    enum class Outcome { Accepted, Cancelled, Failed };

    struct Call {
        std::string method;
        Value args;
    };

    // ---- script
    void setSupported(bool supported) { _supported = supported; }
    void setLoginOutcome(Outcome outcome, std::string error = "login failed");
    // The user that a login brings (defaults "10001" and a made-up token).
    void setUser(std::string id, std::string accessToken);
    // The answer to profile requests; its id is the user's when empty.
    void setProfile(FacebookProfile profile) { _profile = std::move(profile); }
    // Permissions the player refuses when a login or a request asks for them.
    void setRefusedPermissions(std::vector<std::string> permissions);
    // The state as if already logged in before the run (no event).
    void setLoggedIn(bool loggedIn) { _loggedIn = loggedIn; }
    void setGrantedPermissions(std::vector<std::string> permissions);
    // How the game-request dialog ends; `recipients` are those the player
    // kept (empty: all that were asked).
    void setDialogOutcome(Outcome outcome, std::vector<std::string> recipients = {});
    // The answer to graph requests for one path, made from now on (failing
    // when !ok: `result` is then the error text).
    void setGraphResult(const std::string& path, bool ok, Value result);
    // The answer to POSTs made from now on whose path has no result of its
    // own, once logged in with the permission they need.
    void setPostResult(bool ok, Value result);

    // ---- delivery
    // Delivers the answers queued so far; returns how many.
    std::size_t pump() { return _deferred.pump(); }
    std::size_t pendingAnswers() const { return _deferred.pending(); }
    DeferredCalls& deferred() { return _deferred; }

    // ---- record
    const std::vector<Call>& calls() const { return _calls; }
    std::size_t callCount(const std::string& method) const;
    // The last call of that method, or null.
    const Call* lastCall(const std::string& method) const;
    void clearCalls() { _calls.clear(); }

    // ---- FacebookExtension
    bool isSupported() const override;
    void init(const std::string& appId) override;
    void login(const std::vector<std::string>& readPermissions) override;
    void logout() override;
    bool isLoggedIn() const override;
    std::string userId() const override;
    std::string accessToken() const override;
    bool hasPermission(const std::string& permission) const override;
    std::vector<std::string> grantedPermissions() const override;
    std::vector<std::string> declinedPermissions() const override;
    void requestPermissions(const std::vector<std::string>& permissions, bool publish) override;
    int requestProfile(const std::vector<std::string>& fields) override;
    int graphRequest(const std::string& path, const std::string& method, const Value& params,
                     const std::string& requiredPermission) override;
    int showGameRequestDialog(const GameRequest& request) override;

private:
    struct Answer {
        bool ok = true;
        Value result;
    };
    void record(const std::string& method, Value args = Value::object()) const;
    void later(std::function<void()> fn) { _deferred.post(std::move(fn), _lifetime); }
    // Grants the asked permissions but the refused ones; returns {granted, refused}.
    std::pair<Value, Value> settle(const std::vector<std::string>& permissions);
    int startGraph(const std::string& path, const std::string& method, const Value& params,
                   const std::string& requiredPermission);
    Answer answerFor(int id, const std::string& path, const std::string& method, const Value& params,
                     const std::string& requiredPermission);

    bool _supported = true;
    std::string _appId;
    bool _loggedIn = false;
    std::string _userId = "10001";
    std::string _accessToken = "fake-access-token";
    FacebookProfile _profile;
    Outcome _loginOutcome = Outcome::Accepted;
    std::string _loginError;
    std::set<std::string> _refused;
    std::set<std::string> _granted;
    std::set<std::string> _declined;
    Outcome _dialogOutcome = Outcome::Accepted;
    std::vector<std::string> _dialogRecipients;
    std::map<std::string, Answer> _graphAnswers;
    Answer _postAnswer;
    bool _postScripted = false;
    int _nextRequest = 1;
    mutable std::vector<Call> _calls;
    DeferredCalls _deferred;
    Lifetime _lifetime;
};

}  // namespace platform::facebook
