/*
 * Turns the server's reward list into the rows of the chest popup, taking the picture and name of
 * a booster from one fixed table. setRewards replaces the rows on each call, including the
 * placeholders made by the constructor. Coin rows get a fixed picture and no name.
 */
#include "quarryDeal/model/MysteryChestData.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/Value.h"
#include "quarryDeal/model/Price.h"
#include "quarryDeal/model/RecordFields.h"

namespace quarryDeal::model {

namespace {

struct BoosterLook {
    const char* id;
    const char* icon;
    const char* name;
};

constexpr std::array<BoosterLook, 5> BOOSTER_LOOKS = {{
    {"booster_0", "Treasure_Chest_PAN", "Pink Spider"},
    {"booster_1", "Treasure_Chest_HAMMER", "Wasp"},
    {"booster_2", "Treasure_Chest_DROP", "Butterfly"},
    {"booster_3", "Treasure_Chest_UNDO", "Undo"},
    {"booster_4", "Treasure_Chest_CLAW", "Shuffle"},
}};

// The result points into the constant table and stays valid for the whole run; it is nullptr for
// an id not in the table, which callers must test.
const BoosterLook* lookOf(const std::string& id) {
    for (const auto& look : BOOSTER_LOOKS)
        if (id == look.id) return &look;
    return nullptr;
}

// The cast drops a fraction, so 2.7 coins become 2.
std::int64_t amountOf(const platform::Value& reward) {
    return static_cast<std::int64_t>(records::readNumber(reward, "v", 0));
}

}  // namespace

MysteryChestData::MysteryChestData() : _rewards(5, ChestReward{"booster_0", "Treasure_Chest_PAN", 5, "HAMMER"}) {}

std::string MysteryChestData::getNameByType(const std::string& boosterId) {
    const BoosterLook* look = lookOf(boosterId);
    return look ? look->name : "Shuffle";
}

std::string MysteryChestData::getIconByType(const std::string& boosterId) {
    const BoosterLook* look = lookOf(boosterId);
    return look ? look->icon : "";
}

void MysteryChestData::setRewards(const platform::Value& list) {
    // Cleared before the type check, so a value that is not a list also removes the old rows.
    _rewards.clear();
    if (!list.isArray()) return;
    for (const auto& reward : *list.arrayPtr()) {
        switch (records::readInt(reward, "ty", 0)) {
            case 1: {
                const std::string id = records::readText(reward, "v");
                auto it = std::find_if(_rewards.begin(), _rewards.end(),
                                       [&](const ChestReward& r) { return r.rewardId == id; });
                // The entries booster_1, booster_3, booster_1 give two rows, booster_1 with count
                // 2 and then booster_3 with count 1.
                if (it != _rewards.end()) ++it->count;
                else _rewards.push_back({id, getIconByType(id), 1, getNameByType(id)});
                break;
            }
            // Coin entries are not merged: silver entries of 100 and 50 make two rows.
            case 2: _rewards.push_back({Price::SOFT_CURRENCY, "Treasure_Chest_SILVER_COIN", amountOf(reward), ""}); break;
            case 3: _rewards.push_back({Price::HARD_CURRENCY, "Treasure_Chest_GOLD_COIN", amountOf(reward), ""}); break;
            default: break;
        }
    }
}

}  // namespace quarryDeal::model
