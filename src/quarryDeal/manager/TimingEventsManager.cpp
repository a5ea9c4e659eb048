/*
 * Runs named countdowns against server time and announces their progress and completion on the
 * game event bus. initServerTime sets the clock offset and starts the ticker, which calls tick
 * every TICK_SECONDS; registerEvent and unregisterEvent change the list it walks. The `removed`
 * flag links the two sides, since a tick works on a copy of the list. The last part offers the
 * same manager to the models as ICountdownClock.
 */
#include "quarryDeal/manager/TimingEventsManager.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Value.h"
#include "quarryDeal/config/ConsoleChannelNames.h"
#include "quarryDeal/event/GameEventDispatcher.h"
#include "quarryDeal/manager/JugglerManager.h"

namespace quarryDeal::manager {

namespace {

// Device time minus server time. It is not a number until initServerTime runs, and so are the
// times computed from it until then.
double& offsetMs() {
    static double offset = NAN;
    return offset;
}

// Fifteen digits keep a millisecond timestamp readable: with the default six, 1700000000000 would
// print as 1.7e+12.
std::string numberText(double v) {
    std::ostringstream out;
    out.precision(15);
    out << v;
    return out.str();
}

platform::Value progressData(double now, const TimingItem& item) {
    return platform::Value::object(
        {{"currentProgress", now}, {"targetProgress", item.finishAt}, {"total", item.totalTime}});
}

}  // namespace

TimingEventsManager& TimingEventsManager::instance() {
    static TimingEventsManager manager;
    return manager;
}

void TimingEventsManager::resetForTests() {
    TimingEventsManager& m = instance();
    // Flagged as well as cleared, because a tick under way holds its own copy of the list and
    // checks the flag.
    for (auto& item : m._items) item->removed = true;
    m._items.clear();
    if (m._ticker) m._ticker->cancel();
    if (auto clock = m._tickerClock.lock(); clock && m._ticker) clock->remove(m._ticker.get());
    m._ticker.reset();
    m._tickerClock.reset();
    m._lifetime.reset();
    offsetMs() = NAN;
}

double TimingEventsManager::serverOffset() { return offsetMs(); }

double TimingEventsManager::getCurrentTimeMillis() {
    return static_cast<double>(platform::Time::deviceNowMs()) - offsetMs();
}

double TimingEventsManager::getCurrentTime() { return getCurrentTimeMillis() / 1000.0; }

void TimingEventsManager::initServerTime(double referenceMs) {
    // With the device at 1000500 and a reference of 1000000 the offset is 500, so at device time
    // 1002500 the current time is 1002000. A later call corrects the offset and leaves the running
    // ticker as it is.
    offsetMs() = static_cast<double>(platform::Time::deviceNowMs()) - referenceMs;
    if (_ticker) return;
    auto root = JugglerManager::instance().root();
    if (!root) {
        platform::Log::warn(config::ConsoleChannelNames::REFILL,
                            "no root clock yet; the countdowns start ticking at the next initServerTime");
        return;
    }
    _tickerClock = root;
    _ticker = root->repeatCall([this] { tick(); }, TICK_SECONDS, 0, _lifetime);
}

double TimingEventsManager::registerEvent(const std::string& name, double finishAt, double repetition,
                                          bool repeatable, std::uint32_t /*maximum*/, bool fromNow) {
    platform::Log::debug(config::ConsoleChannelNames::REFILL, "registerEvent " + name + " " + numberText(finishAt));
    // A name that is already running keeps its countdown: the new arguments are ignored and the
    // finish in force is returned.
    for (const auto& running : _items)
        if (running->eventName == name) return running->finishAt;

    // A period below 0 would walk the finish backwards, and one that is not
    // a number would never be reached: both count as 0.
    if (!(repetition > 0) || !std::isfinite(repetition)) repetition = 0;
    const double now = getCurrentTimeMillis();
    // With now 10000 and a repetition of 3000, a finish of 9000 is past and becomes 13000, while
    // 12000 stays unless fromNow is set. The negated comparison also catches a finish that is not
    // a number.
    if (fromNow || !(finishAt > now)) finishAt = now + repetition;

    auto item = std::make_shared<TimingItem>();
    item->eventName = name;
    item->finishAt = finishAt;
    item->repetition = repetition;
    item->repeatable = repeatable;
    item->previousTime = now;
    _items.push_back(item);
    return finishAt;
}

void TimingEventsManager::unregisterEvent(const std::string& name) {
    // The flag is set before erasing because tick may still hold the item in its copy and would go
    // on serving it.
    for (auto& item : _items)
        if (item->eventName == name) item->removed = true;
    std::erase_if(_items, [](const std::shared_ptr<TimingItem>& i) { return i->removed; });
}

bool TimingEventsManager::isRegistered(const std::string& name) const { return item(name) != nullptr; }

std::shared_ptr<const TimingItem> TimingEventsManager::item(const std::string& name) const {
    for (const auto& running : _items)
        if (running->eventName == name) return running;
    return nullptr;
}

void TimingEventsManager::tick() {
    auto& bus = event::GameEventDispatcher::instance();
    // Read once, so the countdowns of one tick are measured against the same moment.
    const double now = getCurrentTimeMillis();
    // Listeners may register and unregister countdowns meanwhile: countdowns
    // registered during this tick wait for the next one, and unregistered
    // ones are not served again. At most one completion per countdown and
    // tick, so a countdown far behind the clock catches up over several ticks.
    const auto running = _items;
    for (const auto& item : running) {
        if (item->removed) continue;
        item->totalTime += now - item->previousTime;
        item->previousTime = now;
        bus.dispatchEventWith(item->eventName + UPDATE_SUFFIX, false, progressData(now, *item));
        // Checked again, as a listener of the update event may have just unregistered this
        // countdown.
        if (item->removed) continue;
        if (item->finishAt > 0 && now >= item->finishAt) {
            // Built before reset() changes the item, so the completion event carries the values
            // the countdown ended with.
            platform::Value data = progressData(now, *item);
            item->reset();
            bus.dispatchEventWith(item->eventName + COMPLETE_SUFFIX, false, data);
        }
    }
}

}  // namespace quarryDeal::manager

namespace quarryDeal::model {

namespace {

// The models' view of the timing events manager.
class ManagerCountdownClock final : public ICountdownClock {
public:
    // In seconds, whereas registerCountdown takes its finish and repetition in milliseconds.
    double currentTime() const override { return manager::TimingEventsManager::getCurrentTime(); }
    void registerCountdown(const std::string& name, double finishAtMs, double repetitionMs, bool repeatable,
                           std::uint32_t maximum, bool fromNow) override {
        manager::TimingEventsManager::instance().registerEvent(name, finishAtMs, repetitionMs, repeatable, maximum,
                                                               fromNow);
    }
    void unregisterCountdown(const std::string& name) override {
        manager::TimingEventsManager::instance().unregisterEvent(name);
    }
};

}  // namespace

ICountdownClock& countdownClock() {
    static ManagerCountdownClock clock;
    return clock;
}

}  // namespace quarryDeal::model
