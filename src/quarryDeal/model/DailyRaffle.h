// Today's daily reward: the day in the row, the day's coin reward and the
// extra prize of the plates.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "quarryDeal/model/Price.h"

namespace quarryDeal::model {

class DailyRaffle {
public:
    static constexpr const char* HEART = "heart";

    // A day of 0 counts as day 1.
    explicit DailyRaffle(std::uint32_t day);

    std::uint32_t day() const { return _day; }
    // Silver or gold coins; none when the day brings none.
    const std::optional<Price>& reward() const { return _reward; }
    void setReward(std::optional<Price> p) { _reward = std::move(p); }
    // "soft_currency", "hard_currency", a booster id, "heart"; none when there is no extra prize.
    const std::optional<std::string>& catReward() const { return _catReward; }
    void setCatReward(std::optional<std::string> r) { _catReward = std::move(r); }
    // The extra prize's amount for coins; 1 for a booster or a life.
    std::int32_t catRewardValue() const { return _catRewardValue; }
    void setCatRewardValue(std::int32_t v) { _catRewardValue = v; }

private:
    std::uint32_t _day;
    std::optional<Price> _reward;
    std::optional<std::string> _catReward;
    std::int32_t _catRewardValue = 1;
};

}  // namespace quarryDeal::model
