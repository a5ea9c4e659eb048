// A level's combo run: the board cards taken one after the other without a
// deck draw. It counts the run, finds the reward reached at the run lengths
// 4, 8, 12 and 16 and at every card after the 16th, tells the HUD's combo
// bar on the bus ("initcombo", "updatecombo") and can take its last count
// and its last reset back.
//
// Rewards are shared ComboThreshold objects, the level definition's own
// (the manager never changes them; default rewards are new objects): the
// one reached is raised as GIVE_REWARD (and taken back as REMOVE_REWARD) on
// the manager itself, and the same object travels in the bus events, so
// listeners compare by identity.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "platform/core/Value.h"
#include "platform/events/EventDispatcher.h"
#include "quarryDeal/model/ComboThreshold.h"

namespace quarryDeal::manager {

class ComboManager : public platform::EventDispatcher {
public:
    static constexpr const char* GIVE_REWARD = "GIVE_REWARD";
    static constexpr const char* REMOVE_REWARD = "REMOVE_REWARD";
    static constexpr std::array<int, 4> THRESHOLDS = {4, 8, 12, 16};
    // Entries per reward list: one per threshold, then the one repeated
    // after the last threshold.
    static constexpr std::size_t LIST_SIZE = 5;
    static constexpr int TARGET_PROGRESS = 16;

    using List = std::vector<model::ComboThresholdPtr>;

    // Takes the level's two reward lists, of five entries each
    // (entries past the fifth are not read). When neither list holds a
    // reward (every entry absent or of kind "none"), both become the default
    // point rewards, one or two of the first list's middle entries made a
    // card, coin or joker reward at random; otherwise entries a short list
    // lacks are the default rewards of their place (logged). Sends
    // "initcombo" {targetProgress, combo}.
    void init(const List& first, const List& second);
    // One more card in the run; raises GIVE_REWARD with the reward reached,
    // then sends "updatecombo" {currentProgress, reward or null}.
    void add();
    // The run ends (a deck draw): the rewards of the thresholds it reached
    // come from the second list from now on. Sends "updatecombo"
    // {currentProgress: 0, combo}.
    void reset();
    // Takes the last add back, with REMOVE_REWARD for the reward it reached.
    void undoAdd();
    // Takes the last reset back: the count and the list in force come back.
    void undoReset();

    int currentComboProgress() const { return _currentComboProgress; }
    const List& currentCombo() const { return _currentCombo; }
    const List& firstList() const { return _combo1; }
    const List& secondList() const { return _combo2; }
    void clean();

    // A list as bus data: an array of references to the same rewards.
    static platform::Value listValue(const List& list);

private:
    // The list's first five entries, completed with the default rewards
    // from those two values.
    static List completed(const List& list, int firstValue, int repeatedValue, const char* which);
    static bool holdsNoReward(const List& first, const List& second);
    // Both lists become the default rewards.
    void fillDefaults();
    // Thresholds below (strictly) and at or below a count.
    static unsigned thresholdsBelow(int count);
    static unsigned thresholdsReached(int count);
    void sendUpdate(platform::Value data) const;

    int _currentComboProgress = 0;
    List _combo1, _combo2;
    List _currentCombo;
    unsigned _currentThreshold = 0;
    List _beforeResetCombo;
    std::vector<int> _beforeReset;
    // One entry per counted card: the reward reached with it, or null.
    List _givenRewards;
};

}  // namespace quarryDeal::manager
