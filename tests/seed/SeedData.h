// The shipped seed "localConfig.json" of the application folder, the files
// its levels must agree with (the tutorial deals, the card-game scene and
// the top bar), and what the checks of test_seed share: the levels in map
// order and a list of problems that names the area and level of each.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Value.h"

namespace seed_test {

using platform::Value;

// Problems found by one check; each names where it is.
class Problems {
public:
    void add(const std::string& where, const std::string& what) { _lines.push_back(where + ": " + what); }
    bool empty() const { return _lines.empty(); }
    // The first problems, one a line, and how many there are in all.
    std::string report() const;

private:
    std::vector<std::string> _lines;
};

// One level of the seed, in map order.
struct LevelRef {
    std::string area;       // "area1" ...
    int areaOrder = 0;      // the area's x_order
    int number = 0;         // the number in its key "level_" n
    int globalNumber = 0;   // counted over the map, from 1
    const Value* record = nullptr;

    std::string where() const { return area + " level " + std::to_string(number); }
    const Value& slots() const { return record->get("cardsDefinition"); }
    const Value& data() const { return record->get("levelData"); }
};

class SeedData {
public:
    // Read once from QD_TEST_APP_DIR.
    static const SeedData& get();

    Value seed;
    Value tutorialDeals;   // assets/common/tutorialCardsDefinition.json
    Value sceneLayout;     // assets/minigame/minigameScene.json
    Value hudLayout;       // assets/topHud/topHud.json
    std::string loadProblems;

    // The areas by x_order (then by name), and their levels by number.
    std::vector<std::pair<std::string, const Value*>> areas;
    std::vector<LevelRef> levels;

    // The value of a settings key, or null.
    Value setting(const std::string& key) const;
    // The level of that area and number, or null.
    const LevelRef* level(const std::string& area, int number) const;
};

// The card-game scene's area that the board may cover, in design units:
// below the level's top bar and above the deck, hand and buttons.
struct BoardArea {
    double left = 0, top = 0, right = 800, bottom = 600;
};
BoardArea freeBoardArea(const SeedData& data);

// Every node name of a layout file of the application folder (path from
// the folder); `problems` gets a line when the file cannot be read.
std::set<std::string> layoutNames(const std::string& path, std::string& problems);

// A whole number held as a number or as text of digits.
bool isWhole(const Value& v);
// The number after the last "_" of an id ("booster_3" gives 3), or -1.
int trailingNumber(const std::string& id);

}  // namespace seed_test
