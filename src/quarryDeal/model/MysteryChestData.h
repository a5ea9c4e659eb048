// One mystery chest of an area: the stars it needs and what it holds.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class Value;
}

namespace quarryDeal::model {

// One row of a chest's contents as the chest popup shows it.
struct ChestReward {
    // A booster id "booster_0" ... "booster_4", or "soft_currency" / "hard_currency".
    std::string rewardId;
    std::string rewardAssetId;
    // Boosters of that kind, or the amount of coins.
    std::int64_t count = 0;
    // The booster's display name; "" for coins.
    std::string rewardName;

    bool operator==(const ChestReward&) const = default;
};

class MysteryChestData {
public:
    // Starts with five placeholder rows until setRewards() is given the list.
    MysteryChestData();

    // The chest's database id, sent as chest_id of "CollectChest".
    const std::string& id() const { return _id; }
    void setId(std::string id) { _id = std::move(id); }
    // The name of the chest's object in the area's page layout.
    const std::string& mapId() const { return _mapId; }
    void setMapId(std::string id) { _mapId = std::move(id); }
    std::uint32_t requiredStars() const { return _requiredStars; }
    void setRequiredStars(std::uint32_t n) { _requiredStars = n; }
    bool isUnlocked() const { return _isUnlocked; }
    void setIsUnlocked(bool b) { _isUnlocked = b; }
    // Already collected: the map shows no chest for it.
    bool isOpen() const { return _isOpen; }
    void setIsOpen(bool b) { _isOpen = b; }

    const std::vector<ChestReward>& rewards() const { return _rewards; }
    // Builds the rows from the server's list of {ty, v}: ty 1 a booster
    // (entries of one id merged, counting them), 2 silver, 3 gold; other
    // types, and entries that are not records, are skipped. Anything but a
    // list gives no rows.
    void setRewards(const platform::Value& list);

    // The display name of a booster id; "Shuffle" for any other id.
    static std::string getNameByType(const std::string& boosterId);
    // The picture of a booster id in the chest popup; "" for any other id.
    static std::string getIconByType(const std::string& boosterId);

private:
    std::string _id;
    std::string _mapId;
    std::uint32_t _requiredStars = 0;
    std::vector<ChestReward> _rewards;
    bool _isUnlocked = false;
    bool _isOpen = false;
};

using MysteryChestPtr = std::shared_ptr<MysteryChestData>;

}  // namespace quarryDeal::model
