// The player record: currencies, lives and the next refill, boosters, the
// Facebook profile, the language, the new-player flag and the area gates.
// One instance lives in GlobalConfig::player for the whole run; the map makes
// short-lived ones for friends, holding only a Facebook id and a name.
// Profile and language are kept on the device in the store "PLAYER".
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Value.h"
#include "quarryDeal/model/AreaGateProgress.h"
#include "quarryDeal/model/Booster.h"

namespace quarryDeal::model {

class Player {
public:
    static constexpr const char* STORE_NAME = "PLAYER";
    static constexpr const char* DEFAULT_LANGUAGE = "en_EN";

    Player() = default;
    // A friend shown on the map.
    Player(std::string fbId, std::string name);

    std::int32_t uid() const { return _uid; }
    void setUid(std::int32_t id) { _uid = id; }
    // Empty when not logged in to Facebook.
    const std::string& fbId() const { return _fbId; }
    void setFbId(std::string id) { _fbId = std::move(id); }
    const std::string& name() const { return _name; }
    void setName(std::string n) { _name = std::move(n); }
    const std::string& gender() const { return _gender; }
    void setGender(std::string g) { _gender = std::move(g); }

    // Silver and gold coins.
    std::int64_t softCurrency() const { return _softCurrency; }
    void setSoftCurrency(std::int64_t v) { _softCurrency = v; }
    std::int64_t hardCurrency() const { return _hardCurrency; }
    void setHardCurrency(std::int64_t v) { _hardCurrency = v; }

    // Lives. Writing keeps them at 0 or above, and at most ENERGY_MAX;
    // while unlimited lives run (GlobalConfig::timeUnlimitedEnergy not 0,
    // negative included) every write gives ENERGY_MAX.
    std::int32_t lives() const { return _lives; }
    void setLives(std::int64_t value);
    // Game-clock ms of the next life.
    double nextRefillAt() const { return _nextRefillAt; }
    void setNextRefillAt(double ms) { _nextRefillAt = ms; }

    bool isNew() const { return _isNew; }
    void setIsNew(bool b) { _isNew = b; }
    const std::string& languageID() const { return _languageID; }
    void setLanguageID(std::string id) { _languageID = std::move(id); }

    // ---- Boosters ----
    // The in-level boosters in slot order ("booster_0" to "booster_4").
    const std::vector<BoosterPtr>& boosters() const { return _boosters; }
    void setBoosters(std::vector<BoosterPtr> list) { _boosters = std::move(list); }
    // One more of the named in-level booster; other names, and a slot the
    // list does not have, change nothing.
    void addBooster(const std::string& name);
    // The in-level booster of that name, or nullptr.
    BoosterPtr getBooster(const std::string& name) const;
    // The in-level booster with that database id, or nullptr.
    BoosterPtr getBoosterByDbId(const std::string& dbId) const;

    // ---- Profile and language ----
    // Takes id, name and gender of a Facebook profile record; anything but a
    // record changes nothing.
    void parse(const platform::Value& profile);
    // Writes fbId, name, gender and sL (the language) into "PLAYER".
    void saveProfile() const;
    // Reads them back; a missing key gives an empty value.
    void loadProfile();
    // The stored language, else the device language as "de_DE".
    std::string loadMobileLang() const;
    std::string loadMobileLang(const std::string& deviceLanguage) const;

    // ---- Area gates ----
    // "now" below is the game clock in seconds (TimingEventsManager).
    const std::vector<AreaGateProgress>& areaUnblockingProgress() const { return _areaUnblockingProgress; }
    // Sets the list as given (the Init reply's gate records).
    void setAreaUnblockingProgress(std::vector<AreaGateProgress> list) { _areaUnblockingProgress = std::move(list); }
    void setAreaUnblockingProgress(const platform::Value& records);

    // "area1" never; an open gate not; a closed gate whose waiting time is
    // over opens (in memory) and is not; other closed gates are. An area
    // without a gate gets a closed one timed now and is blocked. An empty
    // list first becomes the default list.
    bool isAreaBlocked(const std::string& areaID);
    // Adds a closed gate timed now unless the area has one; offline the local
    // store keeps the new list ("SaveAreaBlockProgress").
    void addBlockedAreaToList(const std::string& areaID);
    // Whole seconds until the gate opens by itself, at least 0; 0 without a
    // gate or without its time.
    std::int32_t getTimeToUnblockArea(const std::string& areaID) const;
    // Opens the area's closed gates and moves the furthest area reached
    // (MapData::maxPlayerCountry) to that area. Nothing is sent.
    void unblockAreaByID(const std::string& areaID);
    // Runs the gate popup's countdown, which completes on every tick.
    void informTimerManagerOfAreaCountdown(const std::string& areaID) const;
    void cancelTimerListener() const;
    // The area's gate, or nullptr.
    const AreaGateProgress* getAreaProgressByID(const std::string& areaID) const;
    // Replaces the gates of the record's area; an area without a gate is not added.
    void updateAreaBlockProgress(const AreaGateProgress& entry);
    void updateAreaBlockProgress(const platform::Value& record);
    // The gate's time, or -1 without a gate.
    double getAreaBlockingTimestamp(const std::string& areaID) const;
    // The area of the last open gate in list order; "area1" when none is open.
    std::string getLastUnblockedCountry() const;
    // The index in the progress model of that area; 0 when none is open.
    std::int32_t getLastUnblockedCountryIDNum() const;
    // A copy of the list as records (the local store keeps it as "lBlocking").
    platform::Value getAreaBlockingProgressData() const;
    // Copies a list of records (an empty one stays empty); anything but a
    // list gives the default list.
    void setAreaBlockingProgressData(const platform::Value& list);

    // The index of an area in the progress model; without a model, or for an
    // id it does not hold, the number in "areaN" less one; -1 otherwise.
    static std::int32_t areaIndexOf(const std::string& areaID);

private:
    AreaGateProgress* findGate(const std::string& areaID);
    const AreaGateProgress* findGate(const std::string& areaID) const;

    std::int32_t _uid = 0;
    std::string _fbId;
    std::string _name;
    std::string _gender;
    std::int64_t _softCurrency = 0;
    std::int64_t _hardCurrency = 0;
    std::int32_t _lives = 0;
    double _nextRefillAt = 0;
    bool _isNew = false;
    std::string _languageID = DEFAULT_LANGUAGE;
    std::vector<BoosterPtr> _boosters;
    std::vector<AreaGateProgress> _areaUnblockingProgress;
};

using PlayerPtr = std::shared_ptr<Player>;

}  // namespace quarryDeal::model
