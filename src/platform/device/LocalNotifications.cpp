/*
 * Holds the pending notifications in memory and mirrors them to a persistent store. The
 * constructor loads the store and discards entries that are already due; after that, changes to
 * the list are followed by save(), which rewrites the whole list. update() takes out the entries
 * whose time has come and select() a chosen one, and both raise an event through deliver().
 */
#include "platform/device/LocalNotifications.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/store/Store.h"

namespace platform::device {

namespace {
const char* CHANNEL = "notifications";

Value toValue(const LocalNotification& n) {
    return Value::object({{"id", n.id}, {"fireAt", n.fireAtMs}, {"title", n.title}, {"message", n.message}});
}

std::string describe(const LocalNotification& n) {
    return "#" + std::to_string(n.id) + " at " + std::to_string(n.fireAtMs) + " \"" + n.title + "\": \"" +
           n.message + "\"";
}
}  // namespace

LocalNotifications::LocalNotifications() { load(); }

void LocalNotifications::load() {
    auto store = store::Stores::instance().open(STORE_NAME);
    // Without a store the list starts empty and unregistered. save() likewise does nothing then,
    // so notifications last for this run only.
    if (!store) return;
    _registered = store->get("registered").asBool();
    const Value& list = store->get("scheduled");
    std::int64_t now = Time::deviceNowMs();
    bool dropped = false;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Value& item = list.at(i);
        if (!item.get("id").isNumber() || !item.get("fireAt").isNumber()) {
            Log::warn(CHANNEL, "unreadable scheduled notification skipped");
            dropped = true;
            continue;
        }
        LocalNotification n{static_cast<int>(item.get("id").asInt()), item.get("fireAt").asInt(),
                            item.get("title").asString(), item.get("message").asString()};
        // An entry due exactly now counts as past, the same test as in update(), but here it is
        // only logged and no event is raised.
        if (n.fireAtMs <= now) {
            Log::info(CHANNEL, "shown while the game was not running: " + describe(n));
            dropped = true;
            continue;
        }
        _scheduled.push_back(n);
    }
    // Written back only after a drop, so that the next start does not meet and log the same
    // entries again.
    if (dropped) save();
}

void LocalNotifications::save() {
    auto store = store::Stores::instance().open(STORE_NAME);
    if (!store) return;
    Value list = Value::array();
    for (const auto& n : scheduled()) list.push(toValue(n));
    store->data()["registered"] = _registered;
    store->data()["scheduled"] = list;
    store->flush();
}

void LocalNotifications::registerForNotifications() {
    if (_registered) return;
    _registered = true;
    Log::info(CHANNEL, "registered for local notifications");
    save();
}

void LocalNotifications::schedule(int id, std::int64_t fireAtMs, const std::string& title,
                                  const std::string& message) {
    // Erasing first keeps ids unique among entries added here. A fire time in the past is accepted
    // and comes due at the next update().
    std::erase_if(_scheduled, [&](const auto& n) { return n.id == id; });
    LocalNotification n{id, fireAtMs, title, message};
    _scheduled.push_back(n);
    Log::info(CHANNEL, "scheduled " + describe(n));
    save();
}

void LocalNotifications::scheduleAfter(int id, std::int64_t delayMs, const std::string& title,
                                       const std::string& message) {
    // A negative delay counts as 0: -500 gives a fire time of now, which is due at once.
    schedule(id, Time::deviceNowMs() + std::max<std::int64_t>(delayMs, 0), title, message);
}

bool LocalNotifications::cancel(int id) {
    if (std::erase_if(_scheduled, [&](const auto& n) { return n.id == id; }) == 0) return false;
    Log::info(CHANNEL, "cancelled #" + std::to_string(id));
    save();
    return true;
}

void LocalNotifications::cancelAll() {
    _scheduled.clear();
    Log::info(CHANNEL, "cancelled every notification");
    save();
}

std::vector<LocalNotification> LocalNotifications::scheduled() const {
    auto list = _scheduled;
    // Entries with equal fire times keep their order in the list, so two set for 5000 are
    // delivered in the order they were added.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.fireAtMs < b.fireAtMs; });
    return list;
}

std::optional<LocalNotification> LocalNotifications::find(int id) const {
    for (const auto& n : _scheduled)
        if (n.id == id) return n;
    return std::nullopt;
}

void LocalNotifications::update() {
    std::int64_t now = Time::deviceNowMs();
    std::vector<LocalNotification> due;
    for (const auto& n : scheduled())
        if (n.fireAtMs <= now) due.push_back(n);
    if (due.empty()) return;
    // Entries are removed and saved before any event is raised, so a listener may schedule or
    // cancel without disturbing the delivery loop, which runs over copies. Reusing the same now
    // erases exactly the entries copied into due.
    std::erase_if(_scheduled, [&](const auto& n) { return n.fireAtMs <= now; });
    save();
    for (const auto& n : due) deliver(n, NOTIFICATION_RECEIVED);
}

bool LocalNotifications::select(int id) {
    // find() returns a copy, which stays valid after the erase below. The fire time is not
    // checked, so an entry can be selected before it is due.
    auto n = find(id);
    if (!n) return false;
    std::erase_if(_scheduled, [&](const auto& s) { return s.id == id; });
    save();
    deliver(*n, NOTIFICATION_SELECTED);
    return true;
}

void LocalNotifications::deliver(const LocalNotification& n, const char* event) {
    Log::info(CHANNEL, std::string(event) + " " + describe(n));
    dispatchEventWith(event, false, Value::object({{"id", n.id}, {"title", n.title}, {"message", n.message}}));
}

}  // namespace platform::device
