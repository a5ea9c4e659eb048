// The tutorial of the player's first level (level 1 of "area1"), three
// steps opened one after the other by the sequencer:
//   FirstLevelIntroStep  puts in the fixed deal and teaches taking cards
//                        from the board; it ends at a run of six cards;
//   FirstLevelDeckStep   teaches the deck; it ends at the first draw;
//   FirstLevelEndStep    keeps pointing at playable cards until the level ends.
// Each shows the guide figure with its text and points at the card the rules
// would play next (or at the deck when none fits), again 3 s after every tap.
#pragma once

#include <string>

#include "quarryDeal/view/tutorial/TutorialStep.h"

namespace quarryDeal::view {

// What the three first-level steps share: the cloud with the step's text,
// the card-pointing hint after a first delay, and the blocked regions.
class FirstLevelStep : public TutorialStep {
public:
    void showHint(double x, double y, const std::string& direction) override;

protected:
    // `endAtRun`: the run of cards ("update" + "combo") that ends the step; negative: none.
    FirstLevelStep(interfaces::ITutorialLevel& level, const std::string& textKey, double firstHintDelay,
                   bool boardFree, int endAtRun);
};

class FirstLevelIntroStep : public FirstLevelStep {
public:
    static constexpr double FIRST_HINT_DELAY_S = 3.0;
    static constexpr int END_AT_RUN = 6;
    explicit FirstLevelIntroStep(interfaces::ITutorialLevel& level);
};

class FirstLevelDeckStep : public FirstLevelStep {
public:
    static constexpr double FIRST_HINT_DELAY_S = 0.3;
    static constexpr int END_AT_RUN = 0;
    explicit FirstLevelDeckStep(interfaces::ITutorialLevel& level);
};

class FirstLevelEndStep : public FirstLevelStep {
public:
    static constexpr double FIRST_HINT_DELAY_S = 3.0;
    explicit FirstLevelEndStep(interfaces::ITutorialLevel& level);
};

// Puts the level's fixed deal ("tutorialCardsDefinition" of the "common"
// group, keyed by area + "_" + level name) into the rules' card source, when
// the file has one for the level. Used by the intro steps of levels 1 and 2.
void putInFixedDeal(interfaces::ITutorialLevel& level);

}  // namespace quarryDeal::view
