// The mystery chests: the chest on the page and its popup.
#include "MapPopupsFixture.h"

#include <functional>

#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/TextField.h"
#include "quarryDeal/model/Booster.h"
#include "quarryDeal/model/MysteryChestData.h"
#include "quarryDeal/view/map/MysteryChestView.h"
#include "quarryDeal/view/popups/MysteryChestPopup.h"

namespace mappopups_test {
namespace {

using quarryDeal::model::MysteryChestData;
using quarryDeal::view::MysteryChestPopup;
using quarryDeal::view::MysteryChestView;

// The fixture gives these tests a chest record, a drawn group for it to stand on and a player with
// booster stock. Some tests drive a MysteryChestView, whose tap opens the popup; others open the
// popup directly from the record. Time moves just through advance(), so each wait must cover the
// animation it stands for.
class Chest : public MapPopups {
protected:
    // A chest needing 15 stars; rows of {ty, v} as the server lists them.
    static std::shared_ptr<MysteryChestData> chest(Value rows) {
        // The map id matches the name place() gives its group, and 15 is the number the star
        // checks are built around: 14 is locked, 15 is open.
        auto data = std::make_shared<MysteryChestData>();
        data->setId("chest-7");
        data->setMapId("area1_chest_1");
        data->setRequiredStars(15);
        data->setRewards(rows);
        return data;
    }
    static Value silverGoldBooster() {
        // Type 2 pays into the soft currency, type 3 into the hard currency and type 1 adds a
        // booster by its id. The booster is listed twice on purpose: four entries have to end as
        // three rows, the booster row counting two.
        return Value::array({Value::object({{"ty", 2}, {"v", 100}}), Value::object({{"ty", 3}, {"v", 5}}),
                             Value::object({{"ty", 1}, {"v", "booster_1"}}), Value::object({{"ty", 1}, {"v", "booster_1"}})});
    }
    // The chest's place on a page, as the area layouts have it.
    std::shared_ptr<platform::display::Sprite> place() {
        // The view works on this group, and the star label is found by its child name, so
        // "starsAmount" must stay as it is or starsText() reports "(hidden)". The group goes on
        // the stage, where the hover test can reach it with touches at stage positions.
        auto group = std::make_shared<platform::display::Sprite>();
        group->setName("area1_chest_1");
        group->setPosition(300, 300);
        auto picture = std::make_shared<platform::display::Quad>(60, 50);
        group->addChild(picture);
        auto stars = std::make_shared<platform::display::TextField>(40, 20, "0");
        stars->setName("starsAmount");
        stars->setPosition(10, 48);
        group->addChild(stars);
        stage()->addChild(group);
        return group;
    }
    void SetUp() override {
        MapPopups::SetUp();
        // The stock covers booster_0 to booster_4, the ids used by the reward rows, including the
        // seven-row case that needs all five.
        std::vector<quarryDeal::model::BoosterPtr> list;
        for (int i = 0; i < 5; ++i)
            list.push_back(std::make_shared<quarryDeal::model::Booster>("booster_" + std::to_string(i)));
        player().setBoosters(list);
    }
    std::int64_t boosters(const std::string& id) {
        auto b = player().getBooster(id);
        // An unknown id gives -1, which keeps a missing booster apart from one whose stock is 0.
        return b ? static_cast<std::int64_t>(b->value()) : -1;
    }
    static std::string starsText(const MysteryChestView& view) {
        // A label that is missing and one that is invisible both read as "(hidden)", so a test
        // expecting "14/15" fails in either case.
        auto field = std::dynamic_pointer_cast<platform::display::TextField>(view.group()->getChildByName("starsAmount"));
        return field && field->visible() ? field->text() : "(hidden)";
    }
};

TEST_F(Chest, TheChestOpensAtTheStarsItNeedsAndNotOneStarBefore) {
    EXPECT_TRUE(MysteryChestView::isReachedBy(15, 15));
    EXPECT_FALSE(MysteryChestView::isReachedBy(14, 15));
    EXPECT_FALSE(MysteryChestView::isReachedBy(-1, 15)) << "a signed total is not read as a huge one";
    // Both sides of the limit run through the same steps. With 14 stars the label stays, nothing
    // shakes and the tap is ignored; with 15 the label goes, the shake is planned and the tap
    // opens the chest.
    for (int total : {14, 15}) {
        SCOPED_TRACE(total);
        MysteryChestView view(place(), chest(silverGoldBooster()));
        view.setEnabled(MysteryChestView::isReachedBy(total, 15), total);
        EXPECT_EQ(starsText(view), total == 14 ? "14/15" : "(hidden)");
        EXPECT_EQ(view.shakePlanned(), total == 15) << "only an openable chest shakes";
        view.onTap();
        EXPECT_EQ(view.isOpened(), total == 15) << "a locked chest does nothing";
        // The view is cleaned before the popups are cleared, as the tap at 15 stars has put up a
        // popup that must not outlive the round.
        view.clean();
        advance(0.1);
        platform::ui::PopUpManager::clearPopups();
    }
}

TEST_F(Chest, HoveringShowsTheTooltipOfTheChestsState) {
    for (bool enabled : {false, true}) {
        SCOPED_TRACE(enabled);
        MysteryChestView view(place(), chest(silverGoldBooster()));
        view.setEnabled(enabled, enabled ? 15 : 14);
        // The pointer goes to the middle of the button's bounds, so the test holds wherever the
        // art places the button.
        const auto box = view.button()->getBounds(nullptr);
        touch(platform::display::TouchPhase::Hover, box.x + box.width / 2, box.y + box.height / 2);
        advance(0.1);
        auto callout = quarryDeal::view::ButtonCallout::openCallout();
        ASSERT_TRUE(callout);
        std::string text;
        // The lambda is a std::function because it calls itself for the children of every
        // container. It joins the text of all fields in the callout, so any extra text would also
        // break the comparison below.
        std::function<void(const platform::display::DisplayObject&)> find = [&](const platform::display::DisplayObject& o) {
            if (auto* t = dynamic_cast<const platform::display::TextField*>(&o)) text += t->text();
            if (auto* c = dynamic_cast<const platform::display::DisplayObjectContainer*>(&o))
                for (int i = 0; i < c->numChildren(); ++i) find(*c->getChildAt(i));
        };
        find(*callout);
        EXPECT_EQ(text, enabled ? "Tap to open the chest!" : "Collect more stars to open this chest.");
        // The pointer leaves for a far corner and the callout is hidden by hand; otherwise
        // openCallout() in the second round could return the tooltip of the first.
        touch(platform::display::TouchPhase::Hover, 5, 700);
        advance(0.1);
        quarryDeal::view::ButtonCallout::hideCallout();
        view.clean();
    }
}

TEST_F(Chest, ATapOpensTheChestOnceAndItsPopupCreditsEveryRow) {
    // Balances other than zero tell adding from overwriting: 1 + 5 gives 6 and 10 + 100 gives 110.
    player().setHardCurrency(1);
    player().setSoftCurrency(10);
    const auto before = boosters("booster_1");
    auto data = chest(silverGoldBooster());
    MysteryChestView view(place(), data);
    view.setEnabled(true, 20);
    int collected = 0;
    platform::Lifetime owner;
    view.addEventListener(MysteryChestView::CHEST_COLLECTED, [&](platform::Event&) { ++collected; }, owner);
    // Two taps in a row, with no time between them, must give one event, one request and one
    // credit. The balances are checked before any time passes, so the credit belongs to the tap
    // and not to the reveal of the rows.
    view.onTap();
    view.onTap();
    EXPECT_EQ(collected, 1);
    EXPECT_FALSE(view.shakePlanned());
    EXPECT_EQ(player().hardCurrency(), 6);
    EXPECT_EQ(player().softCurrency(), 110);
    EXPECT_EQ(boosters("booster_1"), before + 2) << "two entries of one booster make one row of two";
    ASSERT_EQ(sent("CollectChest"), 1);
    EXPECT_EQ(store->requests.back().params.get("chest_id").asString(), "chest-7");

    // The wait is the show animation, one ROW_SECONDS for each of the three merged rows and a
    // small margin, so the OK button is tapped after the reveal has run out.
    advance(quarryDeal::view::BasePopup::SHOW_DURATION + 3 * MysteryChestPopup::ROW_SECONDS + 0.2);
    auto popup = std::dynamic_pointer_cast<MysteryChestPopup>(shownOn());
    ASSERT_TRUE(popup);
    shoot("mappopups_mystery_chest");
    tapAndSettle(*popup->okButton());
    // A second credit on closing would make this 11.
    EXPECT_EQ(player().hardCurrency(), 6) << "credited once";
    EXPECT_TRUE(view.puff()) << "the chest goes in a puff";
    advance(MysteryChestView::FADE_SECONDS + 0.1);
    EXPECT_DOUBLE_EQ(view.group()->alpha(), 0);
    view.clean();
}

TEST_F(Chest, ThePopupEndingAfterThePageWasRebuiltLeavesTheOldChestAlone) {
    MysteryChestView view(place(), chest(silverGoldBooster()));
    view.setEnabled(true, 20);
    view.onTap();
    // clean() drops the view's group while the popup it opened still lives. The popup's end must
    // then cope with a view that has nothing left to fade.
    view.clean();  // the page is built anew while the popup is up
    advance(quarryDeal::view::BasePopup::SHOW_DURATION + 0.2);
    auto popup = shownOn();
    ASSERT_TRUE(popup);
    tapAndSettle(*popup->okButton());
    advance(1);
    EXPECT_FALSE(view.puff()) << "no puff for a chest that is gone";
    EXPECT_FALSE(view.group());
}

TEST_F(Chest, TheRowsAreRevealedLastFirstAndLineUpCentred) {
    struct Case {
        int rows;
    } cases[] = {{3}, {7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        Value list = Value::array();
        if (c.rows == 3) list = Value::array({Value::object({{"ty", 2}, {"v", 100}}), Value::object({{"ty", 3}, {"v", 5}}),
                                              Value::object({{"ty", 1}, {"v", "booster_1"}})});
        else
            for (int i = 0; i < 5; ++i) list.push(Value::object({{"ty", 1}, {"v", "booster_" + std::to_string(i)}}));
        // Five different boosters plus one row of each currency make seven. The ids differ, so no
        // entries merge and the row count equals the list length.
        if (c.rows == 7) {
            list.push(Value::object({{"ty", 2}, {"v", 40}}));
            list.push(Value::object({{"ty", 3}, {"v", 2}}));
        }
        auto data = chest(list);
        auto popup = std::dynamic_pointer_cast<MysteryChestPopup>(
            open("mysteryChestPopup", Value::ref(data), c.rows * MysteryChestPopup::ROW_SECONDS + 0.3));
        ASSERT_TRUE(popup);
        ASSERT_EQ(popup->images().size(), static_cast<std::size_t>(c.rows));
        ASSERT_EQ(popup->captions().size(), static_cast<std::size_t>(c.rows));
        if (c.rows == 3) {
            EXPECT_EQ(popup->captions()[0]->text(), "1 x Wasp") << "the booster, last in the list, comes first";
            EXPECT_EQ(popup->captions()[1]->text(), "5");
            EXPECT_EQ(popup->captions()[2]->text(), "100");
        }
        // The width of the first image serves for the whole line, so the check also requires an
        // even spacing of w + 15 * s.
        const double w = popup->images()[0]->width();
        const double s = GlobalConfig::SCALE_FACTOR;
        for (int j = 0; j < c.rows; ++j) {
            // Half the span between the first and last image is cut to a whole number and taken
            // from the centre, 400 * s. For three rows the span is two steps, so row 0 starts one
            // truncated step left and row 1 lands on the centre, apart from the fraction cut off.
            // For seven rows the start is three steps left and row 3 is in the middle.
            const double expected = 400 * s - std::trunc((c.rows - 1) * (w + 15 * s) / 2) + j * (w + 15 * s);
            EXPECT_NEAR(popup->images()[static_cast<std::size_t>(j)]->x(), expected, 0.01) << "row " << j;
        }
        if (c.rows == 3) {
            EXPECT_NEAR(popup->images()[1]->x(), 400 * s, 0.5);
            shoot("mappopups_mystery_chest_rows");
        } else {
            shoot("mappopups_mystery_chest_seven");
        }
        // Past the fifth, rows are revealed at the fifth slot.
        EXPECT_EQ(MysteryChestPopup::slotOf(6).x, MysteryChestPopup::slotOf(4).x);
        tapAndSettle(*popup->okButton());
    }
}

TEST_F(Chest, AChestClosedMidRevealCreditsOnceAndStillTellsTheTopBar) {
    player().setHardCurrency(0);
    player().setSoftCurrency(0);
    // One counter serves both event names, so the expected 2 is the sum over the two currencies.
    int told = 0;
    platform::Lifetime owner;
    for (const char* name : {"UPDATE_SOFT_CURRENCY", "UPDATE_HARD_CURRENCY"})
        quarryDeal::event::GameEventDispatcher::instance().addEventListener(name, [&](platform::Event&) { ++told; }, owner);
    auto data = chest(silverGoldBooster());
    // The popup is opened straight from the record, without a view, and 0.3 seconds leave the
    // reveal unfinished.
    auto popup = std::dynamic_pointer_cast<MysteryChestPopup>(open("mysteryChestPopup", Value::ref(data), 0.3));
    ASSERT_TRUE(popup);
    popup->autoOKClick();
    advance(quarryDeal::view::BasePopup::HIDE_DURATION + 2);
    EXPECT_TRUE(popup->isCleaned());
    // Fewer than three captions prove that the close came before the last row. The balances below
    // are still complete, so the credit does not depend on which rows were shown.
    EXPECT_LT(popup->captions().size(), 3u);
    EXPECT_EQ(player().hardCurrency(), 5);
    EXPECT_EQ(player().softCurrency(), 100);
    EXPECT_EQ(told, 2) << "both coin balances reach the top bar";
}

}  // namespace
}  // namespace mappopups_test
