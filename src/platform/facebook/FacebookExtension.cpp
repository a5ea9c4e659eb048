/*
 * Keeps the extension in use in one shared slot, builds recipient lists and picture addresses, and
 * supplies the desktop implementation, whose calls only log. instance() fills the slot on first
 * use, while setInstance() and resetForTests() change what it holds. Joining and splitting
 * recipients both go through trim(), so they agree on which entries are blank.
 */
#include "platform/facebook/FacebookExtension.h"

#include <cctype>
#include <cstdio>

#include "platform/core/Log.h"

namespace platform::facebook {

namespace {
std::shared_ptr<FacebookExtension>& slot() {
    static std::shared_ptr<FacebookExtension> s;
    return s;
}

std::string trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    auto e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// Percent-escapes everything but unreserved characters.
std::string escapeSegment(const std::string& s) {
    std::string out;
    // The byte has to be unsigned: isalnum is undefined for negative values other than EOF, and a
    // sign-extended one would print more than two hex digits. A '/' becomes "%2F", which with its
    // terminator fills the four bytes of buf.
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}

void notAvailable(const std::string& what) { Log::info("facebook", "Facebook is not available here: " + what + " ignored"); }
}  // namespace

Value FacebookProfile::toValue() const {
    Value v = Value::object({{"id", id}, {"name", name}, {"first_name", firstName}, {"locale", locale}});
    // Gender and picture are left out when empty, so has() tells a caller whether they are known;
    // the other four keys are present even when blank.
    if (!gender.empty()) v.set("gender", gender);
    if (!pictureUrl.empty()) v.set("picture", pictureUrl);
    return v;
}

FacebookProfile FacebookProfile::fromValue(const Value& v) {
    FacebookProfile p;
    p.id = v.get("id").asString();
    p.name = v.get("name").asString();
    p.firstName = v.get("first_name").asString();
    p.locale = v.get("locale").asString();
    p.gender = v.get("gender").asString();
    p.pictureUrl = v.get("picture").asString();
    return p;
}

std::string joinRecipients(const std::vector<std::string>& ids) {
    std::string out;
    for (const auto& raw : ids) {
        std::string id = trim(raw);
        if (id.empty()) continue;
        if (!out.empty()) out += ',';
        out += id;
    }
    return out;
}

std::vector<std::string> splitRecipients(const std::string& list) {
    std::vector<std::string> ids;
    std::size_t pos = 0;
    // The <= admits the position just past a trailing comma, where substr still gives an empty
    // string. For "11,,22" the starts are 0, 3 and 4, and the blank piece at 3 is dropped.
    while (pos <= list.size()) {
        std::size_t comma = list.find(',', pos);
        std::string id = trim(list.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos));
        if (!id.empty()) ids.push_back(id);
        if (comma == std::string::npos) break;
        pos = comma + 1;
    }
    return ids;
}

std::string pictureUrl(const std::string& host, const std::string& userId, int size) {
    std::string base = host;
    while (!base.empty() && base.back() == '/') base.pop_back();
    std::string n = std::to_string(size);
    return base + "/" + escapeSegment(userId) + "/picture?type=square&height=" + n + "&width=" + n;
}

// The reference is good only while the slot, or another owner, holds that object, so don't keep it
// across setInstance() or resetForTests(). After a null or a reset, the next call makes a new
// desktop extension.
FacebookExtension& FacebookExtension::instance() {
    if (!slot()) slot() = std::make_shared<DesktopFacebookExtension>();
    return *slot();
}

void FacebookExtension::setInstance(std::shared_ptr<FacebookExtension> extension) { slot() = std::move(extension); }

void FacebookExtension::resetForTests() { slot().reset(); }

std::string FacebookExtension::pictureUrl(const std::string& userId, int size) const {
    // The namespace qualifier is needed because the member of the same name hides the free
    // function.
    return facebook::pictureUrl(_pictureHost, userId, size);
}

void DesktopFacebookExtension::init(const std::string&) { notAvailable("init"); }
void DesktopFacebookExtension::login(const std::vector<std::string>&) { notAvailable("login"); }
void DesktopFacebookExtension::logout() { notAvailable("logout"); }
void DesktopFacebookExtension::requestPermissions(const std::vector<std::string>&, bool) {
    notAvailable("permission request");
}
int DesktopFacebookExtension::requestProfile(const std::vector<std::string>&) {
    notAvailable("profile request");
    // 0 means no request was started, so no event will follow.
    return 0;
}
int DesktopFacebookExtension::graphRequest(const std::string& path, const std::string&, const Value&,
                                           const std::string&) {
    notAvailable("graph request " + path);
    return 0;
}
int DesktopFacebookExtension::showGameRequestDialog(const GameRequest&) {
    notAvailable("game request dialog");
    return 0;
}

}  // namespace platform::facebook
