// Set-up of the tutorial tests: the board view fixture (the real board view
// with the built "common" and "minigameScene" pictures on a stage, the level
// controller, virtual time) plus the layers a level runs under — a game
// layer with the top bar's layer and the tutorial layer above the board —
// and the tutorial manager handed to the level controller as start-up does.
// The top bar is a stand-in with the five booster slot groups of its layout,
// so tests can touch them.
#pragma once

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "boardview/BoardViewFixture.h"
#include "platform/display/Quad.h"
#include "quarryDeal/config/LayerNames.h"
#include "quarryDeal/manager/LanguageManager.h"
#include "quarryDeal/manager/TutorialManager.h"
#include "quarryDeal/view/BaseView.h"
#include "quarryDeal/view/Theme.h"
#include "quarryDeal/view/tutorial/FirstLevelSteps.h"
#include "quarryDeal/view/tutorial/ObstacleSteps.h"
#include "quarryDeal/view/tutorial/SecondLevelSteps.h"
#include "quarryDeal/view/tutorial/TutorialStep.h"

namespace tutorial_test {

using boardview_test::BoardViewTest;
using minigame_test::LevelSpec;
using minigame_test::Slot;
using quarryDeal::manager::TutorialManager;
using quarryDeal::view::TutorialStep;
using namespace minigame_test;  // ranks

class TutorialTest : public BoardViewTest {
protected:
    void SetUp() override {
        TutorialManager::resetForTests();
        BoardViewTest::SetUp();
        if (!quarryDeal::view::Theme::isInitialized()) quarryDeal::view::Theme::initialize(QD_TEST_APP_DIR);
        // The steps' texts in English.
        std::ifstream file(std::string(QD_TEST_APP_DIR) + "/assets/langs/en_EN.json");
        std::stringstream text;
        text << file.rdbuf();
        quarryDeal::manager::LanguageManager::initWithParsedJson(platform::Value::parse(text.str()));
        // The board lies in the game layer below the top bar and the tutorial, as in the game.
        board->removeFromParent();
        gameLayer = std::make_shared<quarryDeal::view::BaseView>();
        gameLayer->setX(0);
        stage().addChild(gameLayer);
        gameLayer->addChild(board);
        hudLayer = std::make_shared<platform::display::Sprite>();
        hudLayer->setName(quarryDeal::config::LayerNames::HUD_LAYER);
        gameLayer->addChild(hudLayer);
        tutorialLayer = std::make_shared<platform::display::Sprite>();
        tutorialLayer->setName(quarryDeal::config::LayerNames::TUTORIAL_LAYER);
        gameLayer->addChild(tutorialLayer);
        tutorial().setTutorialLayer(tutorialLayer);
        MinigameController::services().tutorial = TutorialManager::shared();
    }

    void TearDown() override {
        BoardViewTest::TearDown();
        quarryDeal::manager::LanguageManager::resetForTests();
        TutorialManager::resetForTests();
        if (gameLayer) gameLayer->removeFromParent();
    }

    static TutorialManager& tutorial() { return TutorialManager::instance(); }
    static std::shared_ptr<TutorialStep> openStep() {
        return std::dynamic_pointer_cast<TutorialStep>(tutorial().openStep());
    }
    static TutorialStep* step() { return openStep().get(); }
    template <class Step>
    static Step* stepAs() {
        return dynamic_cast<Step*>(step());
    }

    // The top bar's five booster slots, 50 x 50 design units each, as its layout has them.
    void addHudBoosterSlots() {
        auto bar = std::make_shared<quarryDeal::view::BaseView>();
        hudLayer->addChild(bar);
        for (int i = 0; i < 5; ++i) {
            auto slot = std::make_shared<platform::display::Sprite>();
            slot->setName("boostContainer_" + std::to_string(i));
            slot->setPosition((130 + 56 * i) * 1.28, 4 * 1.28);
            auto face = std::make_shared<platform::display::Quad>(64, 64, 0x553366);
            slot->addChild(face);
            bar->addChild(slot);
            hudSlots.push_back(slot);
        }
    }

    // A level of that area and number, on the real board view; the cards come
    // from `ranks` unless the tutorial puts in a fixed deal.
    MinigameController& startLevel(const std::string& area, int number, std::vector<Slot> slots,
                                   std::vector<unsigned> ranks, int jokers = 0) {
        LevelSpec spec;
        spec.area = area;
        spec.levelNumber = number;
        spec.slots = std::move(slots);
        spec.jokers = jokers;
        spec.deckCards = 5;
        return startReal(spec, std::move(ranks));
    }

    // The deepest object under a stage point.
    platform::display::DisplayObject* hitAt(double x, double y) { return stage().hitTest({x, y}); }
    bool isMask(const platform::display::DisplayObject* o) const {
        if (!step()) return false;
        for (const auto& mask : step()->masks())
            if (mask.get() == o) return true;
        return false;
    }
    // A finger on a board card, on the deck, then time for the motions.
    void tapCard(const quarryDeal::model::CardPtr& card, double wait = 0.6) {
        tapAt(centreOf(*board->boardViewOf(card)));
        run(wait);
    }
    void tapDeckButton(double wait = 0.6) {
        tapAt(centreOf(*board->deckButton()));
        run(wait);
    }
    // Sends the rules' run report.
    void sendRun(int progress) {
        bus().dispatchEventWith("updatecombo", false, platform::Value::object({{"currentProgress", progress}}));
    }

    std::shared_ptr<quarryDeal::view::BaseView> gameLayer;
    std::shared_ptr<platform::display::Sprite> hudLayer, tutorialLayer;
    std::vector<std::shared_ptr<platform::display::Sprite>> hudSlots;
};

// The first level's thirteen slots (a back row of seven face down under a
// front row of six), as the shipped level has them.
inline std::vector<Slot> firstLevelSlots() {
    std::vector<Slot> slots;
    for (int i = 0; i < 7; ++i) slots.push_back({175.0 + 75 * i, 200, false, i == 1 || i == 6});
    for (int i = 0; i < 6; ++i) slots.push_back({212.0 + 75 * i, 250, true, false});
    return slots;
}

}  // namespace tutorial_test
