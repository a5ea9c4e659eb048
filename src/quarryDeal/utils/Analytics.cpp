/*
 * Swaps a reported booster id for its display name, using a table that is empty until init runs.
 */
#include "quarryDeal/utils/Analytics.h"

namespace quarryDeal::utils {

std::map<std::string, std::string> Analytics::BOOSTERNAMES;
bool Analytics::_started = false;

void Analytics::init() {
    _started = true;
    BOOSTERNAMES = {
        {"booster_0", "Crow"},           {"booster_1", "Lightning"},       {"booster_2", "Remover"},
        {"booster_3", "Wave"},           {"soft_booster_0", "Extra Points"}, {"soft_booster_1", "Extra Cards"},
        {"soft_booster_2", "Extra Joker"}, {"soft_booster_3", "Extra Time"},
    };
}

void Analytics::reportEvent(const std::string& /*eventName*/, const platform::Value& data) {
    const platform::Value& item = data.get("item");
    if (!item.isString()) return;
    const std::string id = item.asString();
    // A cheap prefix test; the exact match comes next. "booster_9" passes here but is not in the
    // table, so it stays unchanged.
    if (id.rfind("booster", 0) != 0 && id.rfind("soft_booster", 0) != 0) return;
    auto name = BOOSTERNAMES.find(id);
    if (name == BOOSTERNAMES.end()) return;
    platform::Value target = data;  // shares the caller's object
    // Reporting the same object twice is harmless: "Crow" no longer has a booster prefix.
    target.set("item", name->second);
}

void Analytics::resetForTests() {
    _started = false;
    BOOSTERNAMES.clear();
}

}  // namespace quarryDeal::utils
