// The local progress store: the one object that keeps the player's state on
// the device (the persistent stores "gameProgress" and "purchasedItems") and
// answers the named requests there, under the same names and in the same
// reply envelope {ex, res} as the game's server.
//
// Replies are events raised on this object, so every listener that a request
// facade bound to the store registered under a reply name hears every reply
// of that name. Every answer is raised before getData() returns, except the
// answer to "Init", which comes on a later turn of the main loop, once the
// seed file "./localConfig.json" of the application folder has been read.
// Every answer that changes the state writes the store before replying.
//
// Seams for tests: the seed file is found through the application folder
// (platform::app::Application::appPath), time is the device clock
// (platform::Time), the extra prize of the daily reward draws from
// platform::Random, and whether the player is logged in to Facebook is asked
// through setFacebookLoginCheck().
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Lifetime.h"
#include "platform/core/Value.h"
#include "quarryDeal/config/RequestNames.h"
#include "quarryDeal/config/SaveProgressEvents.h"
#include "quarryDeal/interfaces/IProgressManager.h"

namespace platform::store {
class Store;
}

namespace quarryDeal::manager {

class OfflineProgressManager : public interfaces::IProgressManager {
public:
    // Store names (spelled as they are kept on the device).
    static constexpr const char* GAME_PROGRESS = "gameProgress";
    static constexpr const char* PURHASED_ITEMS = "purchasedItems";
    // The seed, in the application folder.
    static constexpr const char* SEED_FILE = "./localConfig.json";
    static constexpr const char* SEED_FILE_DEV = "./config_dev/localConfig.json";

    // Reply events.
    static constexpr const char* SAVE_PROGRESS_DONE = config::SaveProgressEvents::SAVE_PROGRESS_DONE;
    static constexpr const char* REFILL_SUFFIX = "_refill";
    static constexpr const char* LEVEL_FINISHED_EVENT = config::RequestNames::LEVEL_FINISHED;
    // The "type" of a booster "Buy".
    static constexpr const char* PURCHASE_BOOSTER = "booster";
    // The top bar's currency events, raised on the game bus with the amount.
    static constexpr const char* UPDATE_HARD_CURRENCY = "UPDATE_HARD_CURRENCY";
    static constexpr const char* UPDATE_SOFT_CURRENCY = "UPDATE_SOFT_CURRENCY";

    // ex of an "Init" answer whose seed could not be read or is not a
    // record: the session then takes its error path.
    static constexpr int EX_SEED_UNUSABLE = 1;

    // The one store, made (and its two persistent stores opened) on first use.
    static OfflineProgressManager& getInstance();
    static OfflineProgressManager& instance() { return getInstance(); }
    // The same object, for holders that keep it (the request facade).
    static std::shared_ptr<OfflineProgressManager> sharedInstance();
    // Drops the instance (listeners, pending "Init" answers, the Facebook
    // check); the next use makes a new one that opens the stores again.
    static void resetForTests();

    ~OfflineProgressManager() override;

    // ---- IProgressManager ----
    void setHandleSyncData(bool value) override { _handleSyncData = value; }
    bool handleSyncData() const override { return _handleSyncData; }
    void setHandleErrors(bool value) override { _handleErrors = value; }
    bool handleErrors() const override { return _handleErrors; }
    // Answers a request on the device; `method` and `resend` are not read.
    void getData(const std::string& requestName, const std::string& method, const platform::Value& parameters,
                 bool resend = false) override;
    // Kept and returned; the store's own replies use fixed names.
    void setRequestResponseEventName(const std::string& name) override { _responseEventName = name; }
    std::string requestResponseEventName() const override { return _responseEventName; }
    // Nothing: the store lives for the whole run.
    void clean() override {}

    // Applies a request that the server also receives, without a reply:
    // "CollectChest", "UseBooster" and "Buy"; other names do nothing.
    void duplicateForOffline(const std::string& requestName, const platform::Value& parameters);

    // ---- Init data ----
    // Stamps x_time and lL with now and gives the stored record, without
    // writing. A store that was never seeded is seeded from the seed file
    // first, so that an online start takes real sections.
    platform::Value getLocalInitData();
    // x_is_new false, the day's reward record dropped; written.
    void postInit();

    // ---- Plain savers ----
    // Copies a reply's res: hC (stored, the player's gold and the top bar)
    // and x_countries; unless `fromSync`, also x_boosters and x_shop_items.
    // Anything but a record changes nothing.
    void saveState(const platform::Value& res, bool fromSync = false);
    // e, tTNR and uEU from the player; written.
    void saveE();
    // sC = value, told to the top bar; written.
    void saveSc(std::int64_t value);
    // sC and hC from the player; written.
    void saveAllCurrencies();
    // Empties both stores and writes them.
    void deletePlayer();

    // ---- Offline records ("purchasedItems") ----
    // Appends the parameters of an offline "Buy" (a copy) for the replay online.
    void savePurchasedItem(const platform::Value& parameters);
    // The replay list itself (an empty list when there is none).
    platform::Value getPurchasedItems() const;
    void removePurchasedItem();
    std::int64_t getPurchasedHC() const;
    void removePurchasedHC();
    // Adds to the silver change kept for the merge, only while not logged in
    // to Facebook.
    void saveOfflineSCDiff(std::int64_t delta);
    // A silver change made in memory that the store holds back until it next
    // stores the coins (a level start, a purchase, saveSc...): the difference
    // record then takes it in the same save, so a stop in between leaves both
    // as they were. Only while not logged in to Facebook.
    void holdOfflineSCDiff(std::int64_t delta);
    std::int64_t heldOfflineSCDiff() const;
    // Gold belongs to the server: records nothing.
    void saveOfflineHCDiff(std::int64_t delta);
    std::int64_t getOfflineSCDiff() const;
    void removeOfflineSCDiff();

    // ---- Kept level results ("purchasedItems" key "results") ----
    // A won level's result sent online is laid over the stored progress at
    // once and kept, with the request id it travels under, until the server
    // has it: a reply that carries it, or a merge snapshot (the session's
    // Init, a Merge) that held it. Copies of the server's areas (saveState)
    // keep it laid over them meanwhile, so the map and the next merge carry it.
    static constexpr const char* KEPT_RESULTS = "results";
    // Keeps a won level's "LevelFinished" parameters; the request id (the
    // parameter "request_id" or a new one), or "" for a lost level or a level
    // the store does not hold (nothing kept). Writes both stores.
    std::string keepLevelResult(const platform::Value& parameters);
    // Drops the kept result of that request id, if any; written.
    void levelResultDelivered(const std::string& requestId);
    // The kept results, oldest first: {request_id, country_id, level_id,
    // params (as sent, without the id), x_progress (the level's progress once
    // kept)}.
    platform::Value keptLevelResults() const;
    // A copy of an area's level records `levels` with the kept results of
    // that area laid over them.
    platform::Value withKeptResults(const std::string& area, const platform::Value& levels) const;
    bool hasKeptResults(const std::string& area) const;

    // The merge snapshot: {lpm, scm, hcm, ohcd, oscd, llm, lBlocking}.
    platform::Value getCurrentProgress() const;

    // The stored records (for readers and tests).
    platform::Value& gameProgress();
    platform::Value& purchasedItems();

    // Whether the player is logged in to Facebook. By default the Facebook
    // link is asked (FacebookManager::isFBAutenticated).
    static void setFacebookLoginCheck(std::function<bool()> check);

private:
    OfflineProgressManager();

    void answerInit();
    // Seeds or refreshes the store from the seed, refreshes the chests,
    // grants the daily reward, stamps x_time and lL; written.
    void applyConfig(const platform::Value& seed);
    // The record as the session reads it (see initData in the source).
    platform::Value initData();
    // The end of unlimited lives as stored: a negative marker unscaled,
    // otherwise seconds.
    static double storedUnlimitedEnd();
    void storeCoins();
    void buy(const platform::Value& params, bool answer);
    void useBooster(const platform::Value& params, bool answer);
    void collectChest(const platform::Value& params, bool answer);
    void levelFinished(const platform::Value& params);

    class Impl;
    std::unique_ptr<Impl> _impl;
    bool _handleSyncData = false;
    bool _handleErrors = true;
    std::string _responseEventName;
    platform::Lifetime _lifetime;
};

}  // namespace quarryDeal::manager
