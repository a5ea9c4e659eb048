// Small levels played through the level controller and the headless board
// view by scripted taps on the virtual clock: the deal, the set-up talk with
// the HUD, a level played to its end, the level without board cards,
// purchases during a level and the clean-up.
#include "MinigameFixture.h"

#include "quarryDeal/interfaces/IMinigameView.h"
#include "quarryDeal/manager/JugglerManager.h"
#include "quarryDeal/model/ShopDataProvider.h"
#include "quarryDeal/model/ShopItemDescription.h"

namespace minigame_test {
namespace {

using quarryDeal::interfaces::IMinigameView;
using quarryDeal::manager::JugglerManager;
using quarryDeal::model::Price;
using quarryDeal::model::ShopItemDescription;

// ---------------------------------------------------------------- the deal

TEST_F(MinigameTest, DealTakesBoardHandAndDeckFromTheFrontOfTheShoe) {
    start({.slots = {{0, 0, false}, {20, 20}, {400, 0}, {800, 0}}, .jokers = 1}, {R2, R3, R4, R5, R6, R8, R9});
    const auto& board = controller->board();
    ASSERT_EQ(board.size(), 4u);
    // Relies on the rank values being consecutive: R2 is 1, so slot 3 must hold 1 + 3 = 4, which
    // is R5.
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(board[i]->cardId, R2 + i);
    EXPECT_EQ(board[1]->cardPositionX, 20);
    EXPECT_FALSE(board[0]->isActive);
    EXPECT_EQ(controller->handCard()->cardId, R6);
    // The deck is drawn from its back, so the shoe card that follows the hand card lies last in
    // the list.
    EXPECT_EQ(controller->deck().back()->cardId, R8) << "the top of the deck is drawn next";
    // 52 cards less 4 on the board and 1 in the hand.
    EXPECT_EQ(controller->deck().size(), 47u) << "board and deck use a whole pack";
    EXPECT_EQ(controller->jockers().size(), 1u);
    const auto* dealt = view->lastCall("initCardsView");
    ASSERT_NE(dealt, nullptr);
    EXPECT_EQ(dealt->args.get("jocker").as<Card>(), controller->jockers().front());
    EXPECT_EQ(view->lastCall("updateDeckView")->args.asInt(), 47);
}

TEST_F(MinigameTest, SeededDealRepeatsAndBoostersAddCardsAndJokers) {
    const LevelSpec spec{.slots = {{0, 0}, {400, 0}, {800, 0}, {1200, 0}}, .jokers = 1};
    auto deal = [&](std::uint64_t seed) {
        // The seed is set right before the start, because the shuffle uses the shared generator
        // and whatever else draws from it in between would change the deal.
        platform::Random::instance().seed(seed);
        // The empty rank list leaves the default shuffled shoe in place. The two flags switched on
        // add five deck cards and one joker between them.
        start(spec, {}, R7, {false, true, true, false});
        std::vector<std::string> cards;
        for (const auto* pile : {&controller->board(), &controller->hand(), &controller->deck(),
                                 &controller->reservedDeck(), &controller->jockers()})
            for (const auto& c : *pile) cards.push_back(c->cardName + c->cardSuit);
        // The names are already copied as text, so the piles may go. Cleaning here lets the next
        // deal start without a running controller.
        controller->clean();
        return cards;
    };
    const auto first = deal(5);
    EXPECT_EQ(controller->deck().size(), 0u) << "cleaned";
    EXPECT_EQ(first, deal(5));
    EXPECT_NE(first, deal(6));

    // Dealt once more and not cleaned, because the pile sizes can be read only while the level
    // stands.
    platform::Random::instance().seed(5);
    start(spec, {}, R7, {false, true, true, false});
    EXPECT_EQ(controller->deck().size(), 52u) << "47 and the five extra cards";
    EXPECT_EQ(controller->reservedDeck().size(), 47u) << "two packs: 104 - 4 - 1 - 52";
    EXPECT_EQ(controller->jockers().size(), 2u);
}

// A source whose shoe comes up short; its refills are whole packs.
class ShortShoe : public ScriptedCards {
public:
    ShortShoe() : ScriptedCards({R3, R4}) {}
    // Ignores the requested size and hands out two cards, fewer than the board alone needs. The
    // inherited generateNextCards() then supplies packs of 52.
    CardList buildSuits(int, unsigned) override { return {std::make_shared<Card>(R3, 0), std::make_shared<Card>(R4, 1)}; }
};

TEST_F(MinigameTest, ShortShoeStillDealsBoardHandAndDeck) {
    level = makeLevel({.slots = {{0, 0}, {400, 0}, {800, 0}, {1200, 0}}, .globalLevel = 3});
    view = std::make_shared<HeadlessMinigameView>();
    controller = std::make_shared<MinigameController>(view);
    // Set up by hand because start() can install nothing but ScriptedCards. The init data also
    // leaves out softBoosters, so the level must start without that key.
    controller->setCardProvider(std::make_shared<ShortShoe>());
    controller->init(platform::Value::object({{"levelDefinition", platform::Value::ref<LevelDefinition>(level)}}));
    EXPECT_EQ(controller->board().size(), 4u);
    ASSERT_NE(controller->handCard(), nullptr);
    // The same 47 as with a full shoe: the two cards of the short one go to the board, and the
    // refill covers the other two slots, the hand and the deck.
    EXPECT_EQ(controller->deck().size(), 47u);
    EXPECT_EQ(controller->board()[0]->cardId, R3) << "the shoe's own cards come first";
    advance(1.0);
    EXPECT_TRUE(controller->playing());
}

TEST_F(MinigameTest, SetUpTalksToTheHudAndLoadsTheSounds) {
    // Listening has to begin before start(), since the commands and first HUD values are sent
    // during the set-up.
    listenToCommands();
    listen({MinigameController::UPDATE_TIP, "initcombo", "initOBJECTIVE_COLLECT_MARKED", "updatebooster_0",
            "updatebooster_3", "updatebooster_4"});
    player()->setBoosters(makeBoosters({2, 1, 1, 0, 5}));
    start({.slots = {{0, 0}, {400, 0}}}, {R2, R3, R4});

    ASSERT_NE(controller->endGameProgressManager(), nullptr);
    EXPECT_EQ(controller->endGameProgressManager()->requestResponseEventName(), "LevelFinished");
    EXPECT_TRUE(store->hasEventListener("LevelFinished")) << "the end-of-level reply is heard";

    // Fatal on purpose: the next lines index the first three commands and would read past the end
    // of a shorter list.
    ASSERT_GE(commands.size(), 3u);
    EXPECT_EQ(commands[0].first, "customizeHudCommand");
    EXPECT_EQ(commands[0].second.get("sceneName").asString(), "minigameScene");
    EXPECT_EQ(commands[1].first, "updateNotificationsCommand");
    EXPECT_EQ(commands[1].second.get("type").asString(), "stopDelay");
    EXPECT_EQ(commands[2].first, "managePreloaderCommand");
    // The default given to asBool is the wrong answer, so a missing key fails the check instead of
    // passing as false. The -1 defaults below work the same way.
    EXPECT_FALSE(commands[2].second.get("show").asBool(true));
    EXPECT_EQ(lastHeard(MinigameController::UPDATE_TIP)->asNumber(-1), 0);
    EXPECT_EQ(lastHeard("updatebooster_0")->get("value").asInt(), 2);
    // The player was given none of booster_3, so the 1 heard here was added by the level.
    EXPECT_EQ(lastHeard("updatebooster_3")->get("value").asInt(), 1) << "every level starts with an undo";
    EXPECT_EQ(lastHeard("updatebooster_4")->get("value").asInt(), 5);
    EXPECT_EQ(lastHeard("initcombo")->get("targetProgress").asInt(), 16);
    EXPECT_EQ(lastHeard("initcombo")->get("combo").size(), 5u);
    EXPECT_EQ(lastHeard("initOBJECTIVE_COLLECT_MARKED")->get("targetProgress").asInt(-1), 0);

    ASSERT_FALSE(mixer->plays.empty());
    EXPECT_EQ(mixer->plays[0].sound, MinigameController::MUSIC);
    EXPECT_TRUE(mixer->plays[0].looped);
    auto& effects = platform::sound::SoundManager::instance().group("sounds").group("Minigame");
    for (const char* id : {"cardMatch1_1", "cardMatch1_20", "1_StarResult_02", "cardAdjustment_02", "undo_02"})
        EXPECT_TRUE(effects.hasSound(id)) << id;

    // A player who holds undos keeps their count.
    controller->clean();
    player()->setBoosters(makeBoosters({0, 0, 0, 2, 0}));
    // Made on the stack and apart from the fixture's controller, so TearDown does not know it and
    // the test cleans it itself.
    MinigameController other(std::make_shared<HeadlessMinigameView>());
    EXPECT_EQ(player()->boosters()[3]->value(), 2u);
    other.clean();
}

// ---------------------------------------------------------------- a level played out

TEST_F(MinigameTest, FixtureLevelPlaysToItsEndAndEndsOnce) {
    listen({"updatecombo", "updateOBJECTIVE_COLLECT_MARKED", "removeHint", "DISABLE_BOOSTER_VIEW"});
    // Slot 2 lies on the face-down slots 0 and 1; slot 5 is face down and free.
    LevelSpec spec{.slots = {{0, 0, false, true}, {90, 0, false}, {45, 30}, {400, 0}, {700, 0, true, true},
                             {1000, 0, false}}};
    // Rewards worth 0 keep the bonus out of the sums, so the points checked below come from cards,
    // goals and the remaining deck alone.
    const auto none = comboRow({{"time", 0}, {"time", 0}, {"time", 0}, {"time", 0}, {"time", 0}});
    spec.combo = platform::Value::object({{"first", none}, {"second", none}});
    start(spec, {R6, R7, R5, R8, R9, R10, R4}, R2);
    rememberDeal();
    EXPECT_TRUE(controller->playing());
    EXPECT_TRUE(view->touchable());

    ASSERT_TRUE(view->tapBoardCard(slot(2)));
    EXPECT_FALSE(view->tapBoardCard(slot(3))) << "no touches while the card flies";
    advance(0.5);
    // The ranks were chosen to climb without a break: hand 4, then slot 2 with 5, and slots 0, 1,
    // 3 and 4 with 6, 7, 8 and 9. Slots 0 and 1 can be tapped because taking slot 2 freed and
    // turned them.
    for (std::size_t i : {0u, 1u, 3u, 4u}) ASSERT_TRUE(tap(slot(i))) << "slot " << i;
    // In the order played: slot 2 gives 1, goal slot 0 gives 100, slots 1 and 3 give 1 each and
    // goal slot 4 gives 100, together 203.
    EXPECT_EQ(controller->currentPoints(), 1 + 100 + 1 + 1 + 100);
    EXPECT_EQ(controller->comboCount(), 5);
    EXPECT_EQ(controller->waitingRewardsQueue().size(), 1u) << "the reward of the 4th card still flies";
    EXPECT_EQ(heardCount("removeHint"), 0u);

    ASSERT_TRUE(tap(slot(5)));
    EXPECT_TRUE(controller->board().empty());
    EXPECT_EQ(controller->handCard(), slot(5));
    // The dealt hand card and the six cards taken from the board.
    EXPECT_EQ(controller->hand().size(), 7u) << "every played card stays under the hand card";
    EXPECT_TRUE(controller->levelEnded());
    EXPECT_FALSE(controller->gameInprogress());
    EXPECT_EQ(heardCount("removeHint"), 1u);
    EXPECT_TRUE(controller->waitingRewardsQueue().empty()) << "given at the end";
    // The last card adds 1 to the 203. The deck was never drawn from and holds 52 - 6 - 1 = 45
    // cards at 30 points each, so the total is 204 + 1350 = 1554.
    EXPECT_EQ(controller->currentPoints(), 204 + 45 * 30) << "the deck left is counted";
    EXPECT_FALSE(view->touchable());
    EXPECT_EQ(heard.back().first, "DISABLE_BOOSTER_VIEW");

    std::vector<std::int64_t> runs;
    for (const auto& [name, data] : heard)
        if (name == "updatecombo") runs.push_back(data.get("currentProgress").asInt());
    EXPECT_EQ(runs, (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(lastHeard("updateOBJECTIVE_COLLECT_MARKED")->get("currentProgress").asInt(), 2);
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(mixer->count(std::string("cardMatch1_0") + std::to_string(n)), 1) << n;
    EXPECT_EQ(mixer->count("objectiveCardCollected_01"), 2);

    // Nothing ends it a second time.
    view->events().dispatchEventWith(IMinigameView::END_GAME);
    controller->onDeckSelectedHandler();
    advance(1.0);
    EXPECT_EQ(heardCount("removeHint"), 1u);
    EXPECT_FALSE(view->touchable()) << "locked for good";
}

TEST_F(MinigameTest, LevelWithoutBoardCardsStartsAtOnce) {
    listen({"removeHint"});
    // The last argument skips the wait, so the next line sees the level as init() left it.
    start({.slots = {}}, {R4}, R2, {false, false, false, false}, false);
    EXPECT_TRUE(controller->playing()) << "no deal to wait for";
    EXPECT_TRUE(view->deckEnabled());
    EXPECT_TRUE(view->touchable());
    advance(0.5);
    // Half a second gives the view time to report that it is ready. A second darkening would mean
    // that the level had been started twice.
    EXPECT_EQ(view->callCount("darkenBoardCards"), 1u) << "the view's own ready changes nothing";

    ASSERT_TRUE(tapDeck());
    // With no board card left to take, the first draw is enough to end the level.
    EXPECT_TRUE(controller->levelEnded());
    EXPECT_EQ(heardCount("removeHint"), 1u);
}

// ---------------------------------------------------------------- purchases

class FakePurchases : public quarryDeal::controller::ILevelPurchases {
public:
    // Decides the answer of canAfford(); a test switches it off to reach the path with too few
    // coins.
    bool afford = true;
    std::vector<std::string> bought;  // remote ids
    Step success, fail;
    bool canAfford(const Price&, int) override { return afford; }
    void purchaseRemote(const std::string& type, const std::string& remoteID, const Price& price, int amount,
                        bool updateHud, Step onSuccess, Step onFail) override {
        EXPECT_EQ(type, "shop_item");
        EXPECT_EQ(price.value(), remoteID == "cards" ? 20 : 15);
        EXPECT_EQ(amount, 1);
        EXPECT_TRUE(updateHud);
        bought.push_back(remoteID);
        // The callbacks are kept and not run, so a test chooses when and how the reply comes. They
        // are empty until a purchase is made, and a second purchase replaces those of the first.
        success = std::move(onSuccess);
        fail = std::move(onFail);
    }
};

class Purchases : public MinigameTest {
protected:
    void SetUp() override {
        // The base set-up resets the configuration and the services, so the shop and the purchase
        // service can be put in place only after it. Both must be there before start() makes the
        // controller.
        MinigameTest::SetUp();
        auto shop = std::make_shared<quarryDeal::model::ShopDataProvider>();
        auto item = [&](double value, double price, std::uint32_t type, const char* id) {
            auto i = std::make_shared<ShopItemDescription>(Price(price), value, type);
            i->setIngameType(std::string(id) + "_1");
            i->setDbId(id);
            shop->addItem(i);
            return i;
        };
        item(5, 20, ShopItemDescription::TYPE_CARDS_SHOP_ITEM, "cards");
        item(2, 15, ShopItemDescription::TYPE_JOCKER_SHOP_ITEM, "jockers");
        gold = item(100, 1, ShopItemDescription::TYPE_HARD_CURRENCY_SHOP_ITEM, "gold");
        quarryDeal::config::GlobalConfig::shop = shop;
        if (fake) MinigameController::services().purchases = purchases;
        // No move is left once the deck is drawn: the end buttons come in.
        start({.slots = {{0, 0}, {400, 0}}}, {R10, R10, K}, R2);
        while (!controller->deck().empty()) controller->onDeckSelectedHandler();
        advance(1.0);
        // A fatal failure in SetUp keeps the test body from running, so the tests below can take
        // usable buy buttons for granted.
        ASSERT_TRUE(view->endButtonsTouchable());
    }
    bool fake = true;
    std::shared_ptr<FakePurchases> purchases = std::make_shared<FakePurchases>();
    std::shared_ptr<ShopItemDescription> gold;
};

class ThroughPurchaseManager : public Purchases {
protected:
    // Set in the constructor because SetUp reads the flag; a change in the test body would come
    // too late.
    ThroughPurchaseManager() { fake = false; }
};

TEST_F(ThroughPurchaseManager, BuyingSendsBuyForTheItem) {
    player()->setHardCurrency(100);
    ASSERT_TRUE(view->tapBuyCards());
    ASSERT_EQ(store->requests.size(), 1u);
    EXPECT_EQ(store->requests[0].name, "Buy");
    EXPECT_EQ(store->requests[0].parameters.get("id").asString(), "cards");
    EXPECT_EQ(store->requests[0].parameters.get("type").asString(), "shop_item");
    // The store never answers, so the lock can be seen for as long as the test likes.
    EXPECT_TRUE(view->buyCardsLocked()) << "until the reply";

    player()->setHardCurrency(14);  // the joker costs 15
    ASSERT_TRUE(view->tapBuyJocker());
    // Still the one request from the cards: the coins are checked before anything is sent, and 14
    // is less than 15.
    EXPECT_EQ(store->requests.size(), 1u);
    EXPECT_EQ(popups.size(), 1u) << "too few coins: the gold shop";
}

TEST_F(Purchases, BoughtCardsBecomeTheDeckAndEndTheSteeredMode) {
    ASSERT_EQ(view->lastCall("registerShopItems")->args.get("cardsItem").asBool(), true);
    // Switched on by hand so that the check after the reply can show the purchase clearing it.
    controller->forceFail = true;
    ASSERT_TRUE(view->tapBuyCards());
    EXPECT_EQ(purchases->bought, (std::vector<std::string>{"cards"}));
    EXPECT_TRUE(view->buyCardsLocked());
    EXPECT_TRUE(controller->deck().empty()) << "nothing before the reply";

    purchases->success();
    EXPECT_FALSE(view->buyCardsLocked());
    // The shop item's value of 5 becomes the deck size, since the deck was empty before.
    EXPECT_EQ(controller->deck().size(), 5u);
    EXPECT_FALSE(controller->forceFail);
    EXPECT_EQ(view->callCount("hideEndGameButtonsAnim"), 1u);
    advance(1.0);
    EXPECT_EQ(view->lastCall("updateDeckView")->args.asInt(), 5);
    EXPECT_FALSE(view->endButtonsShown());
    EXPECT_TRUE(tapDeck()) << "the bought cards are drawn";
    EXPECT_EQ(controller->deck().size(), 4u);
}

TEST_F(Purchases, RefusedPurchaseOnlyUnlocksAndShortCoinsOpenTheGoldShop) {
    view->tapBuyCards();
    // The failure reply lifts the lock and gives nothing: the deck remains empty.
    purchases->fail();
    EXPECT_FALSE(view->buyCardsLocked());
    EXPECT_TRUE(controller->deck().empty());

    purchases->afford = false;
    ASSERT_TRUE(view->tapBuyJocker());
    EXPECT_EQ(purchases->bought.size(), 1u);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].first, "shopPopup");
    EXPECT_EQ(popups[0].second.get("currency").asString(), "hard_currency");
    ASSERT_EQ(popups[0].second.get("descriptions").size(), 1u);
    // The shop holds three items, yet the popup receives one: the gold item, compared by pointer,
    // so the descriptions are filtered by type.
    EXPECT_EQ(popups[0].second.get("descriptions").at(0).as<ShopItemDescription>(), gold);
}

TEST_F(Purchases, BoughtJokersFillTheSlotAndLateRepliesAreDropped) {
    ASSERT_TRUE(view->tapBuyJocker());
    purchases->success();
    EXPECT_EQ(controller->jockers().size(), 2u);
    EXPECT_EQ(view->lastCall("updateJockerView")->args.as<Card>(), controller->jockers().front());
    EXPECT_EQ(view->lastCall("updateJockersCount")->args.asInt(), 2);

    ASSERT_TRUE(view->tapBuyCards());
    controller->clean();
    // Counted after clean(), so the calls that cleaning itself makes on the view are not mistaken
    // for an effect of the late reply.
    const std::size_t calls = view->calls().size();
    // The fake still owns the callback after the level is gone, so the callback itself must notice
    // the clean-up and do nothing.
    purchases->success();  // the reply comes after the level has gone
    EXPECT_EQ(view->calls().size(), calls) << "nothing reaches the view of a cleaned level";
}

// ---------------------------------------------------------------- clean-up

TEST_F(MinigameTest, CleanDropsEverythingTheControllerMade) {
    listenToCommands();
    start({.slots = {{0, 0}, {400, 0}}, .jokers = 1, .levelTime = 30}, {R5, R9, R4});
    rememberDeal();
    const auto& minigame = JugglerManager::instance().minigame();
    ASSERT_TRUE(JugglerManager::instance().isAttached(minigame));
    // No time passes after this tap, so clean() meets a card in mid-flight as well as a level with
    // a time limit.
    ASSERT_TRUE(view->tapBoardCard(slot(0)));  // a flight is under way
    // Clears the set-up commands, so the single entry checked below is the one that clean() sends.
    commands.clear();

    controller->clean();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].first, "updateNotificationsCommand");
    EXPECT_EQ(commands[0].second.get("type").asString(), "startDelay");
    EXPECT_FALSE(JugglerManager::instance().isAttached(minigame));
    // Detaching alone would merely stop the clock; an empty one shows that the flight was removed
    // too.
    EXPECT_EQ(minigame->size(), 0u);
    EXPECT_EQ(view->callCount("clean"), 1u);
    EXPECT_FALSE(store->hasEventListener("LevelFinished"));
    auto& sounds = platform::sound::SoundManager::instance();
    EXPECT_TRUE(sounds.group("music").soundNames().empty());
    EXPECT_TRUE(sounds.group("sounds").group("Minigame").soundNames().empty());

    // Nothing reaches the cleaned controller, nor the destroyed one.
    bus().dispatchEventWith(MinigameController::ENABLE_BOOSTER, false, "booster_0");
    EXPECT_EQ(controller->activatedBooster(), "");
    // Puts the clock back on the root and lets it run, so a motion left over from the level would
    // now fire on the cleaned controller.
    JugglerManager::instance().attach(minigame);
    advance(1.0);
    // Drops the fixture's hold on the controller and then on the view. The events that follow
    // would reach freed objects if a listener were still registered; TearDown copes with the null
    // controller.
    controller.reset();
    view.reset();
    bus().dispatchEventWith(MinigameController::ENABLE_BOOSTER, false, "booster_0");
    bus().dispatchEventWith(MinigameController::COMBO_REWARD_ANIMATION_COMPLETE);
    bus().dispatchEventWith("CHEAT_ADD_POINTS", false, 10);
}

}  // namespace
}  // namespace minigame_test
