/*
 * Each constructor builds a whole step from the parts of the base class: the guide with its cloud,
 * the masks over the controls the player must leave alone, and the single event that ends the
 * step. The first two steps wait for that event on the game-wide dispatcher, the last one on its
 * own button, and all three answer it with advanceTutorial(). The listeners are tied to _lifetime,
 * so closing a step also ends its wait.
 */
#include "quarryDeal/view/tutorial/SecondLevelSteps.h"

#include <cmath>

#include "platform/ui/UiEvents.h"
#include "quarryDeal/config/FontNames.h"
#include "quarryDeal/config/Language.h"
#include "quarryDeal/event/EventNames.h"
#include "quarryDeal/event/GameEventDispatcher.h"
#include "quarryDeal/interfaces/IMinigameView.h"
#include "quarryDeal/interfaces/ITutorial.h"
#include "quarryDeal/manager/LanguageManager.h"
#include "quarryDeal/view/Theme.h"
#include "quarryDeal/view/tutorial/FirstLevelSteps.h"

namespace quarryDeal::view {

namespace {
// The guide figure and its cloud of the intro and joker steps stand this
// many stage units higher than built.
constexpr double GUIDE_LIFT = 150;

// The lift has to follow constructInfoCook(), which creates both objects. Cloud, pointer and text
// are children of one container, so moving the container keeps them together.
void buildLiftedGuide(TutorialStep& step, const std::string& textKey) {
    step.constructInfoCook(manager::LanguageManager::byKey(textKey), 280, 100, 18);
    step.cookAsset()->setY(step.cookAsset()->y() - GUIDE_LIFT);
    step.cloudContainer()->setY(step.cloudContainer()->y() - GUIDE_LIFT);
}
}  // namespace

// ------------------------------------------------------------ intro

SecondLevelIntroStep::SecondLevelIntroStep(interfaces::ITutorialLevel& level) : TutorialStep(level) {
    putInFixedDeal(level);
    buildLiftedGuide(*this, config::Language::SECOND_LEVEL_TUTORIAL_INTRO);
    constructHintCat();
    addHitntDelay(HINT_DELAY_S);
    // The joker slot is the one masked region left open, because using the joker is what ends this
    // step.
    blockBoosters();
    blockBoard();
    blockDeck();
    event::GameEventDispatcher::instance().addEventListener(
        interfaces::IMinigameView::JOCKER_SELECTED, [this](platform::Event&) { advanceTutorial(); }, _lifetime);
}

// The delayed hint arrives here with (0, 0, "top"), so the arguments are dropped for the step's
// own target. Naming the base version keeps the call from coming back to this override.
void SecondLevelIntroStep::showHint(double, double, const std::string&) {
    TutorialStep::showHint(HINT_X, HINT_Y, BOTTOM);
}

// ------------------------------------------------------------ the joker

SecondLevelJockerStep::SecondLevelJockerStep(interfaces::ITutorialLevel& level) : TutorialStep(level) {
    buildLiftedGuide(*this, config::Language::SECOND_LEVEL_TUTORIAL_JOCKER);
    // Only the board stays open, so the player can go on with nothing but a card.
    blockBoosters();
    blockDeck();
    blockJocker();
    event::GameEventDispatcher::instance().addEventListener(
        std::string(event::EventNames::UPDATE) + event::EventNames::COMBO,
        [this](platform::Event& e) {
            // Only a progress of exactly 1 closes the step; 0 or 2 leaves it open.
            if (e.data().get("currentProgress").asInt(-1) == END_AT_RUN) advanceTutorial();
        },
        _lifetime);
}

// ------------------------------------------------------------ the boosters

SecondLevelBoosterStep::SecondLevelBoosterStep(interfaces::ITutorialLevel& level) : TutorialStep(level) {
    const double cloudWidth = scaled(280);
    constructInfoCook(manager::LanguageManager::byKey(config::Language::SECOND_LEVEL_TUTORIAL_BOOSTER), cloudWidth,
                      100, 18);
    auto cloud = cloudContainer();

    // The four pictures in a row, the hammer 5 units after the pan, the drop
    // and the broom each overlapping the picture before by 5.
    auto row = std::make_shared<platform::display::Sprite>();
    row->setTouchable(false);
    // The right edge of the row so far. With four pictures 60 wide they start at 0, 65, 120 and
    // 175, and the row ends at 235.
    double right = 0;
    for (std::size_t i = 0; i < BOOSTER_PICTURES.size(); ++i) {
        auto image = picture(BOOSTER_PICTURES[i]);
        const double x = i == 0 ? 0 : i == 1 ? right + 5 : right - 5;
        image->setX(x);
        right = std::max(right, x + image->width());
        row->addChild(image);
        _pictures.push_back(image);
    }
    // Centres the row in the cloud, whose left edge is at 170. At a scale factor of 1, a row of
    // 235 in a cloud of 280 starts at 170 + trunc(22.5) = 192.
    row->setPosition(scaled(170) + std::trunc(cloudWidth / 2 - right / 2), scaled(330));
    cloud->addChild(row);

    // The cloud grows from 100 to 190 design units, from 243 down to 433, which is why the pointer
    // moves to 433 below. The text field keeps its old box in the upper part.
    bgImage()->setHeight(scaled(190));

    _goodLuck = std::make_shared<platform::display::TextField>(cloudWidth - 20, 26,
                                                               manager::LanguageManager::byKey(GOOD_LUCK_KEY),
                                                               config::FontNames::MAIN_FONT, 18, GOOD_LUCK_COLOR);
    _goodLuck->setHAlign(platform::display::HAlign::Center);
    _goodLuck->setAutoScale(true);
    _goodLuck->setTouchable(false);
    _goodLuck->setPosition(bgImage()->x() + scaled(10), scaled(380));
    cloud->addChild(_goodLuck);

    pointer()->setY(scaled(433));

    const double buttonWidth = scaled(80);
    _okButton = std::make_shared<platform::ui::Button>();
    _okButton->setStyleName(Theme::GREEN_SMALL_BUTTON);
    _okButton->setLabel("OK");
    _okButton->setSize(buttonWidth, scaled(40));
    _okButton->setPosition(scaled(170) + std::trunc(cloudWidth / 2 - buttonWidth / 2), scaled(412));
    _okButton->addEventListener(platform::ui::UiEvents::TRIGGERED, [this](platform::Event&) { advanceTutorial(); },
                                _lifetime);
    cloud->addChild(_okButton);

    cookAsset()->setY(cookAsset()->y() - scaled(50));
    cloud->setY(cloud->y() - scaled(150));

    // The masks were added by the base constructor and lie below the cloud, so the OK button still
    // gets its touches.
    blockAll();
}

void SecondLevelBoosterStep::clean() {
    // Has to come before the base call, which sets the flag tested here.
    if (isCleaned()) return;
    // The button is disposed with the step, once the sequencer lets it go:
    // its own trigger may be what closes the step.
    if (_okButton) _okButton->removeEventListeners(platform::ui::UiEvents::TRIGGERED);
    TutorialStep::clean();
}

}  // namespace quarryDeal::view
