/*
 * Keeps the player's progress in two local stores, one for the game's progress and one for
 * purchases, silver differences and kept results, and answers the game's requests from them.
 * getData() picks the work by request name, changes the record in memory, writes it and then
 * dispatches the answer as an event. Init lays the seed over the record first. Most savers take
 * lives and coins from the live player. A held silver change goes to disk together with the next
 * stored coins. Level results can be kept until the server has them and are laid over the areas it
 * sends.
 */
#include "quarryDeal/manager/OfflineProgressManager.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/store/Store.h"
#include "quarryDeal/config/ConsoleChannelNames.h"
#include "quarryDeal/config/GameSettings.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/config/ParseHelper.h"
#include "quarryDeal/config/RequestNames.h"
#include "quarryDeal/event/GameEventDispatcher.h"
#include "quarryDeal/manager/FacebookManager.h"
#include "quarryDeal/manager/OfflineEconomy.h"
#include "quarryDeal/manager/RemoteManager.h"
#include "quarryDeal/model/LevelData.h"
#include "quarryDeal/model/LocalStoreLink.h"
#include "quarryDeal/model/MapData.h"
#include "quarryDeal/model/Player.h"
#include "quarryDeal/model/RecordFields.h"

namespace quarryDeal::manager {

using config::GameSettings;
using Req = config::RequestNames;
using config::GlobalConfig;
using economy::readWhole;
using economy::wholeNumber;
using model::records::readInt;
using model::records::readText;
using platform::Log;
using platform::Value;

namespace {

const char* const LOG = config::ConsoleChannelNames::REMOTE_CHANNEL;
// In "purchasedItems" while a save of the coins with a held silver change is
// under way: {sC: the coins it goes with, sc: the record's value before}.
const char* const HELD_NOTE = "x_sc_held";


// The shared pointer sits in a function so that it exists from its first use on and can be emptied
// for tests.
std::shared_ptr<OfflineProgressManager>& holder() {
    static std::shared_ptr<OfflineProgressManager> instance;
    return instance;
}

std::function<bool()>& facebookLoginCheck() {
    static std::function<bool()> check;
    return check;
}

// A check that was set replaces the answer of FacebookManager. The savers ask here because silver
// differences and bought gold are recorded only for a player who is not logged in.
bool loggedInToFacebook() {
    if (facebookLoginCheck()) return facebookLoginCheck()();
    return FacebookManager::getInstance().isFBAutenticated();
}

model::Player* player() { return GlobalConfig::player.get(); }

// The record keeps its times in seconds, while the player's refill time and the end of unlimited
// lives are in milliseconds.
std::int64_t nowSeconds() { return platform::Time::deviceNowMs() / 1000; }

// A successful answer has "ex" 0 and its data in "res"; a failed Init sends "ex" alone.
Value reply(Value res) { return Value::object({{"res", std::move(res)}, {"ex", 0}}); }

std::string seedPath() {
    const char* relative = GlobalConfig::ENVIRONMENT == "local" ? OfflineProgressManager::SEED_FILE_DEV
                                                                : OfflineProgressManager::SEED_FILE;
    return platform::app::Application::instance().appPath(relative);
}

// Reads and parses the seed; on failure says why in `error`.
bool readSeed(Value& seed, std::string& error) {
    const std::string path = seedPath();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        error = "cannot read " + path;
        return false;
    }
    bool ok = false;
    seed = Value::parse(text.str(), &ok);
    if (!ok) {
        error = path + " is not valid JSON";
        return false;
    }
    // Valid JSON may also be a list or a plain number, which has no sections to take over.
    if (!seed.isObject()) {
        error = path + " does not hold a record";
        return false;
    }
    return true;
}

// Lays a finished level's result over the level's stored record: the better
// points, the stars merged, one more finish when it brought a star. Whether
// the points are a new best; `progress` takes the level's x_progress
// afterwards (null when the store does not hold the level).
bool recordResult(Value& gp, const std::string& area, const std::string& level, const Value& stars,
                  std::int64_t points, Value& progress) {
    // A result without a star list counts as three stars not won.
    Value result = Value::object({{"pT", points}, {"sT", stars.isArray() ? stars.clone() : Value::array({0, 0, 0})}});
    const unsigned won = config::ParseHelper::countBoolean(result.get("sT"));
    Value levelRecord = gp.get("x_countries").get(area).get(level);
    progress = Value();
    // Returns true although nothing was stored, so callers must test `progress` to learn whether
    // the result was kept.
    if (!levelRecord.isObject()) return true;
    Value held = levelRecord.get("x_progress");
    if (!held.isObject()) {
        result.set("ctr", won > 0 ? 1 : 0);
        levelRecord.set("x_progress", result);
        progress = result;
        return true;
    }
    // Equal points are no new best. With 1200 points and 2 finishes held, a result of 900 points
    // with a star keeps 1200, raises the finishes to 3 and returns false.
    const bool best = model::records::readNumber(held, "pT") < model::records::readNumber(result, "pT");
    if (best) held.set("pT", result.get("pT"));
    held.set("sT", model::LevelData::mergeStars(held.get("sT"), result.get("sT")));
    held.set("ctr", readWhole(held, "ctr") + (won > 0 ? 1 : 0));
    // Shares its data with the record; whoever wants to keep this state has to clone it.
    progress = held;
    return best;
}

// Lays a kept result over the areas record `areas` without counting it
// again: the better points, the stars merged, the larger finish count.
void overlayKept(Value& areas, const Value& kept) {
    // Can be repeated without harm to the counts, since it takes maxima: finishes of 4 held and 3
    // kept give 4, not 7. A kept result whose area or level is not in `areas` is passed over.
    Value level = areas.get(readText(kept, "country_id")).get(readText(kept, "level_id"));
    const Value& mine = kept.get("x_progress");
    if (!level.isObject() || !mine.isObject()) return;
    Value held = level.get("x_progress");
    if (!held.isObject()) {
        // Cloned so that later finishes of the level do not change the kept entry.
        level.set("x_progress", mine.clone());
        return;
    }
    held.set("pT", std::max(readWhole(held, "pT"), readWhole(mine, "pT")));
    held.set("sT", model::LevelData::mergeStars(held.get("sT"), mine.get("sT")));
    held.set("ctr", std::max(readWhole(held, "ctr"), readWhole(mine, "ctr")));
}

}  // namespace

// ------------------------------------------------------------------------- Impl

class OfflineProgressManager::Impl {
public:
    // Null when the store could not be opened. gp() and pi() then hand out the records in memory,
    // and the write methods do nothing on disk.
    std::shared_ptr<platform::store::Store> progress;
    std::shared_ptr<platform::store::Store> purchases;
    // Stand-ins when a store could not be opened: the state then lives in
    // memory only.
    Value memoryProgress = Value::object();
    Value memoryPurchases = Value::object();

    // Silver changes that wait for the next store of the coins, and the
    // difference record's value before it took some (set while the next
    // write must carry it).
    std::int64_t heldSc = 0;
    // While this is set, the next writeProgress() takes the longer path with the note;
    // takeHeldSc() sets it and writeProgress() clears it.
    std::optional<std::int64_t> scBeforeHeld;

    Value& gp() { return progress ? progress->data() : memoryProgress; }
    Value& pi() { return purchases ? purchases->data() : memoryPurchases; }
    void writeProgress() {
        // Without a taken silver change only one file is concerned and a single flush is enough.
        if (!scBeforeHeld) {
            if (progress) progress->flush();
            return;
        }
        // The stored coins and the difference record that takes the held
        // change are two files: the record is written first with a note of
        // the coins it goes with and of its value before, then the coins,
        // then the record without the note. A start that finds the note
        // keeps the record only when the coins were written too.
        pi().set(HELD_NOTE, Value::object({{"sC", gp().get("sC").clone()}, {"sc", *scBeforeHeld}}));
        scBeforeHeld.reset();
        writePurchases();
        if (progress) progress->flush();
        pi().erase(HELD_NOTE);
        writePurchases();
    }
    void writePurchases() {
        if (purchases) purchases->flush();
    }
    // After a stop inside writeProgress: the record as it goes with the coins.
    void settleHeldNote() {
        // Example: coins 500 and difference 20, then a held change of -50. The note says {sC: 450,
        // sc: 20} and the record already says -30. If the start finds coins of 500, the coins were
        // not written and the difference returns to 20; if it finds 450, -30 stays.
        const Value note = pi().get(HELD_NOTE);
        if (note.isNull()) return;
        if (!(gp().get("sC") == note.get("sC"))) {
            Log::warn(LOG, "the silver difference of an unfinished save is taken back");
            pi().set("sc", note.get("sc").clone());
        }
        // The note goes in both cases, or a later start would compare it with coins that have
        // changed since.
        pi().erase(HELD_NOTE);
        writePurchases();
    }
    // Moves the held silver change into the difference record (in memory).
    void takeHeldSc(bool loggedIn) {
        // Call it after the new coins are in the record and before writeProgress(), so that both
        // reach the disk in the same save. For a logged-in player the held change is dropped.
        if (heldSc == 0) return;
        if (!loggedIn) {
            // Only the first value is remembered: with a difference of 20 and takes of -5 and -3
            // before one write, the record says 12 and the value to return to is still 20.
            if (!scBeforeHeld) scBeforeHeld = readWhole(pi(), "sc");
            pi().set("sc", readWhole(pi(), "sc") + heldSc);
        }
        heldSc = 0;
    }
};

// ---------------------------------------------------------------- singleton

OfflineProgressManager::OfflineProgressManager() : _impl(std::make_unique<Impl>()) {
    auto& stores = platform::store::Stores::instance();
    // A store of another shape would be read as it is and then written over:
    // it is kept aside and its last good copy used. Only the sections that
    // hold the player's own progress are checked; the catalogue sections are
    // taken from the seed again at every start.
    using platform::store::FieldKind;
    // Set before the store is opened below, and skipped for a store that is open already.
    if (!stores.isOpen(GAME_PROGRESS))
        stores.setShapeCheck(GAME_PROGRESS, platform::store::fieldKinds({
                                                {"x_countries", FieldKind::Record, true},
                                                {"x_inventory", FieldKind::List},
                                                {"lBlocking", FieldKind::List},
                                                {"sC", FieldKind::Number},
                                                {"hC", FieldKind::Number},
                                                {"e", FieldKind::Number},
                                                {"tTNR", FieldKind::Number},
                                                {"uEU", FieldKind::Number},
                                                {"lL", FieldKind::Number},
                                                {"x_time", FieldKind::Number},
                                            }));
    if (!stores.isOpen(PURHASED_ITEMS))
        stores.setShapeCheck(PURHASED_ITEMS, platform::store::fieldKinds({{"items", FieldKind::List},
                                                                          {"hc", FieldKind::Number},
                                                                          {"sc", FieldKind::Number}}));
    _impl->progress = stores.open(GAME_PROGRESS);
    _impl->purchases = stores.open(PURHASED_ITEMS);
    if (!_impl->progress || !_impl->purchases)
        Log::error(LOG, "local progress store: a persistent store could not be opened; progress is kept in memory only");
    // Comes before the manager is handed out, so that no request sees or saves a silver difference
    // that does not go with the stored coins.
    _impl->settleHeldNote();

    // The operations hold a bare pointer to this manager, which is why resetForTests() resets the
    // link as well.
    model::LocalStoreLink::setOperations({
        [this](const std::string& name, const Value& params) { getData(name, "POST", params); },
        [this](std::int64_t delta) { saveOfflineSCDiff(delta); },
        [this](std::int64_t delta) { saveOfflineHCDiff(delta); },
    });
}

OfflineProgressManager::~OfflineProgressManager() = default;

OfflineProgressManager& OfflineProgressManager::getInstance() { return *sharedInstance(); }

std::shared_ptr<OfflineProgressManager> OfflineProgressManager::sharedInstance() {
    auto& h = holder();
    // The holder is filled only after the constructor has returned, so the constructor must not
    // ask for the instance: it would start building another one.
    if (!h) h.reset(new OfflineProgressManager());
    return h;
}

// References obtained from getInstance() must not be used after this.
void OfflineProgressManager::resetForTests() {
    holder().reset();
    facebookLoginCheck() = nullptr;
    model::LocalStoreLink::resetForTests();
}

void OfflineProgressManager::setFacebookLoginCheck(std::function<bool()> check) {
    // An empty function brings back the answer of FacebookManager.
    facebookLoginCheck() = std::move(check);
}

// Hands out the live record: a change made through it stays in memory until the next write.
Value& OfflineProgressManager::gameProgress() { return _impl->gp(); }
Value& OfflineProgressManager::purchasedItems() { return _impl->pi(); }

// ---------------------------------------------------------------- dispatch

void OfflineProgressManager::getData(const std::string& name, const std::string&, const Value& params, bool) {
    // The first matching name does the work and returns. The Init answer comes after this call has
    // returned, the other answers are dispatched during it. The requests that only save (finished
    // level, order, player, area blocks) dispatch nothing.
    Value& gp = _impl->gp();
    model::Player* p = player();

    if (name == Req::INIT) {
        // The seed is read on a later turn of the main loop.
        platform::app::Application::instance().callLater([this] { answerInit(); }, _lifetime);
        return;
    }
    if (name == Req::REFILL) {
        // The lives come from the player, not from the record, and the sum is held to the maximum:
        // 3 lives, a refill of 5 and a maximum of 5 would store 5. The delay is in minutes and
        // becomes seconds.
        const std::int64_t lives = p ? p->lives() : 0;
        const std::int64_t e = std::min<std::int64_t>(lives + GameSettings::ENERGY_REFILL_AMOUNT, GameSettings::ENERGY_MAX);
        const std::int64_t tTNR = nowSeconds() + static_cast<std::int64_t>(GameSettings::ENERGY_REFILL_DELAY) * 60;
        gp.set("tTNR", tTNR);
        gp.set("e", e);
        gp.set("uEU", storedUnlimitedEnd());
        _impl->writeProgress();
        dispatchEventWith(std::string(SAVE_PROGRESS_DONE) + REFILL_SUFFIX, false,
                          reply(Value::object({{"e", e}, {"tTNR", tTNR}})));
        return;
    }
    if (name == Req::LEVEL_START) {
        // Has to come before the write below, because it also takes the held silver change that
        // must go to disk with these coins.
        storeCoins();
        gp.set("e", std::max<std::int64_t>(p ? p->lives() : 0, 0));
        gp.set("tTNR", wholeNumber((p ? p->nextRefillAt() : 0) / 1000));
        gp.set("uEU", storedUnlimitedEnd());
        _impl->writeProgress();
        dispatchEventWith(SAVE_PROGRESS_DONE, false, reply(Value::object()));
        return;
    }
    if (name == Req::LEVEL_FINISHED) {
        levelFinished(params);
        return;
    }
    if (name == Req::SAVE_LEVEL_FINISHED) {
        storeCoins();
        gp.set("e", p ? p->lives() : 0);
        _impl->writeProgress();
        return;
    }
    if (name == Req::SAVE_ORDER) {
        storeCoins();
        _impl->writeProgress();
        if (!loggedInToFacebook()) {
            Value& pi = _impl->pi();
            // Added up, not replaced, so several orders are summed until removePurchasedHC(): 100
            // held and 50 ordered make 150.
            pi.set("hc", readWhole(pi, "hc") + readWhole(params, "hc"));
            _impl->writePurchases();
        }
        return;
    }
    if (name == Req::GET_COUNTRY_PROGRESS) {
        const std::string area = readText(params, "country_id");
        Value res = Value::object();
        // An area the store does not hold is answered without "levels". Otherwise the whole area
        // record is handed out, chests included.
        const Value& stored = gp.get("x_countries").get(area);
        if (stored.isObject()) res.set("levels", stored);
        dispatchEventWith(std::string(SAVE_PROGRESS_DONE) + "_" + area, false, reply(res));
        return;
    }
    if (name == Req::BUY) {
        buy(params, true);
        return;
    }
    if (name == Req::USE_BOOSTER) {
        useBooster(params, true);
        return;
    }
    if (name == Req::UNREGISTER) {
        deletePlayer();
        return;
    }
    if (name == Req::STOP_UNLIMITED_ENERGY) {
        // The end is read from GlobalConfig, so the caller must have changed it there before
        // sending this request.
        gp.set("uEU", storedUnlimitedEnd());
        _impl->writeProgress();
        dispatchEventWith(SAVE_PROGRESS_DONE, false, reply(Value::object()));
        return;
    }
    if (name == Req::SAVE_PLAYER) {
        // Here the values come from the request instead of the player, and a field it does not
        // carry keeps its stored value.
        for (const char* key : {"e", "sC", "hC", "lL"})
            if (params.has(key)) gp.set(key, params.get(key).clone());
        _impl->writeProgress();
        return;
    }
    if (name == Req::COLLECT_CHEST) {
        collectChest(params, true);
        return;
    }
    if (name == Req::LEADERBOARDS) {
        // The local board has a single row, the player's own stored points. The event is named
        // after level and area, so a listener has to register under "level:area".
        const std::string area = readText(params, "country_id");
        const std::string level = readText(params, "level_id");
        const Value& progress = gp.get("x_countries").get(area).get(level).get("x_progress");
        Value row = Value::object({{"pT", readInt(progress, "pT")}, {"player", true}});
        dispatchEventWith(level + ":" + area, false, reply(Value::array({row})));
        return;
    }
    if (name == Req::ORDER) {
        dispatchEventWith(SAVE_PROGRESS_DONE, false, reply(Value::object()));
        return;
    }
    if (name == Req::AFFECT_NOTIFICATIONS) {
        dispatchEventWith(SAVE_PROGRESS_DONE, false, reply(Value::object({{"x_accepted", 0}})));
        return;
    }
    if (name == Req::SAVE_AREA_BLOCK_PROGRESS) {
        gp.set("lBlocking", p ? p->getAreaBlockingProgressData() : Value::array());
        _impl->writeProgress();
        return;
    }
    // "Merge", "Ping", the notification and friend requests, "FBShare",
    // "GetAreaBlockProgress" and "SetLanguage" are the server's alone.
}

// Makes the same changes as getData() for these three requests but dispatches no answer. Other
// names do nothing.
void OfflineProgressManager::duplicateForOffline(const std::string& name, const Value& params) {
    if (name == Req::COLLECT_CHEST) collectChest(params, false);
    else if (name == Req::USE_BOOSTER) useBooster(params, false);
    else if (name == Req::BUY) buy(params, false);
}

// ---------------------------------------------------------------- Init

void OfflineProgressManager::answerInit() {
    Value seed;
    std::string error;
    if (!readSeed(seed, error)) {
        // The record is left as it was, since the seed is applied only after it was read in full.
        Log::error(LOG, "Error: the local configuration cannot be used (" + error + "); Init fails");
        dispatchEventWith(SAVE_PROGRESS_DONE, false, Value::object({{"ex", EX_SEED_UNUSABLE}}));
        return;
    }
    // Must run before the answer is built, so that the session sees new areas, refreshed chests
    // and the day's reward.
    applyConfig(seed);
    dispatchEventWith(SAVE_PROGRESS_DONE, false, reply(initData()));
}

Value OfflineProgressManager::getLocalInitData() {
    Value& gp = _impl->gp();
    if (!gp.has("x_is_new")) {
        // Never seeded on this device (a first start already logged in, or
        // after "Unregister"): seed now, or the session would take empty
        // sections.
        Value seed;
        std::string error;
        if (readSeed(seed, error)) applyConfig(seed);
        else Log::error(LOG, "Error: the local configuration cannot be used (" + error + "); local sections stay empty");
    }
    const std::int64_t now = nowSeconds();
    // Only in memory at this point; the next writeProgress() puts both on disk.
    gp.set("x_time", now);
    gp.set("lL", now);
    return initData();
}

Value OfflineProgressManager::initData() {
    Value& gp = _impl->gp();
    // The session takes uEU times 1000 as the end of unlimited lives in ms.
    // A negative end is stored unscaled (the marker -1 for unlimited lives
    // without end); handed out divided by 1000, it comes back unchanged.
    const Value& uEU = gp.get("uEU");
    // The usual case hands out the record itself, not a copy.
    if (!uEU.isNumber() || uEU.asNumber() >= 0) return gp;
    // A copy of the top level, so that the scaled value does not reach the store. A stored -1 goes
    // out as -0.001, and times 1000 it is -1 again.
    Value data = gp.shallowCopy();
    data.set("uEU", uEU.asNumber() / 1000.0);
    return data;
}

void OfflineProgressManager::postInit() {
    Value& gp = _impl->gp();
    // From here on a start merges the seed instead of copying it whole. The daily reward is
    // removed so that the next session does not receive it again.
    gp.set("x_is_new", false);
    gp.erase("x_daily_raffle");
    _impl->writeProgress();
}

void OfflineProgressManager::applyConfig(const Value& seed) {
    Value& gp = _impl->gp();
    // A first start that ended before postInit() still has the flag set to true, so it is seeded
    // anew.
    const bool isNew = !gp.has("x_is_new") || config::ParseHelper::parseBoolean(gp.get("x_is_new"));
    if (isNew) {
        for (const auto& key : seed.keys()) gp.set(key, seed.get(key).clone());
        // Set after the copy, so the seed's own values for these fields do not count.
        gp.set("tTNR", 0);
        gp.set("uEU", 0);
        gp.set("x_is_new", true);
    } else {
        // The catalogue sections are replaced as a whole. Coins, lives and inventory are not in
        // this list and stay the player's.
        for (const char* key : {"x_settings", "x_shop_items", "x_boosters", "x_events"})
            if (seed.has(key)) gp.set(key, seed.get(key).clone());
        economy::mergeSeedAreas(gp, seed.get("x_countries"));
        if (auto* p = player()) p->setAreaBlockingProgressData(gp.get("lBlocking"));
    }
    // Needs the areas in place, and relies on the merge having left "x_chests" alone so that the
    // held flags can still be read.
    economy::applyChests(gp, seed.get("x_chests"));
    // Comes after "x_boosters" was taken over, where a booster reward looks up its name, and
    // before lL is stamped below, because the reward compares the old lL with today.
    economy::applyDailyRaffleReward(gp, seed, platform::Time::deviceNowMs());
    // Stamped before the write, so that a start cut short before postInit
    // cannot grant the same day's reward twice.
    const std::int64_t now = nowSeconds();
    gp.set("x_time", now);
    gp.set("lL", now);
    _impl->writeProgress();
}

// ---------------------------------------------------------------- savers

double OfflineProgressManager::storedUnlimitedEnd() {
    // The end is kept in milliseconds in the session and in seconds in the store: 1700000000000
    // becomes 1700000000. A negative marker is stored as it is, and initData() undoes that on the
    // way out.
    const double end = GlobalConfig::timeUnlimitedEnergy;
    if (std::isnan(end)) return 0;
    return end < 0 ? end : end / 1000.0;
}

// Changes memory only; each caller follows it with writeProgress(). Without a player the coins are
// stored as 0.
void OfflineProgressManager::storeCoins() {
    Value& gp = _impl->gp();
    model::Player* p = player();
    gp.set("sC", p ? p->softCurrency() : 0);
    gp.set("hC", p ? p->hardCurrency() : 0);
    _impl->takeHeldSc(loggedInToFacebook());
}

void OfflineProgressManager::saveState(const Value& res, bool fromSync) {
    if (!res.isObject()) return;
    Value& gp = _impl->gp();
    if (res.has("hC")) {
        // Record and player take the gold before the event, so listeners read the new amount from
        // either. Silver in the answer is not taken over.
        const std::int64_t hC = readWhole(res, "hC");
        gp.set("hC", hC);
        if (auto* p = player()) p->setHardCurrency(hC);
        event::GameEventDispatcher::instance().dispatchEventWith(UPDATE_HARD_CURRENCY, false, Value(hC));
    }
    if (res.get("x_countries").isObject()) {
        // The stored areas are replaced as a whole. The copy lets the kept results be laid over
        // them without changing the caller's data.
        Value areas = res.get("x_countries").clone();
        // Results the server does not have yet stay the player's.
        if (auto kept = _impl->pi().get(KEPT_RESULTS).arrayPtr())
            for (const auto& entry : *kept) overlayKept(areas, entry);
        gp.set("x_countries", areas);
    }
    if (!fromSync)
        for (const char* key : {"x_boosters", "x_shop_items"})
            if (res.has(key)) gp.set(key, res.get(key).clone());
    // Reached for every record, even one that brought none of these sections.
    _impl->writeProgress();
}

void OfflineProgressManager::saveE() {
    Value& gp = _impl->gp();
    model::Player* p = player();
    gp.set("e", p ? p->lives() : 0);
    gp.set("tTNR", wholeNumber((p ? p->nextRefillAt() : 0) / 1000));
    gp.set("uEU", storedUnlimitedEnd());
    _impl->writeProgress();
}

void OfflineProgressManager::saveSc(std::int64_t value) {
    // The coins are set first, then the held change is taken, so the write at the end carries
    // both. The event is dispatched before that write, and the player object is not changed here.
    _impl->gp().set("sC", value);
    _impl->takeHeldSc(loggedInToFacebook());
    event::GameEventDispatcher::instance().dispatchEventWith(UPDATE_SOFT_CURRENCY, false, Value(value));
    _impl->writeProgress();
}

void OfflineProgressManager::saveAllCurrencies() {
    storeCoins();
    _impl->writeProgress();
}

void OfflineProgressManager::deletePlayer() {
    // Both records are emptied in place, so references to them stay valid. With x_is_new gone too,
    // the next Init seeds the store like a first start; the kept results and purchased items are
    // deleted as well.
    _impl->gp().objectPtr()->clear();
    _impl->pi().objectPtr()->clear();
    _impl->writeProgress();
    _impl->writePurchases();
}

// ---------------------------------------------------------------- economy

void OfflineProgressManager::buy(const Value& params, bool answer) {
    Value& gp = _impl->gp();
    model::Player* p = player();
    if (readText(params, "type") == PURCHASE_BOOSTER && p) {
        const std::string id = readText(params, "id");
        // Checked before the inventory is touched, so an unknown id leaves no empty entry behind.
        // A known one is credited by its pack size: 2 held and 3 per purchase make 5.
        if (auto booster = p->getBoosterByDbId(id)) {
            Value entry = economy::inventoryEntry(gp, id, true);
            entry.set("c", readWhole(entry, "c") + booster->amountToBuy());
        } else {
            Log::warn(LOG, "Buy: no booster with the id " + Value(id).toJsonText() + "; no count changed");
        }
    }
    gp.set("uEU", storedUnlimitedEnd());
    gp.set("e", p ? p->lives() : 0);
    storeCoins();
    // The first write has the booster together with the coins before the price.
    _impl->writeProgress();
    if (!answer) return;
    // With 500 coins and a price of 120, the write above stored 500, the listener lowers the
    // player to 380 during this call, and the comparison below then stores 380.
    dispatchEventWith(SAVE_PROGRESS_DONE, false, reply(Value::object()));
    // The buyer takes the price off inside the reply: keep the coins as they
    // are after that, so that a stop before the next save cannot give them back.
    if (p && (readWhole(gp, "sC") != p->softCurrency() || readWhole(gp, "hC") != p->hardCurrency()))
        saveAllCurrencies();
}

void OfflineProgressManager::useBooster(const Value& params, bool answer) {
    Value& gp = _impl->gp();
    // Looks up without creating: using a booster that has no entry changes no count, yet the
    // record is written and the request answered.
    Value entry = economy::inventoryEntry(gp, readText(params, "booster_id"), false);
    if (entry.isObject()) entry.set("c", std::max<std::int64_t>(readWhole(entry, "c") - 1, 0));
    _impl->writeProgress();
    if (answer) dispatchEventWith(SAVE_PROGRESS_DONE, false, reply(Value::object()));
}

void OfflineProgressManager::collectChest(const Value& params, bool answer) {
    Value& gp = _impl->gp();
    const std::string id = readText(params, "chest_id");
    // An empty id is not compared with the chests at all.
    Value chest = id.empty() ? Value() : economy::findChest(gp, id);
    if (!chest.isObject()) {
        Log::warn(LOG, "CollectChest: no chest with the id " + Value(id).toJsonText() + "; nothing changed");
        return;
    }
    // The chest is shared with the record, and the flag and the rewards go out in one write, so
    // the disk does not get one without the other.
    chest.set("x_collected", true);
    if (auto rewards = chest.get("r").arrayPtr())
        for (const auto& r : *rewards) economy::consumeReward(gp, r);
    _impl->writeProgress();
    if (answer) dispatchEventWith(SAVE_PROGRESS_DONE, false, reply(Value::object()));
}

void OfflineProgressManager::levelFinished(const Value& params) {
    Value& gp = _impl->gp();
    model::Player* p = player();
    const std::string area = readText(params, "country_id");
    const std::string level = readText(params, "level_id");
    const Value& stars = params.get("stars");
    const unsigned won = stars.isArray() ? config::ParseHelper::countBoolean(stars) : 0;
    Value progress;
    // For a level the store does not hold this is true as well; lives, coins and area blocks are
    // still saved and the request is still answered.
    const bool best = recordResult(gp, area, level, stars, readWhole(params, "points"), progress);
    if (!progress.isObject())
        Log::warn(LOG, "LevelFinished: the store holds no level " + Value(level).toJsonText() + " in " +
                           Value(area).toJsonText() + "; its result is not kept");

    std::string lastUnlocked = readText(gp, "lUL");
    // Only a win with a star can open the next area. Otherwise, or when the level is not the last
    // of its area, the value stored before is kept.
    if (won > 0) {
        const std::string next = economy::nextAreaAfterLastLevel(GlobalConfig::mapData.get(), area, level);
        if (!next.empty()) lastUnlocked = next;
    }
    if (!lastUnlocked.empty()) gp.set("lUL", lastUnlocked);
    gp.set("e", p ? p->lives() : 0);
    storeCoins();
    gp.set("lBlocking", p ? p->getAreaBlockingProgressData() : Value::array());
    // One write covers the result, the unlocked area, lives, coins and area blocks, and it comes
    // before the answer.
    _impl->writeProgress();

    Value res = Value::object();
    res.set("lUL", gp.get("lUL"));
    res.set("x_best_score", best);
    dispatchEventWith(LEVEL_FINISHED_EVENT, false, reply(res));
}

// ---------------------------------------------------------------- kept results

std::string OfflineProgressManager::keepLevelResult(const Value& params) {
    // Records the result like a finished level and also appends it to the kept list. The returned
    // id is what levelResultDelivered() needs to remove the entry; an empty one means that nothing
    // was kept.
    const Value& stars = params.get("stars");
    // A lost level changes nothing worth keeping.
    if (!stars.isArray() || config::ParseHelper::countBoolean(stars) == 0) return "";
    Value& gp = _impl->gp();
    const std::string area = readText(params, "country_id");
    const std::string level = readText(params, "level_id");
    Value progress;
    recordResult(gp, area, level, stars, readWhole(params, "points"), progress);
    if (!progress.isObject()) {
        Log::warn(LOG, "the store holds no level " + Value(level).toJsonText() + " in " + Value(area).toJsonText() +
                           "; the result is sent without being kept");
        return "";
    }
    // An id the request already carries is used again, so the entry can be found under the id the
    // caller knows.
    std::string id = params.get(RemoteManager::REQUEST_ID).asString();
    if (id.empty()) id = RemoteManager::newRequestId();
    Value report = params.clone();
    // The id stands beside the parameters in the entry and is not stored twice.
    report.erase(RemoteManager::REQUEST_ID);
    Value& pi = _impl->pi();
    // A new list is attached first and then fetched again, so the push below lands in the record.
    if (!pi.get(KEPT_RESULTS).isArray()) pi.set(KEPT_RESULTS, Value::array());
    Value kept = pi.get(KEPT_RESULTS);
    // The progress is a snapshot of this moment; without the clone, later finishes would change
    // the entry.
    kept.push(Value::object({{RemoteManager::REQUEST_ID, id},
                             {"country_id", area},
                             {"level_id", level},
                             {"params", report},
                             {"x_progress", progress.clone()}}));
    _impl->writeProgress();
    _impl->writePurchases();
    Log::info(LOG, "the result of " + area + " " + level + " is kept until the server has it");
    return id;
}

void OfflineProgressManager::levelResultDelivered(const std::string& requestId) {
    auto kept = _impl->pi().get(KEPT_RESULTS).arrayPtr();
    if (!kept || requestId.empty()) return;
    // The size tells whether an entry with this id was there; without one the file is not written
    // again.
    const auto before = kept->items.size();
    kept->items.erase(std::remove_if(kept->items.begin(), kept->items.end(),
                                     [&](const Value& e) { return readText(e, RemoteManager::REQUEST_ID) == requestId; }),
                      kept->items.end());
    if (kept->items.size() == before) return;
    _impl->writePurchases();
    Log::info(LOG, "the server has the kept result " + requestId);
}

// The existing list is shared with the store, so callers should only read it. The empty one is not
// attached to anything.
Value OfflineProgressManager::keptLevelResults() const {
    const Value& kept = _impl->pi().get(KEPT_RESULTS);
    return kept.isArray() ? kept : Value::array();
}

Value OfflineProgressManager::withKeptResults(const std::string& area, const Value& levels) const {
    // Wraps the levels under their area's name, because overlayKept() finds its target by area and
    // level; kept results of other areas find nothing here. The argument itself is not changed.
    Value areas = Value::object();
    areas.set(area, levels.isObject() ? levels.clone() : Value::object());
    if (auto kept = _impl->pi().get(KEPT_RESULTS).arrayPtr())
        for (const auto& entry : *kept) overlayKept(areas, entry);
    return areas.get(area);
}

bool OfflineProgressManager::hasKeptResults(const std::string& area) const {
    if (auto kept = _impl->pi().get(KEPT_RESULTS).arrayPtr())
        for (const auto& entry : *kept)
            if (readText(entry, "country_id") == area) return true;
    return false;
}

// ---------------------------------------------------------------- purchasedItems

void OfflineProgressManager::savePurchasedItem(const Value& params) {
    // The items form a queue: new ones go to the end and removePurchasedItem() takes the first.
    // Something other than a record is stored as an empty record, so it still takes a place.
    Value& pi = _impl->pi();
    if (!pi.get("items").isArray()) pi.set("items", Value::array());
    Value items = pi.get("items");
    items.push(params.isObject() ? params.clone() : Value::object());
    _impl->writePurchases();
}

Value OfflineProgressManager::getPurchasedItems() const {
    const Value& items = _impl->pi().get("items");
    return items.isArray() ? items : Value::array();
}

void OfflineProgressManager::removePurchasedItem() {
    auto items = _impl->pi().get("items").arrayPtr();
    if (!items || items->items.empty()) return;
    items->items.erase(items->items.begin());
    _impl->writePurchases();
}

std::int64_t OfflineProgressManager::getPurchasedHC() const { return readWhole(_impl->pi(), "hc"); }

void OfflineProgressManager::removePurchasedHC() {
    // Sets the sum back to 0, so the caller must have read it with getPurchasedHC() before.
    _impl->pi().set("hc", 0);
    _impl->writePurchases();
}

void OfflineProgressManager::saveOfflineSCDiff(std::int64_t delta) {
    // While logged in no difference is recorded. Otherwise the signed changes add up and are
    // written at once: 20 and then -50 leave -30.
    if (loggedInToFacebook()) return;
    Value& pi = _impl->pi();
    pi.set("sc", readWhole(pi, "sc") + delta);
    _impl->writePurchases();
}

void OfflineProgressManager::holdOfflineSCDiff(std::int64_t delta) {
    if (loggedInToFacebook()) return;
    // Only in memory until storeCoins() or saveSc() takes it. This is for a change whose coins are
    // not stored yet.
    _impl->heldSc += delta;
}

// Only the part not yet taken; after the next store of the coins it is 0.
std::int64_t OfflineProgressManager::heldOfflineSCDiff() const { return _impl->heldSc; }

// Gold differences are not recorded. Bought gold is counted when an order is saved.
void OfflineProgressManager::saveOfflineHCDiff(std::int64_t) {}

std::int64_t OfflineProgressManager::getOfflineSCDiff() const { return readWhole(_impl->pi(), "sc"); }

void OfflineProgressManager::removeOfflineSCDiff() {
    _impl->pi().set("sc", 0);
    _impl->writePurchases();
}

// The level progress goes in as JSON text, not as a nested record. "oscd" leaves out a silver
// change that is still held, and "llm" is the present time in seconds. The area blocks are cloned,
// so the snapshot does not follow later changes.
Value OfflineProgressManager::getCurrentProgress() const {
    Value& gp = _impl->gp();
    Value snapshot = Value::object();
    snapshot.set("lpm", economy::levelProgressSnapshot(gp).toJsonText());
    snapshot.set("scm", readWhole(gp, "sC"));
    snapshot.set("hcm", readWhole(gp, "hC"));
    snapshot.set("ohcd", getPurchasedHC());
    snapshot.set("oscd", getOfflineSCDiff());
    snapshot.set("llm", nowSeconds());
    const Value& gates = gp.get("lBlocking");
    snapshot.set("lBlocking", gates.isArray() ? gates.clone() : Value::array());
    return snapshot;
}

}  // namespace quarryDeal::manager
