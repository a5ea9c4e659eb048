// One level of the progress model: the player's stars, best points and play
// count on it, whether it can be entered, the friend shown on it, and its
// raw card layout and level data as received.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Value.h"

namespace quarryDeal::model {

class LevelData {
public:
    using Stars = std::array<bool, 3>;

    // Coins given at the last win for each star slot (0 for a slot whose
    // star was already held); written by the end of a level.
    static std::array<std::int32_t, 3> lastPointsAwarded;
    static void resetForTests() { lastPointsAwarded = {0, 0, 0}; }

    // Number within the area, from 1 ("x_no").
    std::uint32_t countryLevelNum() const { return _countryLevelNum; }
    void setCountryLevelNum(std::uint32_t n) { _countryLevelNum = n; }
    // Number across the whole map, from 1.
    std::uint32_t globalLevelNum() const { return _globalLevelNum; }
    void setGlobalLevelNum(std::uint32_t n) { _globalLevelNum = n; }
    // "level_" and the number: the level id of every request about it.
    const std::string& levelName() const { return _levelName; }
    void setLevelName(std::string n) { _levelName = std::move(n); }

    const Stars& stars() const { return _stars; }
    void setStars(const Stars& s) { _stars = s; }
    // Reads up to three lenient flags of a list; missing slots are false.
    void setStars(const platform::Value& list);
    std::uint32_t starCount() const;
    bool hasStar() const { return starCount() > 0; }

    std::uint32_t points() const { return _points; }
    void setPoints(std::uint32_t p) { _points = p; }
    std::uint32_t timesPlayed() const { return _timesPlayed; }
    void setTimesPlayed(std::uint32_t n) { _timesPlayed = n; }
    bool wasPlayed() const { return _wasPlayed; }
    void setWasPlayed(bool b) { _wasPlayed = b; }
    bool unlocked() const { return _unlocked; }
    void setUnlocked(bool b) { _unlocked = b; }

    // The friend whose furthest level this is; none when no friend is shown.
    const std::optional<std::string>& friendId() const { return _friendId; }
    const std::optional<std::string>& friendName() const { return _friendName; }
    void setFriend(std::optional<std::string> id, std::optional<std::string> name) {
        _friendId = std::move(id);
        _friendName = std::move(name);
    }

    // The raw objects the level definition reads.
    const platform::Value& levelData() const { return _levelData; }
    void setLevelData(platform::Value v) { _levelData = std::move(v); }
    const platform::Value& cardsDefinition() const { return _cardsDefinition; }
    void setCardsDefinition(platform::Value v) { _cardsDefinition = std::move(v); }

    // The stars the local store keeps after a finish: `stored` (a list of
    // 0/1 flags, or none) against the finish's `won`. When the finish won
    // more stars than the first slots of `stored` hold, the first that many
    // slots become 1 and later slots keep their values; otherwise `stored`
    // stays. The list is at least as long as `won`; missing slots are null.
    static platform::Value mergeStars(const platform::Value& stored, const platform::Value& won);

private:
    std::uint32_t _countryLevelNum = 0;
    std::uint32_t _globalLevelNum = 0;
    std::string _levelName;
    Stars _stars{false, false, false};
    std::uint32_t _points = 0;
    std::uint32_t _timesPlayed = 0;
    bool _wasPlayed = false;
    bool _unlocked = false;
    std::optional<std::string> _friendId;
    std::optional<std::string> _friendName;
    platform::Value _levelData;
    platform::Value _cardsDefinition;
};

using LevelDataPtr = std::shared_ptr<LevelData>;

}  // namespace quarryDeal::model
