/*
 * Counts a run of cards and turns the count into rewards through a five-entry list in force, which
 * starts as the first list and takes entries from the second when a run ends. init() has to come
 * first: the other operations do nothing while the list in force is short of five entries. add()
 * records one entry per card and reset() records the count it ends, and the two undo calls take
 * these records back from the end. Undo calls therefore have to mirror the order of the calls they
 * reverse. Each change is finished by an update on the bus.
 */
#include "quarryDeal/manager/ComboManager.h"

#include <algorithm>
#include <memory>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "quarryDeal/event/EventNames.h"
#include "quarryDeal/event/GameEventDispatcher.h"

namespace quarryDeal::manager {

using model::ComboThreshold;
using model::ComboThresholdPtr;
using platform::Value;

namespace {
// An absent reward and a reward of the "none" kind count the same here; completed() tells them
// apart and replaces only the absent one.
bool isNone(const ComboThresholdPtr& r) { return !r || r->bonusType == ComboThreshold::BONUS_TYPE_NONE; }
Value rewardValue(const ComboThresholdPtr& r) { return r ? Value::ref<ComboThreshold>(r) : Value(); }
}  // namespace

// A missing reward becomes an empty Value instead of being skipped, so an index in the array is
// still the index of its threshold.
Value ComboManager::listValue(const List& list) {
    Value out = Value::array();
    for (const auto& r : list) out.push(rewardValue(r));
    return out;
}

namespace {
// The default reward of a list's entry: points, rising by ten per threshold.
ComboThresholdPtr defaultReward(int firstValue, int repeatedValue, std::size_t i) {
    // With a start of 10 and a repeated value of 20 the five entries are 10, 20, 30, 40 and then
    // 20: the last one does not continue the rise, since it is paid for each further card.
    const int value = i < ComboManager::THRESHOLDS.size() ? firstValue + 10 * static_cast<int>(i) : repeatedValue;
    return std::make_shared<ComboThreshold>(ComboThreshold::BONUS_TYPE_POINTS, std::to_string(value), false,
                                            static_cast<unsigned>(i));
}

constexpr int FIRST_LIST_START = 10, FIRST_LIST_REPEATED = 20;
constexpr int SECOND_LIST_START = 20, SECOND_LIST_REPEATED = 30;
}  // namespace

// Keeps the level's own reward objects by sharing their pointers and fills the gaps, so the result
// has exactly LIST_SIZE entries, none of them null. A first list of three rewards keeps them and
// gains 40 and 20 points at indexes 3 and 4. An entry of the "none" kind is present and stays as
// it is.
ComboManager::List ComboManager::completed(const List& list, int firstValue, int repeatedValue, const char* which) {
    List copy;
    bool filled = list.size() < LIST_SIZE;
    for (std::size_t i = 0; i < LIST_SIZE; ++i) {
        if (i < list.size() && list[i]) {
            copy.push_back(list[i]);
        } else {
            copy.push_back(defaultReward(firstValue, repeatedValue, i));
            filled = true;
        }
    }
    if (filled)
        platform::Log::warn("minigame", std::string("the level's ") + which + " combo list has " +
                                            std::to_string(list.size()) + " of " + std::to_string(LIST_SIZE) +
                                            " rewards; the missing ones are the default rewards");
    return copy;
}

bool ComboManager::holdsNoReward(const List& first, const List& second) {
    // Looks at the first five places only, as completed() does. One real reward in either list is
    // enough to keep the level's lists.
    for (std::size_t i = 0; i < LIST_SIZE; ++i)
        if ((i < first.size() && !isNone(first[i])) || (i < second.size() && !isNone(second[i]))) return false;
    return true;
}

void ComboManager::fillDefaults() {
    _combo1.clear();
    _combo2.clear();
    for (std::size_t i = 0; i < LIST_SIZE; ++i) {
        _combo1.push_back(defaultReward(FIRST_LIST_START, FIRST_LIST_REPEATED, i));
        _combo2.push_back(defaultReward(SECOND_LIST_START, SECOND_LIST_REPEATED, i));
    }
    // One or two of the first list's middle entries give a card, coins or a joker.
    auto& random = platform::Random::instance();
    // The cast cuts the fraction off: a draw of 0.3 gives 1 + 0 = 1 change, a draw of 0.5 gives 1
    // + 1 = 2.
    const int changes = 1 + static_cast<int>(random.next() * 2);
    for (int c = 0; c < changes; ++c) {
        // Gives index 1, 2 or 3, so the first threshold and the repeated entry keep their points.
        // Two changes may pick the same index; the later one then overwrites the earlier.
        const auto entry = static_cast<std::size_t>(1 + static_cast<int>(random.next() * 3));
        const int kind = static_cast<int>(random.next() * 3);
        // Changing the object in place is allowed here because defaultReward() has just created
        // it; rewards that come from the level are shared and must not be written to.
        auto& reward = *_combo1[entry];
        if (kind == 0) {
            reward.bonusType = ComboThreshold::BONUS_TYPE_CARD;
            reward.bonusValue = "1";
        } else if (kind == 1) {
            reward.bonusType = ComboThreshold::BONUS_TYPE_COINS;
            reward.bonusValue = "10";
        } else {
            reward.bonusType = ComboThreshold::BONUS_TYPE_JOCKER;
            reward.bonusValue = "1";
        }
    }
}

void ComboManager::init(const List& first, const List& second) {
    if (holdsNoReward(first, second)) {
        fillDefaults();
    } else {
        _combo1 = completed(first, FIRST_LIST_START, FIRST_LIST_REPEATED, "first");
        _combo2 = completed(second, SECOND_LIST_START, SECOND_LIST_REPEATED, "second");
    }
    // Copies the list of pointers, so that reset() can exchange entries of the list in force while
    // _combo1 keeps the level's first list.
    _currentCombo = _combo1;
    _beforeResetCombo = _combo1;
    _currentComboProgress = 0;
    _currentThreshold = 0;
    _beforeReset.clear();
    _givenRewards.clear();
    // Sent last, when the count, the lists and the undo records already belong to the new level,
    // so a listener that asks the manager finds the new state.
    event::GameEventDispatcher::instance().dispatchEventWith(
        std::string(event::EventNames::INIT) + event::EventNames::COMBO, false,
        Value::object({{"targetProgress", TARGET_PROGRESS}, {"combo", listValue(_currentCombo)}}));
}

// For a count of 8 this gives 1, as only 4 lies below it, while thresholdsReached(8) gives 2. The
// strict form matches the index add() leaves behind, which moves on one card after a threshold;
// the other form serves the HUD's "start" and undoAdd().
unsigned ComboManager::thresholdsBelow(int count) {
    return static_cast<unsigned>(std::count_if(THRESHOLDS.begin(), THRESHOLDS.end(), [&](int t) { return t < count; }));
}

unsigned ComboManager::thresholdsReached(int count) {
    return static_cast<unsigned>(std::count_if(THRESHOLDS.begin(), THRESHOLDS.end(), [&](int t) { return t <= count; }));
}

void ComboManager::sendUpdate(Value data) const {
    event::GameEventDispatcher::instance().dispatchEventWith(
        std::string(event::EventNames::UPDATE) + event::EventNames::COMBO, false, std::move(data));
}

void ComboManager::add() {
    if (_currentCombo.size() < LIST_SIZE) return;  // not initialised
    ++_currentComboProgress;
    ComboThresholdPtr reward;
    const unsigned last = THRESHOLDS.size();
    // True from the 18th card on; the 17th gets the repeated entry through the branch below, which
    // moves the index past the last threshold.
    if (_currentThreshold >= last) {
        reward = _currentCombo[last];
    } else {
        const int t = THRESHOLDS[_currentThreshold];
        if (_currentComboProgress == t) {
            reward = _currentCombo[_currentThreshold];
        } else if (_currentComboProgress > t) {
            // The index moves on the card after a threshold: card 4 pays entry 0 with the index
            // still 0, card 5 raises it to 1, card 8 pays entry 1.
            ++_currentThreshold;
            if (_currentThreshold >= last) reward = _currentCombo[last];
        }
    }
    if (reward) dispatchEventWith(GIVE_REWARD, false, Value::ref<ComboThreshold>(reward));
    // Cards without a reward are recorded as null too. undoAdd() pops one record per card, so
    // leaving the nulls out would take back a reward with the wrong card.
    _givenRewards.push_back(reward);
    sendUpdate(Value::object({{"currentProgress", _currentComboProgress}, {"reward", rewardValue(reward)}}));
}

void ComboManager::reset() {
    if (_currentCombo.size() < LIST_SIZE) return;
    // Has to be taken before the loop below exchanges entries, or undoReset() would bring back the
    // changed list.
    _beforeResetCombo = _currentCombo;
    // A run of 9 has reached 4 and 8, so entries 0 and 1 now come from the second list. The loop
    // covers the four thresholds, which leaves the repeated fifth entry as it was.
    for (std::size_t i = 0; i < THRESHOLDS.size(); ++i)
        if (_currentComboProgress >= THRESHOLDS[i] && i < _combo2.size()) _currentCombo[i] = _combo2[i];
    _currentThreshold = 0;
    // The count must be saved before it is zeroed. _givenRewards is left alone, so after
    // undoReset() the cards of the earlier run can still be taken back one by one.
    _beforeReset.push_back(_currentComboProgress);
    _currentComboProgress = 0;
    sendUpdate(Value::object({{"currentProgress", 0}, {"combo", listValue(_currentCombo)}}));
}

void ComboManager::undoReset() {
    if (_currentCombo.size() < LIST_SIZE) return;
    _currentComboProgress = 0;
    if (!_beforeReset.empty()) {
        _currentComboProgress = _beforeReset.back();
        _beforeReset.pop_back();
    }
    // The index is worked out again from the restored count: a count of 9 gives 2, so the next
    // reward due is the one at 12.
    _currentThreshold = thresholdsBelow(_currentComboProgress);
    _currentCombo = _beforeResetCombo;
    sendUpdate(Value::object({{"currentProgress", _currentComboProgress},
                              {"combo", listValue(_currentCombo)},
                              {"start", thresholdsReached(_currentComboProgress)}}));
}

void ComboManager::undoAdd() {
    if (_currentCombo.size() < LIST_SIZE) return;
    // The list position the taken-back card's reward came from: its
    // threshold's, or the repeated last entry's past the last threshold.
    const int before = _currentComboProgress;
    // At 8 two thresholds are reached, giving index 1; at 17 it is the repeated entry, index 4.
    // For counts 1 to 3 the unsigned subtraction wraps to a huge number, which the size check
    // before the write below rejects.
    const std::size_t from = before > THRESHOLDS.back() ? THRESHOLDS.size() : thresholdsReached(before) - (before > 0);
    _currentComboProgress = std::max(0, _currentComboProgress - 1);
    ComboThresholdPtr popped;
    if (!_givenRewards.empty()) {
        popped = _givenRewards.back();
        _givenRewards.pop_back();
    }
    // Going back from 4 to 3 gives index 0 again, so the next card reaches 4 and raises the same
    // reward once more.
    _currentThreshold = thresholdsBelow(_currentComboProgress);
    if (popped) {
        dispatchEventWith(REMOVE_REWARD, false, Value::ref<ComboThreshold>(popped));
        if (from < _currentCombo.size()) _currentCombo[from] = popped;
    }
    sendUpdate(Value::object({{"currentProgress", _currentComboProgress},
                              {"combo", listValue(_currentCombo)},
                              {"start", thresholdsReached(_currentComboProgress)}}));
}

// Emptying the list in force is what switches add(), reset() and the undo calls off until the next
// init(). The manager's own listeners go as well, so whoever uses it again has to subscribe anew.
void ComboManager::clean() {
    removeEventListeners();
    _combo1.clear();
    _combo2.clear();
    _currentCombo.clear();
    _beforeResetCombo.clear();
    _beforeReset.clear();
    _givenRewards.clear();
    _currentComboProgress = 0;
    _currentThreshold = 0;
}

}  // namespace quarryDeal::manager
