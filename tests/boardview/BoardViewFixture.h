// Set-up of the board view tests: the level controller fixture (fresh
// process-wide state, a root clock carrying "minigame", virtual time, fixture
// levels, scripted cards) plus the built application folder's "common" and
// "minigameScene" pictures (loaded once per program), a 1365 x 768 stage and
// the real board view on it, touched through the stage like a finger.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "minigame/MinigameFixture.h"
#include "platform/app/Application.h"
#include "platform/display/Stage.h"
#include "platform/display/Touch.h"
#include "quarryDeal/manager/MainAssetManager.h"
#include "quarryDeal/view/minigame/CardView.h"
#include "quarryDeal/view/minigame/MinigameView.h"

namespace boardview_test {

using minigame_test::LevelSpec;
using minigame_test::Slot;
using quarryDeal::interfaces::IMinigameView;
using quarryDeal::model::Card;
using quarryDeal::model::CardList;
using quarryDeal::model::CardPtr;
using quarryDeal::view::CardView;
using quarryDeal::view::CardViewRef;
using quarryDeal::view::MinigameView;
using namespace minigame_test;  // ranks

class BoardViewTest : public minigame_test::MinigameTest {
protected:
    static void SetUpTestSuite() {
        auto& assets = quarryDeal::manager::MainAssetManager::instance();
        if (assets.isInitialized()) return;
        platform::app::Application::resetForTests();
        platform::app::Application::instance().setAppDirectory(QD_TEST_APP_DIR);
        assets.init();
        for (const char* group : {"common", "minigameScene"}) {
            assets.preloadAssetsBySceneName(group);
            for (int turns = 0; platform::app::Application::instance().hasPendingTasks() && turns < 100000; ++turns)
                platform::app::Application::instance().runTasks();
        }
    }

    void SetUp() override {
        platform::app::Application::resetForTests();
        app().setAppDirectory(QD_TEST_APP_DIR);
        app().setViewportSize(1920, 1080);
        MinigameTest::SetUp();
        // The rules hang the board's clock on the root for a level's life.
        quarryDeal::manager::JugglerManager::instance().attach(minigameClock());
        board = std::make_shared<MinigameView>();
        app().stage()->addChild(board);
    }

    void TearDown() override {
        if (controller) controller->clean();
        controller.reset();
        if (board) {
            board->clean();
            board->removeFromParent();
        }
        MinigameTest::TearDown();
    }

    static const std::shared_ptr<platform::anim::Juggler>& minigameClock() {
        return quarryDeal::manager::JugglerManager::instance().minigame();
    }
    static platform::app::Application& app() { return platform::app::Application::instance(); }
    static platform::display::Stage& stage() { return *app().stage(); }

    // Records the board's events with the virtual time they came at.
    struct Heard {
        std::string name;
        platform::Value data;
        double at;
    };
    void record(const std::vector<std::string>& names) {
        for (const auto& name : names)
            board->addEventListener(
                name, [this](platform::Event& e) { events.push_back({e.type(), e.data(), now}); }, owner);
    }
    std::size_t count(const std::string& name) const {
        std::size_t n = 0;
        for (const auto& h : events) n += h.name == name;
        return n;
    }
    const Heard* first(const std::string& name) const {
        for (const auto& h : events)
            if (h.name == name) return &h;
        return nullptr;
    }

    // Virtual time in frames of 1/60 s; `now` follows.
    void run(double seconds) {
        const double step = 1.0 / 60.0;
        for (double t = 0; t < seconds - 1e-9; t += step) {
            platform::Time::advance(step * 1000.0);
            root->advanceTime(step);
            now += step;
        }
    }

    // The centre of a card on the stage.
    static platform::display::Point centreOf(const CardView& view) {
        return view.view()->localToGlobal({view.width() / 2, view.height() / 2});
    }
    static platform::display::Point centreOf(const platform::display::DisplayObject& object) {
        const auto box = object.getBounds(nullptr);
        return {box.x + box.width / 2, box.y + box.height / 2};
    }
    void touch(platform::display::TouchPhase phase, platform::display::Point at, int id = 1) {
        stage().processTouch(id, phase, at.x, at.y);
    }
    void tapAt(platform::display::Point at) {
        touch(platform::display::TouchPhase::Began, at);
        touch(platform::display::TouchPhase::Ended, at);
    }

    // Cards at design places (ranks ace, 2, 3...), stacking indexes 0, 1, 2... unless given.
    static CardList cardsAt(const std::vector<std::pair<double, double>>& places, bool faceUp = true,
                            const std::vector<unsigned>& indexes = {}) {
        CardList cards;
        for (std::size_t i = 0; i < places.size(); ++i) {
            auto card = std::make_shared<Card>(static_cast<unsigned>(i % 13), static_cast<unsigned>(i % 4));
            quarryDeal::model::CardDefinition slot;
            slot.x = places[i].first;
            slot.y = places[i].second;
            slot.index = i < indexes.size() ? indexes[i] : static_cast<unsigned>(i);
            slot.isActive = faceUp;
            card->initWithBoardDefinition(slot);
            cards.push_back(card);
        }
        return cards;
    }

    // The board view dealt with `cards` (hand and joker given or none), its
    // deal run to its end and its controls enabled, as the rules do.
    void deal(const CardList& cards, const CardPtr& hand = nullptr, const CardPtr& jocker = nullptr) {
        board->createView();
        board->initCardsView(cards, hand ? hand : std::make_shared<Card>(K, 0), jocker);
        board->updateDeckView(5);
        run(0.1 + 0.08 * static_cast<double>(cards.size()) + 0.3);
        board->enableDeck(true);
        board->enableBoard(true);
        board->enableJocker(true);
    }

    // The level controller on the real board view, dealt and ready.
    quarryDeal::controller::MinigameController& startReal(const LevelSpec& spec, std::vector<unsigned> ranks) {
        level = minigame_test::makeLevel(spec);
        controller = std::make_shared<quarryDeal::controller::MinigameController>(board);
        controller->setCardProvider(std::make_shared<ScriptedCards>(std::move(ranks)));
        platform::Value flags = platform::Value::array();
        for (int i = 0; i < 4; ++i) flags.push(false);
        controller->init(platform::Value::object(
            {{"levelDefinition", platform::Value::ref<quarryDeal::model::LevelDefinition>(level)}, {"softBoosters", flags}}));
        run(1.0 + 0.08 * static_cast<double>(spec.slots.size()));
        return *controller;
    }

    std::shared_ptr<MinigameView> board;
    std::vector<Heard> events;
    platform::Lifetime owner;
    double now = 0;
};

}  // namespace boardview_test
