#include "quarryDeal/view/tutorial/FirstLevelSteps.h"

#include "platform/core/Log.h"
#include "quarryDeal/config/Language.h"
#include "quarryDeal/config/SceneNames.h"
#include "quarryDeal/event/EventNames.h"
#include "quarryDeal/event/GameEventDispatcher.h"
#include "quarryDeal/interfaces/ITutorial.h"
#include "quarryDeal/manager/LanguageManager.h"
#include "quarryDeal/manager/MainAssetManager.h"
#include "quarryDeal/model/LevelDefinition.h"
#include "quarryDeal/model/TutorialStep1CardProvider.h"

namespace quarryDeal::view {

namespace {
const char* const LOG = "tutorial";
// The guide figure and its cloud stand this many stage units higher than built.
constexpr double GUIDE_LIFT = 150;
}  // namespace

void putInFixedDeal(interfaces::ITutorialLevel& level) {
    const platform::Value deals =
        manager::MainAssetManager::instance().getJson("tutorialCardsDefinition", config::SceneNames::COMMON);
    const auto& definition = level.levelDefinition();
    const std::string key = definition.countryName() + "_" + definition.levelName();
    const platform::Value& deal = deals.get(key);
    if (!deal.isObject()) {
        platform::Log::warn(LOG, "no fixed deal for " + key + "; the level is dealt from the shuffled shoe");
        return;
    }
    level.setCardProvider(std::make_shared<model::TutorialStep1CardProvider>(deal));
}

FirstLevelStep::FirstLevelStep(interfaces::ITutorialLevel& level, const std::string& textKey,
                               double firstHintDelay, bool boardFree, int endAtRun)
    : TutorialStep(level) {
    constructInfoCook(manager::LanguageManager::byKey(textKey), 280, 100, 18);
    cookAsset()->setY(cookAsset()->y() - GUIDE_LIFT);
    cloudContainer()->setY(cloudContainer()->y() - GUIDE_LIFT);

    constructHintCat();
    listenToHints();
    addHitntDelay(firstHintDelay);

    blockBoosters();
    blockJocker();
    if (boardFree)
        blockDeck();
    else
        blockBoard();

    if (endAtRun >= 0)
        event::GameEventDispatcher::instance().addEventListener(
            std::string(event::EventNames::UPDATE) + event::EventNames::COMBO,
            [this, endAtRun](platform::Event& e) {
                if (e.data().get("currentProgress").asInt(-1) == endAtRun) advanceTutorial();
            },
            _lifetime);
}

void FirstLevelStep::showHint(double, double, const std::string&) { showCardHint(); }

FirstLevelIntroStep::FirstLevelIntroStep(interfaces::ITutorialLevel& level)
    : FirstLevelStep((putInFixedDeal(level), level), config::Language::FIRST_LEVEL_TUTORIAL_INTRO, FIRST_HINT_DELAY_S,
                     true, END_AT_RUN) {}

FirstLevelDeckStep::FirstLevelDeckStep(interfaces::ITutorialLevel& level)
    : FirstLevelStep(level, config::Language::FIRST_LEVEL_TUTORIAL_DECK, FIRST_HINT_DELAY_S, false, END_AT_RUN) {}

FirstLevelEndStep::FirstLevelEndStep(interfaces::ITutorialLevel& level)
    : FirstLevelStep(level, config::Language::FIRST_LEVEL_TUTORIAL_END, FIRST_HINT_DELAY_S, true, -1) {}

}  // namespace quarryDeal::view
