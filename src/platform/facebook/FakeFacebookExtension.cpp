/*
 * Imitates Facebook in memory: most calls first record themselves, then stop if support is
 * switched off, and otherwise post a closure through later() that dispatches the resulting event.
 * Login and permission requests change the stored state when that closure runs, through settle(),
 * while logout changes it at once. Graph requests work out their whole answer in answerFor()
 * before posting, so later changes don't affect them. Graph requests and dialogs draw their ids
 * from the same counter, so an id is not reused between the two.
 */
#include "platform/facebook/FakeFacebookExtension.h"

#include <algorithm>
#include <cctype>

namespace platform::facebook {

namespace {
template <class List>
Value listValue(const List& items) {
    Value a = Value::array();
    for (const auto& s : items) a.push(s);
    return a;
}

// Entries go in as given, without the trimming that joinRecipients() does, so the record shows
// what the caller passed.
std::string commaJoined(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& s : items) out += (out.empty() ? "" : ",") + s;
    return out;
}

// "v2.8/me" -> "me": graph paths may carry an API version in front.
std::string withoutVersion(const std::string& path) {
    // A version is a 'v', a digit, then only digits and dots up to the first slash. "v2.8/me" has
    // its slash at 4 and gives "me"; "video/1" and a bare "v2.8" come back unchanged.
    if (path.size() < 3 || path[0] != 'v' || !std::isdigit(static_cast<unsigned char>(path[1]))) return path;
    auto slash = path.find('/');
    if (slash == std::string::npos) return path;
    for (std::size_t i = 1; i < slash; ++i)
        if (!std::isdigit(static_cast<unsigned char>(path[i])) && path[i] != '.') return path;
    return path.substr(slash + 1);
}
}  // namespace

void FakeFacebookExtension::setLoginOutcome(Outcome outcome, std::string error) {
    _loginOutcome = outcome;
    _loginError = std::move(error);
}

void FakeFacebookExtension::setUser(std::string id, std::string accessToken) {
    _userId = std::move(id);
    _accessToken = std::move(accessToken);
}

void FakeFacebookExtension::setRefusedPermissions(std::vector<std::string> permissions) {
    // Replaces the earlier list but takes nothing away from permissions already granted; settle()
    // applies it when they are next asked for.
    _refused = {permissions.begin(), permissions.end()};
}

void FakeFacebookExtension::setGrantedPermissions(std::vector<std::string> permissions) {
    _granted = {permissions.begin(), permissions.end()};
    // A permission is never in both sets: granting it here removes it from the declined ones, as
    // settle() does too.
    for (const auto& p : _granted) _declined.erase(p);
}

void FakeFacebookExtension::setDialogOutcome(Outcome outcome, std::vector<std::string> recipients) {
    _dialogOutcome = outcome;
    _dialogRecipients = std::move(recipients);
}

void FakeFacebookExtension::setGraphResult(const std::string& path, bool ok, Value result) {
    // The key is the path exactly as the caller writes it, version included, so "me" and "v2.8/me"
    // need separate results. A second result for the same path replaces the first.
    _graphAnswers[path] = Answer{ok, std::move(result)};
}

void FakeFacebookExtension::setPostResult(bool ok, Value result) {
    _postAnswer = Answer{ok, std::move(result)};
    // The flag is needed because a default Answer is already ok, so _postAnswer alone can't show
    // whether a test has set it.
    _postScripted = true;
}

std::size_t FakeFacebookExtension::callCount(const std::string& method) const {
    return static_cast<std::size_t>(
        std::count_if(_calls.begin(), _calls.end(), [&](const Call& c) { return c.method == method; }));
}

const FakeFacebookExtension::Call* FakeFacebookExtension::lastCall(const std::string& method) const {
    for (auto it = _calls.rbegin(); it != _calls.rend(); ++it)
        if (it->method == method) return &*it;
    return nullptr;
}

void FakeFacebookExtension::record(const std::string& method, Value args) const {
    // Const so that the const queries can record themselves too; _calls is mutable for this
    // reason.
    _calls.push_back({method, std::move(args)});
}

bool FakeFacebookExtension::isSupported() const {
    record("isSupported");
    // The other methods read _supported directly instead of calling isSupported(), which would add
    // calls to the record that the code under test never made.
    return _supported;
}

void FakeFacebookExtension::init(const std::string& appId) {
    record("init", Value::object({{"appId", appId}}));
    if (_supported) _appId = appId;
}

// Sorts the asked permissions by _refused and updates both state sets to match. Asking for {a, b}
// with b refused returns [a] and [b], puts a in _granted and b in _declined, and takes b out of
// _granted if it was there.
std::pair<Value, Value> FakeFacebookExtension::settle(const std::vector<std::string>& permissions) {
    std::vector<std::string> granted, refused;
    for (const auto& p : permissions) {
        if (_refused.count(p)) {
            refused.push_back(p);
            _declined.insert(p);
            _granted.erase(p);
        } else {
            granted.push_back(p);
            _granted.insert(p);
            _declined.erase(p);
        }
    }
    return {listValue(granted), listValue(refused)};
}

void FakeFacebookExtension::login(const std::vector<std::string>& readPermissions) {
    record("login", Value::object({{"permissions", commaJoined(readPermissions)}}));
    if (!_supported) return;
    // Copied now so that a later setLoginOutcome() can't change how this login ends.
    Outcome outcome = _loginOutcome;
    later([this, outcome, readPermissions] {
        // Checked on delivery, so an init() made after login() but before the pump still counts. A
        // missing app id fails the login whatever outcome was set.
        if (_appId.empty()) {
            dispatchEventWith(LOGIN_FAILED, false, Value::object({{"error", "not initialised with an app id"}}));
            return;
        }
        switch (outcome) {
            case Outcome::Accepted: {
                // State is updated before the event goes out, so a listener that asks isLoggedIn()
                // or hasPermission() sees the new login.
                _loggedIn = true;
                auto [granted, refused] = settle(readPermissions);
                dispatchEventWith(LOGGED_IN, false,
                                  Value::object({{"userId", _userId}, {"granted", granted}, {"declined", refused}}));
                break;
            }
            case Outcome::Cancelled: dispatchEventWith(LOGIN_CANCELLED, false, Value::object()); break;
            case Outcome::Failed:
                dispatchEventWith(LOGIN_FAILED, false, Value::object({{"error", _loginError}}));
                break;
        }
    });
}

void FakeFacebookExtension::logout() {
    record("logout");
    if (!_supported) return;
    // Queries answer as logged out straight away, while the event waits for its turn. The granted
    // permissions are kept.
    _loggedIn = false;
    later([this] { dispatchEventWith(LOGGED_OUT, false, Value::object()); });
}

bool FakeFacebookExtension::isLoggedIn() const {
    record("isLoggedIn");
    return _supported && _loggedIn;
}

std::string FakeFacebookExtension::userId() const {
    record("userId");
    return _supported && _loggedIn ? _userId : std::string();
}

std::string FakeFacebookExtension::accessToken() const {
    record("accessToken");
    return _supported && _loggedIn ? _accessToken : std::string();
}

bool FakeFacebookExtension::hasPermission(const std::string& permission) const {
    record("hasPermission", Value::object({{"permission", permission}}));
    return _supported && _granted.count(permission) != 0;
}

std::vector<std::string> FakeFacebookExtension::grantedPermissions() const {
    record("grantedPermissions");
    if (!_supported) return {};
    // The names come out sorted and without duplicates, since they are held in a set, not in the
    // order they were granted.
    return {_granted.begin(), _granted.end()};
}

std::vector<std::string> FakeFacebookExtension::declinedPermissions() const {
    record("declinedPermissions");
    if (!_supported) return {};
    return {_declined.begin(), _declined.end()};
}

void FakeFacebookExtension::requestPermissions(const std::vector<std::string>& permissions, bool publish) {
    record("requestPermissions", Value::object({{"permissions", commaJoined(permissions)}, {"publish", publish}}));
    if (!_supported) return;
    later([this, permissions] {
        // Everything is settled before either event, so a listener to the first already sees the
        // final state. A mixed answer sends two events, granted first; an empty request sends
        // none. The publish flag is only recorded.
        auto [granted, refused] = settle(permissions);
        if (granted.size() > 0) dispatchEventWith(PERMISSION_GRANTED, false, Value::object({{"permissions", granted}}));
        if (refused.size() > 0) dispatchEventWith(PERMISSION_DECLINED, false, Value::object({{"permissions", refused}}));
    });
}

int FakeFacebookExtension::requestProfile(const std::vector<std::string>& fields) {
    record("requestProfile", Value::object({{"fields", commaJoined(fields)}}));
    // Goes to startGraph() rather than graphRequest(), so a profile request is recorded once,
    // under its own name.
    return startGraph("me", "GET", Value::object({{"fields", commaJoined(fields)}}), "");
}

int FakeFacebookExtension::graphRequest(const std::string& path, const std::string& method, const Value& params,
                                        const std::string& requiredPermission) {
    record("graphRequest", Value::object({{"path", path},
                                          {"method", method},
                                          {"params", params.clone()},
                                          {"requiredPermission", requiredPermission}}));
    return startGraph(path, method, params.clone(), requiredPermission);
}

int FakeFacebookExtension::startGraph(const std::string& path, const std::string& method, const Value& params,
                                      const std::string& requiredPermission) {
    if (!_supported) return 0;
    // Ids start at 1, which leaves 0 to mean that no request was made. An unsupported call returns
    // before this and uses up no id.
    int id = _nextRequest++;
    // Answered as things stand when the request is made, delivered later.
    Answer a = answerFor(id, path, method, params, requiredPermission);
    later([this, id, path, method, a] {
        Value data = Value::object({{"requestId", id}, {"path", path}, {"method", method}});
        // The event carries either "data" or "error", never both, and its type follows the same
        // flag.
        data.set(a.ok ? "data" : "error", a.result);
        dispatchEventWith(a.ok ? GRAPH_RESPONSE : GRAPH_FAILED, false, data);
    });
    return id;
}

FakeFacebookExtension::Answer FakeFacebookExtension::answerFor(int id, const std::string& path,
                                                               const std::string& method, const Value& params,
                                                               const std::string& requiredPermission) {
    // The order of these checks matters. A result set for the path wins even without a login or
    // the needed permission; login and permission come next, and a POST is settled before the
    // profile, so a POST to "me" doesn't return one.
    if (auto it = _graphAnswers.find(path); it != _graphAnswers.end()) return it->second;
    if (!_loggedIn) return {false, "not logged in"};
    if (!requiredPermission.empty() && !_granted.count(requiredPermission))
        return {false, "permission " + requiredPermission + " not granted"};
    // With no scripted result, a POST made as request 3 by user 10001 answers with the id
    // "10001_3".
    if (method == "POST")
        return _postScripted ? _postAnswer : Answer{true, Value::object({{"id", _userId + "_" + std::to_string(id)}})};
    if (withoutVersion(path) == "me") {
        FacebookProfile p = _profile;
        if (p.id.empty()) p.id = _userId;
        Value full = p.toValue();
        // Like the graph, only the id and the fields asked for.
        auto fields = splitRecipients(params.get("fields").asString());
        // No fields asked for means the whole profile. With "name,gender" and an empty gender,
        // toValue() has no gender key, so the answer holds just id and name.
        if (fields.empty()) return {true, full};
        Value some = Value::object({{"id", p.id}});
        for (const auto& f : fields)
            if (full.has(f)) some.set(f, full.get(f));
        return {true, some};
    }
    return {true, Value::object({{"data", Value::array()}})};
}

int FakeFacebookExtension::showGameRequestDialog(const GameRequest& request) {
    std::string recipients = joinRecipients(request.recipients);
    record("showGameRequestDialog", Value::object({{"message", request.message},
                                                   {"title", request.title},
                                                   {"recipients", recipients},
                                                   {"data", request.data}}));
    if (!_supported) return 0;
    int id = _nextRequest++;
    Outcome outcome = _dialogOutcome;
    // Fixed at the call, like the outcome. If " 11" and "22" were asked, kept is "11,22" unless
    // the script names others, which replace the list without being checked against it.
    std::string kept = _dialogRecipients.empty() ? recipients : joinRecipients(_dialogRecipients);
    later([this, id, outcome, kept] {
        switch (outcome) {
            case Outcome::Accepted:
                dispatchEventWith(DIALOG_FINISHED, false,
                                  Value::object({{"requestId", id},
                                                 {"request", "request_" + std::to_string(id)},
                                                 {"recipients", kept}}));
                break;
            case Outcome::Cancelled:
                dispatchEventWith(DIALOG_CANCELLED, false, Value::object({{"requestId", id}}));
                break;
            case Outcome::Failed:
                dispatchEventWith(DIALOG_FAILED, false, Value::object({{"requestId", id}, {"error", "dialog failed"}}));
                break;
        }
    });
    return id;
}

}  // namespace platform::facebook
