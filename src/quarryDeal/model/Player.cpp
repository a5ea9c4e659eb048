/*
 * Holds the player's state in memory and moves parts of it to and from records: profile and
 * language through the "PLAYER" store, area gates as a list of values. Gate methods find entries
 * by area id and take the time from the countdown clock, in seconds. isAreaBlocked is more than a
 * query: it seeds an empty list, adds a missing gate and opens an expired one. The reading methods
 * add nothing, so an area without a gate gives them null, 0 or -1.
 */
#include "quarryDeal/model/Player.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/store/Store.h"
#include "quarryDeal/config/GameSettings.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/model/BoosterNames.h"
#include "quarryDeal/model/ICountdownClock.h"
#include "quarryDeal/model/LocalStoreLink.h"
#include "quarryDeal/model/MapData.h"
#include "quarryDeal/model/NotificationsData.h"
#include "quarryDeal/model/RecordFields.h"
#include "quarryDeal/model/RequestTimer.h"

namespace quarryDeal::model {

using config::GameSettings;
using config::GlobalConfig;

namespace {

// The holders that live for the whole run are made by the configuration on
// its first use and at every reset; this is where their classes come from.
const bool kStateHoldersRegistered = [] {
    GlobalConfig::setStateHolderMakers({
        [] { return std::make_shared<Player>(); },
        [] { return std::make_shared<NotificationsData>(); },
        [] { return std::make_shared<model::RequestTimer>(); },
    });
    // The value carries nothing; the constant exists so that its initialiser runs the
    // registration.
    return true;
}();

constexpr const char* SAVE_AREA_BLOCK_PROGRESS = "SaveAreaBlockProgress";

// Both NaN and 0 mean off. The end time is not compared with the clock here, so any other value
// counts as on until it is reset.
bool unlimitedLivesOn() {
    const double end = GlobalConfig::timeUnlimitedEnergy;
    return !std::isnan(end) && end != 0;
}

std::shared_ptr<platform::store::Store> playerStore() {
    auto& stores = platform::store::Stores::instance();
    // The shape check is set just before the store is opened here; for a store that is already
    // open the step is skipped.
    if (!stores.isOpen(Player::STORE_NAME)) {
        using platform::store::FieldKind;
        stores.setShapeCheck(Player::STORE_NAME, platform::store::fieldKinds({{"fbId", FieldKind::Text},
                                                                              {"name", FieldKind::Text},
                                                                              {"gender", FieldKind::Text},
                                                                              {"sL", FieldKind::Text}}));
    }
    return stores.open(Player::STORE_NAME);
}

}  // namespace

Player::Player(std::string fbId, std::string name) : _fbId(std::move(fbId)), _name(std::move(name)) {}

// The order of the steps matters: the "local" floor of 5 comes before the cut, so a maximum of 3
// still gives 3 there. Elsewhere -2 becomes 0, unless unlimited lives raise it to the maximum.
void Player::setLives(std::int64_t value) {
    if (value < 0) value = 0;
    if (GlobalConfig::ENVIRONMENT == "local" && value < 5) value = 5;
    const std::int64_t most = GameSettings::ENERGY_MAX;
    if (unlimitedLivesOn() || value > most) value = most;
    // A maximum below 0 (a settings list without it) still leaves no debt of lives.
    _lives = static_cast<std::int32_t>(std::max<std::int64_t>(value, 0));
}

// ---- Boosters ----

void Player::addBooster(const std::string& name) {
    // The name's index is used as the position in _boosters, so setBoosters has to be given the
    // list in slot order. A null entry is skipped too.
    const int slot = BoosterNames::indexOf(name);
    if (slot < 0 || static_cast<std::size_t>(slot) >= _boosters.size() || !_boosters[slot]) return;
    _boosters[slot]->addBooster();
}

// Compares each booster's own type text, so unlike addBooster it does not depend on the slot
// order. The first match wins.
BoosterPtr Player::getBooster(const std::string& name) const {
    for (const auto& b : _boosters)
        if (b && b->boosterIngameType() == name) return b;
    return nullptr;
}

BoosterPtr Player::getBoosterByDbId(const std::string& dbId) const {
    for (const auto& b : _boosters)
        if (b && b->dbID() == dbId) return b;
    return nullptr;
}

// ---- Profile and language ----

void Player::parse(const platform::Value& profile) {
    // Once the value is a record, a key it lacks clears its field, because readText falls back to
    // an empty text. The id is called "id" here but "fbId" in the store.
    if (!profile.isObject()) return;
    _fbId = records::readText(profile, "id");
    _name = records::readText(profile, "name");
    _gender = records::readText(profile, "gender");
}

void Player::saveProfile() const {
    auto store = playerStore();
    if (!store) return;
    store->set("fbId", _fbId);
    store->set("name", _name);
    store->set("gender", _gender);
    store->set("sL", _languageID);
    store->flush();
}

void Player::loadProfile() {
    auto store = playerStore();
    if (!store) return;
    const platform::Value& data = store->data();
    _fbId = records::readText(data, "fbId");
    _name = records::readText(data, "name");
    _gender = records::readText(data, "gender");
    // Without a stored language this replaces the "en_EN" default with an empty text; only
    // loadMobileLang falls back to the device.
    _languageID = records::readText(data, "sL");
}

std::string Player::loadMobileLang() const {
    return loadMobileLang(platform::app::Application::instance().device().language);
}

// Asks the store, not _languageID, so a language given to setLanguageID counts here only after
// saveProfile. Without a stored one, "de" is doubled into "de_DE".
std::string Player::loadMobileLang(const std::string& deviceLanguage) const {
    auto store = playerStore();
    if (store) {
        const std::string stored = records::readText(store->data(), "sL");
        if (!stored.empty()) return stored;
    }
    std::string lower = deviceLanguage, upper = deviceLanguage;
    // The unsigned char parameter keeps bytes above 127 from reaching tolower as negative values,
    // which is undefined behaviour.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    return lower + "_" + upper;
}

// ---- Area gates ----

AreaGateProgress* Player::findGate(const std::string& areaID) {
    // The result points into the vector: adding a gate or replacing the list can leave it
    // dangling, so it must not be kept across such calls.
    for (auto& gate : _areaUnblockingProgress)
        if (gate.areaID == areaID) return &gate;
    return nullptr;
}

const AreaGateProgress* Player::findGate(const std::string& areaID) const {
    // Casting const away is sound because the other overload only searches and changes nothing.
    return const_cast<Player*>(this)->findGate(areaID);
}

void Player::setAreaUnblockingProgress(const platform::Value& list) {
    // The old gates go first, so a value that is not a list leaves no gates at all; entries that
    // are not records are dropped.
    _areaUnblockingProgress.clear();
    if (auto items = list.arrayPtr())
        for (const auto& record : *items)
            if (record.isObject()) _areaUnblockingProgress.push_back(AreaGateProgress::fromValue(record));
}

bool Player::isAreaBlocked(const std::string& areaID) {
    // Done before the "area1" exit, so even a query for that area fills an empty list.
    if (_areaUnblockingProgress.empty()) _areaUnblockingProgress.push_back(AreaGateProgress::defaultEntry());
    if (areaID == "area1") return false;
    if (AreaGateProgress* gate = findGate(areaID)) {
        if (gate->isOpen()) return false;
        // The comparison is strict: with a gate made at 1000 and a delay of 600, the area is still
        // blocked at 1600 and opens just after. A closed gate without a time does not expire.
        // Opening here leaves the map's furthest area alone, unlike unblockAreaByID.
        if (gate->timeCreated &&
            *gate->timeCreated + GameSettings::AREA_UNLOCK_DELAY < countdownClock().currentTime()) {
            gate->locked = AreaGateProgress::OPEN;
            return false;
        }
        return true;
    }
    addBlockedAreaToList(areaID);
    return true;
}

void Player::addBlockedAreaToList(const std::string& areaID) {
    if (findGate(areaID)) return;
    AreaGateProgress gate;
    gate.areaID = areaID;
    gate.userID = _uid;
    gate.locked = AreaGateProgress::LOCKED;
    gate.timeCreated = countdownClock().currentTime();
    _areaUnblockingProgress.push_back(std::move(gate));
    // Runs after the push, so that the list kept offline already holds the new gate.
    if (!LocalStoreLink::isOnline()) LocalStoreLink::getData(SAVE_AREA_BLOCK_PROGRESS);
}

std::int32_t Player::getTimeToUnblockArea(const std::string& areaID) const {
    const AreaGateProgress* gate = findGate(areaID);
    if (!gate || !gate->timeCreated) return 0;
    const double left = *gate->timeCreated + GameSettings::AREA_UNLOCK_DELAY - countdownClock().currentTime();
    // Rejecting non-finite values and capping below keep the cast to 32 bits defined. A gate made
    // at 1000 with a delay of 600 has 99.6 seconds left at 1500.4, which gives 99.
    if (!std::isfinite(left) || left <= 0) return 0;
    return static_cast<std::int32_t>(std::min(std::trunc(left), 2147483647.0));
}

void Player::unblockAreaByID(const std::string& areaID) {
    bool opened = false;
    for (auto& gate : _areaUnblockingProgress)
        if (gate.areaID == areaID && !gate.isOpen()) {
            gate.locked = AreaGateProgress::OPEN;
            opened = true;
        }
    // Without this exit, a repeated call for an area that is already open could move the furthest
    // area back to it.
    if (!opened) return;
    // The furthest area follows the area that opened, found by its id; an
    // id the map does not hold (the one past the last area) leaves it.
    const auto& map = GlobalConfig::mapData;
    const std::int32_t index = map ? map->getCountryIndex(areaID) : -1;
    if (index >= 0) map->setMaxPlayerCountry(index);
}

void Player::informTimerManagerOfAreaCountdown(const std::string& areaID) const {
    const AreaGateProgress* gate = findGate(areaID);
    // A missing gate or time counts as 0, so the countdown's end is then the delay alone. Gate
    // times are in seconds and the end is passed in milliseconds, hence the factor 1000.
    const double created = gate && gate->timeCreated ? *gate->timeCreated : 0;
    countdownClock().registerCountdown(ICountdownClock::AREA_GATE_COUNTDOWN,
                                       (created + GameSettings::AREA_UNLOCK_DELAY) * 1000, 0, false, 5, true);
}

void Player::cancelTimerListener() const {
    countdownClock().unregisterCountdown(ICountdownClock::AREA_GATE_COUNTDOWN);
}

const AreaGateProgress* Player::getAreaProgressByID(const std::string& areaID) const { return findGate(areaID); }

void Player::updateAreaBlockProgress(const AreaGateProgress& entry) {
    // Runs through the whole list rather than using findGate, so duplicate entries of one area are
    // all replaced.
    for (auto& gate : _areaUnblockingProgress)
        if (gate.areaID == entry.areaID) gate = entry;
}

void Player::updateAreaBlockProgress(const platform::Value& record) {
    if (!record.isObject()) return;
    updateAreaBlockProgress(AreaGateProgress::fromValue(record));
}

double Player::getAreaBlockingTimestamp(const std::string& areaID) const {
    const AreaGateProgress* gate = findGate(areaID);
    if (!gate) return -1;
    // A gate without a time also gives -1, so the result alone does not tell whether a gate
    // exists.
    return gate->timeCreated.value_or(-1);
}

// Goes by list position, not by area number: open gates in the order "area1", "area4", "area2"
// give "area2".
std::string Player::getLastUnblockedCountry() const {
    for (auto it = _areaUnblockingProgress.rbegin(); it != _areaUnblockingProgress.rend(); ++it)
        if (it->isOpen()) return it->areaID;
    return "area1";
}

std::int32_t Player::getLastUnblockedCountryIDNum() const {
    const bool anyOpen = std::any_of(_areaUnblockingProgress.begin(), _areaUnblockingProgress.end(),
                                     [](const AreaGateProgress& g) { return g.isOpen(); });
    if (!anyOpen) return 0;
    std::int32_t index = areaIndexOf(getLastUnblockedCountry());
    // The gate past the last area stands for the last area.
    const auto& map = GlobalConfig::mapData;
    // With three areas on the map and "area4" as the last open gate, areaIndexOf takes 3 from the
    // id and the cut makes it 2.
    if (map && !map->countries().empty())
        index = std::min<std::int32_t>(index, static_cast<std::int32_t>(map->countries().size()) - 1);
    // An id that areaIndexOf cannot resolve gives -1, which becomes the first area here.
    return std::max<std::int32_t>(index, 0);
}

platform::Value Player::getAreaBlockingProgressData() const {
    platform::Value list = platform::Value::array();
    for (const auto& gate : _areaUnblockingProgress) list.push(gate.toValue());
    return list;
}

void Player::setAreaBlockingProgressData(const platform::Value& list) {
    // This is where the two list setters differ: a value that is not a list gives the default gate
    // here, but an empty list in setAreaUnblockingProgress.
    if (!list.isArray()) {
        _areaUnblockingProgress = {AreaGateProgress::defaultEntry()};
        return;
    }
    setAreaUnblockingProgress(list);
}

std::int32_t Player::areaIndexOf(const std::string& areaID) {
    const auto& map = GlobalConfig::mapData;
    if (map) {
        const std::int32_t index = map->getCountryIndex(areaID);
        if (index >= 0) return index;
    }
    constexpr std::string_view prefix = "area";
    if (areaID.rfind(prefix, 0) != 0) return -1;
    const std::int64_t n = platform::Value(areaID.substr(prefix.size())).asInt(0);
    // "area12" gives 11 and "area0" gives -1. The upper bound keeps the number well inside 32
    // bits.
    return n >= 1 && n <= 1000000 ? static_cast<std::int32_t>(n - 1) : -1;
}

}  // namespace quarryDeal::model
