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
// The guide figure stands this many stage units higher than built.
constexpr double GUIDE_LIFT = 150;
// The first level's board fills the middle of the screen from its back row
// down, so its cloud is a wide, low strip between the top bar and the back
// row (stage units; the height in design units), with its pointer turned to
// the guide's face on its left: the cards the hints point at stay in sight.
constexpr double CLOUD_WIDTH = 500;
constexpr double CLOUD_HEIGHT = 70;
constexpr double CLOUD_TOP = 96;
constexpr double POINTER_BOTTOM = 70;
constexpr double PI = 3.14159265358979323846;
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
    constructInfoCook(manager::LanguageManager::byKey(textKey), CLOUD_WIDTH, CLOUD_HEIGHT, 18);
    cookAsset()->setY(cookAsset()->y() - GUIDE_LIFT);
    cloudContainer()->setY(CLOUD_TOP - bgImage()->y());
    // Mirrored, then turned a quarter: its tip points down and left, its base
    // along the cloud's left edge, ending this far below the cloud's top.
    pointer()->setScaleX(-1);
    pointer()->setRotation(PI / 2);
    pointer()->setPosition(bgImage()->x() + 2, bgImage()->y() + POINTER_BOTTOM);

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
