// Plays levels of a seed configuration with the automatic level player,
// headless: the level controller on the headless board view, on a virtual
// clock that runs as fast as the rules allow. The runner stands in for the
// HUD (combo rewards land 2.25 s after they are reached, on the "minigame"
// clock, as the bar on screen flies them) and for the board view's calls
// into the player: whenever nothing is left to wait for (a reward in flight
// counts) and the level has not ended, it runs the watchdog's step at once.
//
// Every play starts from the same state (bus, clocks, virtual time, the
// player's boosters as the seed gives them, a new automatic player), so a
// play depends only on its level and its seed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Value.h"
#include "quarryDeal/testing/AutoPlay.h"

namespace quarryDeal::model {
class LevelDefinition;
}

namespace quarryDeal::testing {

// One level of the seed, in map order.
struct SeedLevel {
    std::string area;      // "area1" ...
    int areaOrder = 0;     // the area's order number (countryID)
    int levelNumber = 0;   // within the area, from 1
    int globalLevel = 0;   // over the whole map
    std::string levelName;
    std::shared_ptr<model::LevelDefinition> definition;
};

// What one play came to.
struct LevelPlay {
    bool ended = false;  // the level ended (false: the player got stuck or ran out of time)
    bool won = false;
    int stars = 0;       // completed objectives of a won level, 0 when lost
    int points = 0;      // the level's points at its end, finish points included
    int cardsTaken = 0;  // board cards played onto the hand
    int draws = 0;       // deck draws
    int jockers = 0;     // jokers used
    int burns = 0;       // burning cards played onto
    bool steered = false;
    double seconds = 0;  // virtual time from the deal to the end
    int moves() const { return cardsTaken + draws + jockers + burns; }
};

class AutoPlayRunner {
public:
    // The longest a play may run on the virtual clock before it is given up.
    static constexpr double PLAY_LIMIT_S = 3600.0;
    // The virtual clock's step.
    static constexpr double STEP_S = 0.1;

    // Reads the seed configuration as the game does at start-up (settings,
    // areas and levels with their deck tuning, in-level boosters and
    // inventory, shop) into the game's configuration; see ok() and error().
    explicit AutoPlayRunner(const platform::Value& config);
    ~AutoPlayRunner();
    AutoPlayRunner(const AutoPlayRunner&) = delete;
    AutoPlayRunner& operator=(const AutoPlayRunner&) = delete;

    bool ok() const { return _error.empty(); }
    const std::string& error() const { return _error; }
    const std::vector<SeedLevel>& levels() const { return _levels; }

    // Plays the level once with the game's generator seeded with `seed`.
    LevelPlay play(const SeedLevel& level, std::uint64_t seed, AutoPlay::Switches switches = {true, false, false});

private:
    std::string _error;
    std::vector<SeedLevel> _levels;
    // The seed's count of each in-level booster, given back before each play.
    std::vector<std::uint32_t> _boosterCounts;
};

}  // namespace quarryDeal::testing
