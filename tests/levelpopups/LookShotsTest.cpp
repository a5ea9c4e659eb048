// The finished look of the level screens at the stage widths of common
// screens (1024, 1365 and 1536 units: 4:3, 16:9 and 2:1): the intro, the
// outro, the fail popup and a dealt board with its end buttons, each drawn
// headless into levelpopups_look_<screen>_<width>.png among the test
// artefacts, with what can be measured: texts fit their boxes on one line and
// come from the language table, nothing covers the hand card or the joker
// counter, and the table background covers the stage, also after a resize.
#include <fstream>
#include <sstream>

#include "LevelPopupsSupport.h"
#include "platform/display/TextField.h"
#include "quarryDeal/config/LayerNames.h"
#include "quarryDeal/config/PopupNames.h"
#include "quarryDeal/manager/JugglerManager.h"
#include "quarryDeal/manager/LanguageManager.h"
#include "quarryDeal/manager/LeaderboardManager.h"
#include "quarryDeal/manager/MainAssetManager.h"
#include "quarryDeal/manager/SaveProgressManager.h"
#include "quarryDeal/model/Booster.h"
#include "quarryDeal/model/Card.h"
#include "quarryDeal/model/CardDefinition.h"
#include "quarryDeal/model/LevelDefinition.h"
#include "quarryDeal/model/MinigameResult.h"
#include "quarryDeal/model/Player.h"
#include "quarryDeal/model/Price.h"
#include "quarryDeal/view/minigame/CardView.h"
#include "quarryDeal/view/minigame/MinigameView.h"
#include "quarryDeal/view/popups/MinigameIntroPopup.h"

using namespace levelpopups_test;
using platform::display::Rectangle;
using quarryDeal::config::GlobalConfig;
using quarryDeal::config::PopupNames;
using quarryDeal::manager::LanguageManager;
using quarryDeal::view::MinigameIntroPopup;

namespace {

// Each id is also a file name: useLanguage() reads assets/langs/<id>.json under the test app
// directory, so a new entry here needs its table there.
const char* const LANGUAGES[] = {"en_EN", "de_DE", "es_ES", "fr_FR", "it_IT", "no_NO", "pl_PL", "pt_PT", "sv_SV"};
const int WIDTHS[] = {1024, 1365, 1536};

// Strict comparisons, so boxes that merely share an edge do not overlap: one spanning x 0 to 100
// and another starting at x 100 give 100 < 100, which is false.
bool overlap(const Rectangle& a, const Rectangle& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
// Each edge may stick out by up to `slack` units, which absorbs fractions in measured bounds: with
// the default, an inner left edge 0.4 outside still passes and one 0.6 outside fails.
bool inside(const Rectangle& inner, const Rectangle& outer, double slack = 0.5) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.x + inner.width <= outer.x + outer.width + slack &&
           inner.y + inner.height <= outer.y + outer.height + slack;
}

// Fixture for the pictures and measurements: a player with coins, a recording progress store and,
// once dealBoard() has run, a board that the checks and the shots share through `board`.
class Look : public LevelPopupsTest {
protected:
    // Hides the base's static set-up, so it has to call it by name. The textures are loaded once
    // for the suite and not again if both the table background and the card deck are already
    // there.
    static void SetUpTestSuite() {
        LevelPopupsTest::SetUpTestSuite();
        auto& assets = quarryDeal::manager::MainAssetManager::instance();
        if (assets.hasTexture(quarryDeal::view::MinigameView::BACKGROUND) && assets.hasTexture("cards_Deck")) return;
        platform::app::Application::instance().setAppDirectory(QD_TEST_APP_DIR);
        assets.preloadAssetsBySceneName("minigameScene");
        // Preloading leaves its work as application tasks, so they are run here until none is
        // pending. The limit on turns ends the loop even if a task keeps queueing another.
        for (int turns = 0; platform::app::Application::instance().hasPendingTasks() && turns < 100000; ++turns)
            platform::app::Application::instance().runTasks();
    }
    // Manager and config state is static and outlives a test, so what these screens read is set
    // afresh here: local mode, an empty leaderboard, the scripted store, a player with 250 coins
    // and the boosters.
    void SetUp() override {
        LevelPopupsTest::SetUp();
        GlobalConfig::REMOTE = false;
        quarryDeal::manager::LeaderboardManager::resetForTests();
        store = std::make_shared<ScriptedStore>();
        quarryDeal::manager::SaveProgressManager::LocalStore hooks;
        // The hook captures its own shared pointer, so the store lives as long as the hook does,
        // whatever happens to the fixture's member.
        hooks.instance = [s = store] { return s; };
        quarryDeal::manager::SaveProgressManager::setLocalStore(hooks);
        GlobalConfig::player = std::make_shared<quarryDeal::model::Player>("fb-me", "Me");
        GlobalConfig::player->setSoftCurrency(250);
        GlobalConfig::softBoostersDefinition.clear();
        // Four soft-currency boosters at 100 each: the balance of 250 covers one or two of them,
        // but not all four.
        for (int i = 0; i < 4; ++i)
            GlobalConfig::softBoostersDefinition.push_back(std::make_shared<quarryDeal::model::Booster>(
                "soft_" + std::to_string(i), quarryDeal::model::Price(100, quarryDeal::model::Price::SOFT_CURRENCY)));
    }
    // A test that stops at a failed assertion can leave a board behind, so it is cleaned here,
    // before the managers are reset and the base fixture is taken down.
    void TearDown() override {
        if (board) board->clean();
        board.reset();
        GlobalConfig::softBoostersDefinition.clear();
        quarryDeal::manager::LeaderboardManager::resetForTests();
        quarryDeal::manager::SaveProgressManager::resetForTests();
        LevelPopupsTest::TearDown();
    }
    // A stage `width` units wide: the viewport in its proportion, 768 high.
    void useWidth(int width) {
        // With a height of 768 one stage unit is expected to equal one viewport pixel, so 1365
        // pixels give a stage 1365 units wide. The assertion checks this before anything is laid
        // out or measured.
        app().setViewportSize(width, 768);
        ASSERT_EQ(app().stageSize().width, width);
        gameView->gameLayer()->reorganizeAssets();
    }
    // Replaces the language table for the whole program, so call it before opening a popup whose
    // texts are compared with byKey().
    static void useLanguage(const std::string& id) {
        std::ifstream in(std::string(QD_TEST_APP_DIR) + "/assets/langs/" + id + ".json", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        bool ok = false;
        auto table = platform::Value::parse(text.str(), &ok);
        ASSERT_TRUE(ok) << id;
        LanguageManager::initWithParsedJson(table);
    }
    void shootAt(const std::string& screen, int width) { shoot("look_" + screen + "_" + std::to_string(width), width); }

    // Gives null when the factory makes no popup or one of another type, since the cast passes
    // null on; callers assert the result before using it.
    std::shared_ptr<MinigameIntroPopup> openIntro() {
        auto level = std::make_shared<quarryDeal::model::LevelDefinition>(
            platform::Value::array(), platform::Value::object({{"levelTime", 150},
                                                               {"objectives", platform::Value::array({1, 0, 800, 1})}}));
        level->setLevelName("level_1");
        level->setCountryName("area1");
        level->setGlobalLevelNumber(1);
        return std::dynamic_pointer_cast<MinigameIntroPopup>(
            open(PopupNames::MINIGAME_INTRO_POPUP,
                 platform::Value::object({{"levelDefinition", platform::Value::ref(level)}, {"lives", 3}})));
    }
    // Clearing is followed by a second of clock time, so whatever the closing started has run
    // before the next popup opens or the next picture is drawn.
    void closeAll() {
        platform::ui::PopUpManager::clearPopups();
        advance(1.0);
    }
    // A dealt board on the card-game layer, with its end buttons shown.
    void dealBoard() {
        // The card game has a juggler of its own. It is attached before the board is built so that
        // advance() moves the board's animations too.
        auto& clocks = quarryDeal::manager::JugglerManager::instance();
        clocks.attach(clocks.minigame());
        board = std::make_shared<quarryDeal::view::MinigameView>();
        gameView->addViewToLayer(quarryDeal::config::LayerNames::MINI_GAME_LAYER, board);
        board->reorganizeAssets();
        board->createView();
        quarryDeal::model::CardList cards;
        // Seven open slots in one row, 115 units apart: x runs from 150 to 150 + 115 * 6 = 840,
        // which lies within even the narrowest stage of 1024. The first card argument runs 0, 2,
        // ... 12 and the second cycles through 0 to 3.
        for (int i = 0; i < 7; ++i) {
            auto card = std::make_shared<quarryDeal::model::Card>(static_cast<unsigned>(i * 2), static_cast<unsigned>(i % 4));
            quarryDeal::model::CardDefinition slot;
            slot.x = 150 + 115 * i;
            slot.y = 220;
            slot.index = static_cast<unsigned>(i);
            slot.isActive = true;
            card->initWithBoardDefinition(slot);
            cards.push_back(card);
        }
        board->initCardsView(cards, std::make_shared<quarryDeal::model::Card>(13u, 2u), nullptr);
        board->updateDeckView(0);
        board->updateJockersCount(0);
        board->updateJockerView(nullptr);
        // The deal gets its time before the end buttons are asked for, and the buttons get theirs
        // after it. Bounds measured in mid-animation would describe a passing position.
        advance(1.5);
        board->showEndGameButtons(true);
        advance(1.0);
    }
    // Expects a board from dealBoard() with its end buttons shown. All boxes are taken with
    // getBounds(nullptr), so they share one coordinate space and can be compared directly.
    void expectBoardLooksFinished(int width) {
        SCOPED_TRACE("board at " + std::to_string(width));
        const auto stageBox = Rectangle(0, 0, width, 768);
        // The stage is the inner box here: the background may reach beyond it on every side but
        // may not fall short of it by more than half a unit.
        EXPECT_TRUE(inside(stageBox, board->tableBackground()->getBounds(nullptr)))
            << "the table background covers the stage";
        ASSERT_TRUE(board->handCardView() && board->handCardView()->view());
        const auto hand = board->handCardView()->view()->getBounds(nullptr);
        // Visibility is asserted first, because a hidden control that keeps clear of the hand card
        // would prove nothing about the finished screen.
        for (const auto& control : {board->endGameButton(), board->buyCardsButton(), board->buyJockerButton()}) {
            ASSERT_TRUE(control->visible());
            const auto box = control->getBounds(nullptr);
            EXPECT_FALSE(overlap(box, hand)) << control->label() << " lies over the hand card: " << box.x << "," << box.y
                                             << " " << box.width << "x" << box.height << " and " << hand.x << ","
                                             << hand.y << " " << hand.width << "x" << hand.height;
        }
        EXPECT_FALSE(overlap(board->buyJockerButton()->getBounds(nullptr), board->jockerCounter()->getBounds(nullptr)))
            << "the joker counter is not covered";
        const auto* label = board->endGameButton()->labelField();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->lineCount(), 1);
        EXPECT_TRUE(inside(label->getBounds(nullptr), board->endGameButton()->getBounds(nullptr)))
            << "END GAME stays on its button";
    }

    std::shared_ptr<ScriptedStore> store;
    std::shared_ptr<quarryDeal::view::MinigameView> board;
};

// One board per width stays under all the popups, as in a real level. Each popup is drawn after
// open() has run its drop-in, then cleared, so no picture shows two of them.
TEST_F(Look, TheLevelScreensAtEachWidth) {
    for (int width : WIDTHS) {
        SCOPED_TRACE(width);
        useWidth(width);
        dealBoard();
        expectBoardLooksFinished(width);
        shootAt("board", width);

        auto intro = openIntro();
        ASSERT_TRUE(intro);
        shootAt("intro", width);
        closeAll();

        open(PopupNames::MINIGAME_FAIL_POPUP, platform::Value::object({{"toRemoteData", platform::Value::object()}}));
        shootAt("fail", width);
        closeAll();

        auto result = std::make_shared<quarryDeal::model::MinigameResult>();
        result->gameWon = true;
        result->levelNumber = result->globalLevelNumber = 1;
        result->levelName = "level_1";
        result->country = "area1";
        open(PopupNames::MINIGAME_OUTRO_POPUP,
             platform::Value::object({{"result", platform::Value::ref(result)}, {"toRemoteData", platform::Value::object()}}));
        shootAt("outro", width);
        closeAll();
        // The layer refers to the board as well, so it must be taken off its parent; dropping only
        // this pointer would leave it under the board dealt for the next width.
        board->clean();
        board->removeFromParent();
        board.reset();
    }
}

// Deals once at 1365, then widens to 1536 and narrows to 1024 with that same board. Both
// directions must pass the checks that a freshly dealt board passes.
TEST_F(Look, AResizeLaysTheBoardOutAsAStartAtThatSizeDoes) {
    useWidth(1365);
    dealBoard();
    for (int width : {1536, 1024}) {
        SCOPED_TRACE(width);
        useWidth(width);
        // useWidth() lays out the game layer; the board's own layout is asked for here, before its
        // boxes are measured.
        board->reorganizeAssets();
        expectBoardLooksFinished(width);
        shootAt("board_resized", width);
    }
}

// Every text drawn on the popups' art comes from the language table, in a
// box that holds it on one line.
TEST_F(Look, TitlesAndRibbonsReadInEachLanguageOnOneLine) {
    for (const char* id : LANGUAGES) {
        SCOPED_TRACE(id);
        useLanguage(id);
        auto intro = openIntro();
        ASSERT_TRUE(intro);
        const auto& title = intro->levelTitle();
        ASSERT_TRUE(title);
        // Comparing with the table just loaded, not with a fixed word, catches a title that is
        // hard-coded or kept from the language before.
        EXPECT_EQ(title->text(), LanguageManager::byKey("level"));
        EXPECT_EQ(title->lineCount(), 1);
        EXPECT_LE(title->textBounds().width, title->boxWidth());
        auto header = std::dynamic_pointer_cast<platform::display::TextField>(
            intro->contentChild(quarryDeal::view::BasePopup::HEADER_TEXT));
        ASSERT_TRUE(header);
        EXPECT_EQ(header->text(), LanguageManager::byKey(MinigameIntroPopup::HEADER_KEY));
        EXPECT_EQ(header->lineCount(), 1);
        EXPECT_LE(header->textBounds().width, header->boxWidth() + 0.5);
        for (const auto& button : {intro->inviteButton(), intro->okButton()}) {
            ASSERT_TRUE(button);
            EXPECT_FALSE(button->label().empty()) << "every button says what it does";
        }
        // A single language is drawn as a sample; the others are covered by the measurements
        // above.
        if (std::string(id) == "de_DE") shootAt("intro_de_DE", 1365);
        closeAll();
    }
}

}  // namespace
