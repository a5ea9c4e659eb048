// The daily reward board and the daily prize pick.
#include "MapPopupsFixture.h"

#include <set>

#include "platform/display/TextField.h"
#include "quarryDeal/manager/OfflineProgressManager.h"
#include "quarryDeal/model/Booster.h"
#include "quarryDeal/model/DailyRaffle.h"
#include "quarryDeal/view/popups/DailyRaffleBoardPopup.h"
#include "quarryDeal/view/popups/DailyRafflePopup.h"

namespace mappopups_test {
namespace {

using quarryDeal::model::DailyRaffle;
using quarryDeal::model::Price;
using quarryDeal::view::DailyRaffleBoardPopup;
using quarryDeal::view::DailyRafflePopup;

// The bus events the top bar hears, and the commands run through the bus.
struct BusLog {
    // Name and data in the order of arrival; commands are stored under the command's name rather
    // than the bus event's.
    std::vector<std::pair<std::string, Value>> events;
    // Handed over with each listener, because the lambdas capture this and must not outlive the
    // log.
    platform::Lifetime owner;
    void watch() {
        auto& bus = quarryDeal::event::GameEventDispatcher::instance();
        // The name is captured as a pointer, which stays valid since it points to a string
        // literal.
        for (const char* name : {"UPDATE_SOFT_CURRENCY", "UPDATE_HARD_CURRENCY"})
            bus.addEventListener(name, [this, name](platform::Event& e) { events.push_back({name, e.data()}); }, owner);
        bus.addEventListener(
            "updateGameManager",
            [this](platform::Event& e) {
                // Other actions on this event are ignored. Storing the command's name lets count
                // ask for "updateLivesCommand" just as it asks for a currency event.
                if (e.data().get("action").asString() == "executeCommand")
                    events.push_back({e.data().get("command").asString(), e.data()});
            },
            owner);
    }
    int count(const std::string& name) const {
        int n = 0;
        // Adds the result of the comparison, 1 for a match and 0 otherwise.
        for (const auto& [k, v] : events) n += k == name;
        return n;
    }
};

class Daily : public MapPopups {
protected:
    void SetUp() override {
        MapPopups::SetUp();
        // Watches only after the base fixture is set up, so events from that setup are not
        // recorded.
        log.watch();
    }
    static Value dailyData(std::shared_ptr<DailyRaffle> daily) { return Value::object({{"daily", Value::ref(daily)}}); }
    // The reward defaults to 20 gold; passing nullopt makes a day without one.
    static std::shared_ptr<DailyRaffle> day(int n, std::optional<Price> reward = Price(20, Price::HARD_CURRENCY)) {
        auto daily = std::make_shared<DailyRaffle>(n);
        daily->setReward(reward);
        return daily;
    }
    // Built on day(1), so it carries the 20 gold day reward as well. The balances expected from a
    // pick contain the prize alone.
    static std::shared_ptr<DailyRaffle> prize(const std::string& kind, int amount = 1) {
        auto daily = day(1);
        daily->setCatReward(kind);
        daily->setCatRewardValue(amount);
        return daily;
    }
    // Gives "(none)" when the board or its field is missing, so the comparison fails with a
    // readable text instead of a crash.
    static std::string dayText(const quarryDeal::view::DailyRuffleSquareView& square) {
        auto board = std::dynamic_pointer_cast<platform::display::DisplayObjectContainer>(square.board());
        auto field = board ? std::dynamic_pointer_cast<platform::display::TextField>(board->getChildByName("day")) : nullptr;
        return field ? field->text() : "(none)";
    }
    BusLog log;
};

// ------------------------------------------------------------ the board

TEST_F(Daily, TheBoardShowsTheBlockOfFiveDaysThatHoldsToday) {
    // The day passed in, the number on the first square and the index of today's square.
    struct Case {
        int day, first, today;
    } cases[] = {{1, 1, 0}, {5, 1, 4}, {6, 6, 0}, {12, 11, 1}};
    // Blocks start at 1, 6, 11 and so on: day 12 falls in 11 to 15 at index 1, while 5 and 6 lie
    // on either side of a block's edge.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day);
        auto board = std::dynamic_pointer_cast<DailyRaffleBoardPopup>(make("dailyRaffleBoardPopup", dailyData(day(c.day))));
        ASSERT_TRUE(board);
        ASSERT_EQ(board->squares().size(), 5u);
        for (int i = 0; i < 5; ++i) {
            const auto& square = *board->squares()[static_cast<std::size_t>(i)];
            EXPECT_EQ(dayText(square), std::to_string(c.first + i));
            // Exactly one square is hidden, the one of today; past days already show theirs.
            EXPECT_EQ(square.group()->visible(), i != c.today) << "today waits for its stamp";
            EXPECT_DOUBLE_EQ(square.group()->scaleX(), i > c.today ? 0.9 : 1.0) << "days to come are smaller";
        }
        // The board was made but never opened, so it is disposed of by hand.
        board->dispose();
    }
}

TEST_F(Daily, OkIsLockedUntilTheStampHasEndedThenTheRewardRollsUp) {
    auto board = std::dynamic_pointer_cast<DailyRaffleBoardPopup>(open("dailyRaffleBoardPopup", dailyData(day(3)),
                                                                       quarryDeal::view::BasePopup::SHOW_DURATION));
    ASSERT_TRUE(board);
    ASSERT_TRUE(board->okButton());
    advance(0.9);
    shoot("mappopups_daily_board_stamp");
    advance(1.0);
    EXPECT_FALSE(board->okButton()->touchable());
    // Calls OK without a touch, so the refusal has to come from the board itself and not only from
    // the untouchable button.
    board->autoOKClick();
    advance(0.05);
    EXPECT_FALSE(board->isEnding()) << "OK does nothing during the stamp";
    // The waits now add up to 2.15 s; at 1.9 s the stamp was still running.
    advance(0.2);
    EXPECT_TRUE(board->stampEnded());
    EXPECT_TRUE(board->okButton()->touchable());
    advance(0.5);
    // The 20 is the default reward of day().
    EXPECT_EQ(board->counter()->field()->text(), "20");
    shoot("mappopups_daily_board");
    tapAndSettle(*board->okButton());
    EXPECT_EQ(endOf().exit.asString(), "ok");
}

// Separates the moment the balance changes from the moments the top bar is told, for a gold and a
// silver reward of 30.
TEST_F(Daily, TheRewardIsCreditedWhenMadeGoldToldAtTheStampSilverAtClean) {
    struct Case {
        const char* currency;
        const char* event;
    } cases[] = {{Price::HARD_CURRENCY, "UPDATE_HARD_CURRENCY"}, {Price::SOFT_CURRENCY, "UPDATE_SOFT_CURRENCY"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.currency);
        // The log and the recorded endings are shared by both cases, so they are emptied for exact
        // counts.
        log.events.clear();
        ends.entries.clear();
        player().setHardCurrency(5);
        player().setSoftCurrency(100);
        // Uses make rather than open, so the balance can be checked before the board is on the
        // stage.
        auto board = make("dailyRaffleBoardPopup", dailyData(day(2, Price(30, c.currency))));
        ASSERT_TRUE(board);
        const bool soft = std::string(c.currency) == Price::SOFT_CURRENCY;
        // Only the rewarded currency moves: gold from 5 to 35, or silver from 100 to 130.
        EXPECT_EQ(player().hardCurrency(), soft ? 5 : 35) << "credited before it is seen";
        EXPECT_EQ(player().softCurrency(), soft ? 130 : 100);
        add(board);
        ends.watch(*board, clock);
        advance(quarryDeal::view::BasePopup::SHOW_DURATION + 1.9);
        EXPECT_EQ(log.count("UPDATE_HARD_CURRENCY"), 0);
        advance(0.3);
        // Expected in both cases, so the gold event is sent even when the reward was silver.
        EXPECT_EQ(log.count("UPDATE_HARD_CURRENCY"), 1) << "the gold balance when the stamp ends";
        EXPECT_EQ(log.count("UPDATE_SOFT_CURRENCY"), 0) << "silver waits for the clean";
        tapAndSettle(*board->okButton());
        // The silver event is likewise sent once in both cases, after the board has been closed.
        EXPECT_EQ(log.count("UPDATE_SOFT_CURRENCY"), 1);
        if (soft) {
            // The event carries the new balance, 100 + 30, and not the amount added.
            EXPECT_EQ(log.events.back().second.asInt(), 130);
        }
    }
}

TEST_F(Daily, ADayWithoutARewardCountsAsOneGoldCoin) {
    // Starting from 0 makes the single coin visible as the whole balance.
    player().setHardCurrency(0);
    auto board = std::dynamic_pointer_cast<DailyRaffleBoardPopup>(make("dailyRaffleBoardPopup", dailyData(day(1, std::nullopt))));
    ASSERT_TRUE(board);
    EXPECT_EQ(player().hardCurrency(), 1);
    board->dispose();
}

// ------------------------------------------------------------ the prize pick

TEST_F(Daily, ThePickCreditsThePrizeByItsKind) {
    // Lives start one below this maximum, so that a heart has room for exactly one.
    const int most = GameSettings::ENERGY_MAX;
    // hard, soft and lives are the balances after the pick, starting from 10 gold and 100 silver.
    // told is the one event expected, or null when there must be none.
    struct Case {
        std::string kind;
        int amount;
        long long hard, soft;
        int lives;
        const char* told;
    } cases[] = {
        {Price::HARD_CURRENCY, 7, 17, 100, most - 1, "UPDATE_HARD_CURRENCY"},
        {Price::SOFT_CURRENCY, 250, 10, 350, most - 1, "UPDATE_SOFT_CURRENCY"},
        {DailyRaffle::HEART, 1, 10, 100, most, "updateLivesCommand"},
        {"booster_2", 1, 10, 100, most - 1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        for (bool full : {false, true}) {
            // Starting with full lives matters only for the heart, so the other kinds skip the
            // second round.
            if (full && c.kind != DailyRaffle::HEART) continue;
            log.events.clear();
            player().setHardCurrency(10);
            player().setSoftCurrency(100);
            player().setLives(full ? most : most - 1);
            auto pick = std::dynamic_pointer_cast<DailyRafflePopup>(open("dailyRafflePopup", dailyData(prize(c.kind, c.amount))));
            ASSERT_TRUE(pick);
            pick->pick(2);
            // A second pick must add nothing: 7 gold on 10 gives 17, not 24.
            pick->pick(1);
            EXPECT_EQ(player().hardCurrency(), c.hard);
            EXPECT_EQ(player().softCurrency(), c.soft);
            EXPECT_EQ(player().lives(), c.lives) << "one life at most, and never past the maximum";
            if (c.told) {
                // For the heart this holds with full lives too, where the command is sent although
                // the number stays the same.
                EXPECT_EQ(log.count(c.told), 1);
            } else {
                EXPECT_TRUE(log.events.empty()) << "a booster is in the inventory already";
            }
            advance(2);
            if (c.kind == Price::HARD_CURRENCY) shoot("mappopups_daily_prize_picked");
            tapAndSettle(*pick->closeButton());
        }
    }
}

// Two taps on different plates, 0.1 s apart, test the lock through real touches rather than
// through pick.
TEST_F(Daily, OnlyTheFirstTapOnAPlateCounts) {
    player().setHardCurrency(0);
    auto pick = std::dynamic_pointer_cast<DailyRafflePopup>(open("dailyRafflePopup", dailyData(prize(Price::HARD_CURRENCY, 5))));
    ASSERT_TRUE(pick);
    shoot("mappopups_daily_prize");
    // Sharing is offered only after a plate has been picked.
    ASSERT_FALSE(pick->shareButton()->visible());
    tap(*pick->plates()[1]->coverButton());
    advance(0.1);
    tap(*pick->plates()[3]->coverButton());
    advance(0.1);
    EXPECT_EQ(pick->pickedPlate(), 1);
    EXPECT_EQ(player().hardCurrency(), 5);
    EXPECT_TRUE(pick->shareButton()->visible());
    // The pick locks all plates, the picked one included.
    for (const auto& plate : pick->plates()) EXPECT_FALSE(plate->coverButton()->touchable());
    tapAndSettle(*pick->closeButton());
    // Closing the popup must not credit the prize again.
    EXPECT_EQ(player().hardCurrency(), 5);
}

TEST_F(Daily, TheIdleShakesNeverPickTheSamePlateTwiceInARow) {
    auto pick = std::dynamic_pointer_cast<DailyRafflePopup>(open("dailyRafflePopup", dailyData(prize("booster_1"))));
    ASSERT_TRUE(pick);
    // The first entry is read before any wait. It counts in the set below, so it must already be
    // the index of a plate.
    std::vector<int> shaken{pick->lastShaken()};
    for (int i = 0; i < 40; ++i) {
        // One idle interval per step, so that each new shake is recorded.
        advance(DailyRafflePopup::IDLE_SHAKE_SECONDS);
        shaken.push_back(pick->lastShaken());
    }
    std::set<int> plates(shaken.begin(), shaken.end());
    // 41 readings must cover all four plates and hold no other value, such as one for no plate.
    EXPECT_EQ(plates.size(), 4u);
    for (std::size_t i = 1; i < shaken.size(); ++i) EXPECT_NE(shaken[i], shaken[i - 1]) << "at shake " << i;
    pick->pick(0);
    const int last = pick->lastShaken();
    // Three intervals would be enough for further shakes if the idle timer were still running.
    advance(DailyRafflePopup::IDLE_SHAKE_SECONDS * 3);
    EXPECT_EQ(pick->lastShaken(), last) << "no idle shakes after the pick";
}

}  // namespace
}  // namespace mappopups_test
