// The step kinds of the five tutorial levels.
#include "quarryDeal/config/SceneNames.h"
#include "quarryDeal/interfaces/ITutorial.h"
#include "quarryDeal/manager/TutorialManager.h"
#include "quarryDeal/view/tutorial/FirstLevelSteps.h"
#include "quarryDeal/view/tutorial/ObstacleSteps.h"
#include "quarryDeal/view/tutorial/SecondLevelSteps.h"

namespace quarryDeal::interfaces {

namespace {

// Pairs a name with a factory, so a step is built only when the factory is called with its level.
// make_shared is needed because a step hands itself out through shared_from_this().
template <class Step>
TutorialStepKind kind(const char* name) {
    return {name, [](ITutorialLevel& level) { return std::make_shared<Step>(level); }};
}

}  // namespace

// Builds a fresh map on each call, so a caller can take kinds off its queues without changing what
// the next call returns. The order inside a queue is the order in which the steps open.
std::map<std::string, std::deque<TutorialStepKind>> tutorialStepQueues() {
    using namespace view;
    using manager::TutorialManager;
    const std::string area1 = config::SceneNames::AREA1, area2 = config::SceneNames::AREA2;
    std::map<std::string, std::deque<TutorialStepKind>> queues;
    // Keys come from levelKey(), and a lookup has to form them the same way. Assigning to a key
    // again would replace its whole queue, so a further step belongs inside the braces.
    queues[TutorialManager::levelKey(area1, 1)] = {kind<FirstLevelIntroStep>("FirstLevelIntroStep"),
                                                   kind<FirstLevelDeckStep>("FirstLevelDeckStep"),
                                                   kind<FirstLevelEndStep>("FirstLevelEndStep")};
    queues[TutorialManager::levelKey(area1, 2)] = {kind<SecondLevelIntroStep>("SecondLevelIntroStep"),
                                                   kind<SecondLevelJockerStep>("SecondLevelJockerStep"),
                                                   kind<SecondLevelBoosterStep>("SecondLevelBoosterStep")};
    queues[TutorialManager::levelKey(area1, 6)] = {kind<FireCardLevelStep>("FireCardLevelStep")};
    queues[TutorialManager::levelKey(area1, 18)] = {kind<SpongeLevelStep>("SpongeLevelStep")};
    queues[TutorialManager::levelKey(area2, 10)] = {kind<RibbonLevelStep>("RibbonLevelStep")};
    return queues;
}

}  // namespace quarryDeal::interfaces
