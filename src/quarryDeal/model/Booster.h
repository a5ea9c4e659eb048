// One booster kind with the player's count of it: the five in-level boosters
// of the player ("booster_0" to "booster_4") and the pre-level boosters
// ("soft_booster_" and an index).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "quarryDeal/model/Price.h"

namespace quarryDeal::model {

class Booster {
public:
    explicit Booster(std::string ingameType, std::optional<Price> price = std::nullopt);

    // "booster_0" ... or "soft_booster_0" ...
    const std::string& boosterIngameType() const { return _boosterIngameType; }
    // The database id: sent with "Buy", "UseBooster" and "StartLevel"; the id
    // of the booster's inventory entry.
    const std::string& dbID() const { return _dbID; }
    void setDbID(std::string id) { _dbID = std::move(id); }
    // The definition's "ty", kept for reference.
    const std::string& boosterType() const { return _boosterType; }
    void setBoosterType(std::string t) { _boosterType = std::move(t); }

    // The price of one purchase, in gold or silver coins; none when not sold.
    const std::optional<Price>& price() const { return _price; }
    void setPrice(std::optional<Price> p) { _price = std::move(p); }
    // Boosters one purchase gives; 1 unless the definition says otherwise.
    std::uint32_t amountToBuy() const { return _amountToBuy; }
    void setAmountToBuy(std::uint32_t n) { _amountToBuy = n; }

    // The player's count.
    std::uint32_t value() const { return _value; }
    void initValue(std::uint32_t count) { _value = count; }
    void addBooster();
    // One used; a count of 0 stays 0.
    void useBooster();

private:
    std::string _dbID;
    std::string _boosterType;
    std::string _boosterIngameType;
    std::uint32_t _value = 0;
    std::optional<Price> _price;
    std::uint32_t _amountToBuy = 1;
};

using BoosterPtr = std::shared_ptr<Booster>;

}  // namespace quarryDeal::model
