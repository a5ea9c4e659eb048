// The one driver of the scripted tutorial. For five levels it keeps an
// ordered queue of step kinds, opens the first step of a level's queue when
// the level starts and replaces the open step by the next queued one each
// time it is asked to advance (by the rules at the level's end, by a step
// when it is done). The queues are built afresh for every level run, so
// every play of those levels, replays included, runs its tutorial again.
//
//   area1_level_1   FirstLevelIntroStep, FirstLevelDeckStep, FirstLevelEndStep
//   area1_level_2   SecondLevelIntroStep, SecondLevelJockerStep, SecondLevelBoosterStep
//   area1_level_6   FireCardLevelStep
//   area1_level_18  SpongeLevelStep
//   area2_level_10  RibbonLevelStep
//
// The steps are shown on the tutorial layer, above the board and the top
// bar and below every popup. The "tutorial" clock, which carries their
// bounce and pending hints, hangs on the root clock from init to clean; the
// pause popup does not stop it.
//
// A closed step leaves its layer at once and is disposed on the next turn of
// the main loop, so a step that ends itself from its own handler (a bus
// event, its OK button) is never destroyed while that handler runs. The
// call at the level's end closes the open step and opens nothing more: a
// lesson about a control of a level that is over would block nothing useful
// and only stand in the way.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/core/Lifetime.h"
#include "platform/display/DisplayObjectContainer.h"
#include "quarryDeal/interfaces/ITutorial.h"

namespace quarryDeal::manager {

class TutorialManager : public interfaces::ILevelTutorial {
public:
    using StepKind = interfaces::TutorialStepKind;

    static TutorialManager& instance();
    // The same object, shared: what the level controller's services hold.
    static std::shared_ptr<TutorialManager> shared();
    static void resetForTests();

    // area + "_level_" + number, e.g. "area1_level_6".
    static std::string levelKey(const std::string& countryName, int levelNumber);

    // The layer the steps are shown in; set once by start-up before the first scene.
    void setTutorialLayer(std::shared_ptr<platform::display::Sprite> layer);
    const std::shared_ptr<platform::display::Sprite>& tutorialLayer() const { return _tutorialLayer; }

    // ---- what a level asks (ILevelTutorial)
    // Attaches the "tutorial" clock, builds the five queues anew
    // (tutorialStepQueues()) and keeps the level.
    void init(interfaces::ITutorialLevel& level) override;
    // Closes the open step and opens the next kind queued for that level;
    // nothing for a level without a queue, while the automatic player plays,
    // or without a level controller. Once the running level has ended it
    // only closes the open step.
    void update(const std::string& countryName, int levelNumber) override;
    // Detaches the clock, drops the queues, closes the open step and forgets the controller.
    void clean() override;

    // The open step lays itself out again after a resize.
    void reorganizeAssets();
    int reorganizeCount() const { return _reorganizeCount; }

    // ---- state
    const std::shared_ptr<interfaces::ITutorialStep>& openStep() const { return _openStep; }
    // The name of the open step's kind ("" when none).
    const std::string& openStepName() const { return _openStepName; }
    // The kinds still queued for a level key, in order.
    std::vector<std::string> queued(const std::string& key) const;

private:
    TutorialManager() = default;
    void closeOpenStep();

    std::shared_ptr<platform::display::Sprite> _tutorialLayer;
    interfaces::ITutorialLevel* _level = nullptr;
    std::map<std::string, std::deque<StepKind>> _queues;
    std::shared_ptr<interfaces::ITutorialStep> _openStep;
    std::string _openStepName;
    int _reorganizeCount = 0;
    platform::Lifetime _lifetime;
};

}  // namespace quarryDeal::manager
