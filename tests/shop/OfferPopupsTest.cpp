// The status popup, the offers and their commands, the purchase confirmation
// and the in-level offers, on the real popup layers.
#include "ShopViewFixture.h"

#include "platform/display/TextField.h"
#include "quarryDeal/command/NotEnoughLivesCommand.h"
#include "quarryDeal/config/LayerNames.h"
#include "quarryDeal/controller/ControllerFactory.h"
#include "quarryDeal/model/Booster.h"
#include "quarryDeal/view/popups/OfferPopups.h"

namespace shop_test {
namespace {

using quarryDeal::view::BasePopup;
using quarryDeal::view::NotEnoughPopup;

// Opens the popups by name on the real layers, taps their buttons and checks the exit and result
// data each one ends with. The ends are collected in one shared list, so loops empty it before
// opening the next popup; otherwise an earlier exit could be mistaken for the new one. Labels are
// read through textOf, which gives "(none)" for a child that is missing or is no text field, so a
// wrong layout shows up as a failed comparison instead of a null access.
std::string textOf(BasePopup& popup, const std::string& name) {
    auto field = std::dynamic_pointer_cast<platform::display::TextField>(popup.contentChild(name));
    return field ? field->text() : "(none)";
}

TEST_F(ShopView, AStatusPopupWithoutButtonsCannotBeClosedByThePlayer) {
    auto popup = open("transactionStatusPopup",
                      Value::object({{"message", "Connecting"}, {"hideCloseButton", true}, {"hideOkButton", true}}),
                      quarryDeal::view::BasePopup::SHOW_DURATION + 0.2);
    ASSERT_TRUE(popup);
    EXPECT_EQ(textOf(*popup, "messageLabel"), "Connecting");
    EXPECT_FALSE(popup->okButton());
    EXPECT_FALSE(popup->closeButton());
    // Hiding the close button removes the button but not the layout's child of the same name, so
    // the player still sees something to tap. The test taps that picture directly to show that
    // nothing is attached to it.
    auto picture = popup->contentChild("closeButton");
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->visible()) << "the layout's close picture stays";
    tap(*picture);
    // Time for an exit to be recorded, so that the empty list means the tap did nothing and not
    // that the test looked too early.
    advance(0.6);
    EXPECT_TRUE(ends.entries.empty());
    shoot("shop_status_connecting");
}

TEST_F(ShopView, AStatusPopupWithAMessageHasOkAndClose) {
    // Either button ends the popup, so each exit needs a popup of its own.
    struct Case {
        bool ok;
        const char* exit;
    } cases[] = {{true, "ok"}, {false, "close"}};
    for (const auto& c : cases) {
        ends.entries.clear();
        auto popup = open("transactionStatusPopup", Value::object({{"message", "Thank you"}}));
        ASSERT_TRUE(popup);
        ASSERT_TRUE(popup->okButton());
        ASSERT_TRUE(popup->closeButton());
        EXPECT_EQ(popup->okButton()->label(), "OK");
        if (c.ok) shoot("shop_status_message");
        tapAndSettle(c.ok ? *popup->okButton() : *popup->closeButton());
        EXPECT_EQ(endOf().exit.asString(), c.exit);
    }
}

TEST_F(ShopView, TheOffersEndWithBuyAskOrClose) {
    struct Case {
        const char* popup;
        const char* button;
        const char* exit;
        const char* text;
    } cases[] = {
        {"notEnoughCoins", "buy", "BUY", "YOU HAVE NO COINS LEFT!"},
        {"notEnoughCoins", "ask", "ASK", "YOU HAVE NO COINS LEFT!"},
        {"notEnoughCoins", "close", "close", "YOU HAVE NO COINS LEFT!"},
        {"notEnoughLives", "buy", "BUY", "YOU HAVE NO LIVES LEFT!"},
        {"notEnoughLives", "ask", "ASK", "YOU HAVE NO LIVES LEFT!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.popup) + " " + c.button);
        ends.entries.clear();
        // The buy and ask buttons are reached through NotEnoughPopup; a popup of another class
        // gives null and stops the test at the next line.
        auto popup = std::dynamic_pointer_cast<NotEnoughPopup>(open(c.popup));
        ASSERT_TRUE(popup);
        EXPECT_EQ(textOf(*popup, NotEnoughPopup::LABEL), c.text);
        EXPECT_EQ(textOf(*popup, "poptop_text"), "OH NO!");
        // Made a std::string so that the comparisons below are of text and not of pointers.
        const std::string b = c.button;
        auto button = b == "buy" ? popup->buyButton() : b == "ask" ? popup->askButton() : popup->closeButton();
        ASSERT_TRUE(button);
        // Only the buy label depends on what has run out; the ask label is the same for coins and
        // lives.
        if (b == "buy") {
            EXPECT_EQ(button->label(), std::string(c.popup) == "notEnoughCoins" ? "BUY COINS" : "BUY LIVES");
        }
        if (b == "ask") {
            EXPECT_EQ(button->label(), "ASK FRIENDS");
        }
        if (b == "ask" && std::string(c.popup) == "notEnoughCoins") shoot("shop_not_enough_coins");
        tapAndSettle(*button);
        EXPECT_EQ(endOf().exit.asString(), c.exit);
    }
}

TEST_F(ShopView, EachOutOfLivesCommandQueuesItsOwnLivesShop) {
    quarryDeal::command::NotEnoughLivesCommand command;
    quarryDeal::controller::ControllerFactory factory;
    // Both commands run before the clock moves, so two shops are asked for at once: one is shown
    // and the other has to wait in the queue.
    for (int i = 0; i < 2; ++i) {
        command.initControllerFactory(factory);
        command.execute(Value::object());
    }
    advance(1.5);
    auto first = std::dynamic_pointer_cast<quarryDeal::view::ShopPopup>(shownOn());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->currency(), Price::HEART_CURRENCY);
    // The length leaves out the popup on show: two were asked for and one is counted.
    EXPECT_EQ(queue()->queueLength(), 1u) << "the second waits";
    // Ending the first shop is what lets the queue bring up the second, which the next clock step
    // gives time for.
    first->autoCloseClick();
    advance(2);
    auto second = std::dynamic_pointer_cast<quarryDeal::view::ShopPopup>(shownOn());
    ASSERT_TRUE(second);
    // first still holds its popup, so the second cannot have been given the same address, and the
    // comparison really tells two objects apart.
    EXPECT_NE(second, first);
    EXPECT_EQ(second->currency(), Price::HEART_CURRENCY);
}

TEST_F(ShopView, TheConfirmationShowsTheItemByNameAndReportsItBack) {
    // The price of 30 is what the "booster_2" row expects to read, and the popup is given only the
    // name, so the player must own the booster before it opens.
    auto booster = std::make_shared<quarryDeal::model::Booster>("booster_2", Price(30, Price::HARD_CURRENCY));
    player().setBoosters({booster});
    // Taken from a popup made for an unknown name, which leaves the layout's own text in place.
    // The fallback rows compare with this, so they hold if the layout's wording changes.
    const std::string layoutText = [&] {
        auto p = make("buyConfirmationPopup", Value::object({{"itemName", "nothing"}}));
        return textOf(*p, "text");
    }();
    struct Case {
        const char* itemName;
        std::string text, price;
    } cases[] = {
        {"booster_2", "Start the level with one more joker.", "30"},  // its shop description
        {"cards", layoutText, "0"},  // the catalogue sells no extra cards
        {"nothing", layoutText, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.itemName);
        ends.entries.clear();
        // An object the popup has no need to understand: sameAs below asks for this very object
        // back, not an equal copy.
        const Value item = Value::object({{"id", 7}});
        auto popup = open("buyConfirmationPopup", Value::object({{"itemName", c.itemName}, {"item", item}}));
        ASSERT_TRUE(popup);
        EXPECT_EQ(textOf(*popup, "text"), c.text);
        EXPECT_EQ(textOf(*popup, "price"), c.price);
        tapAndSettle(*popup->okButton());
        EXPECT_EQ(endOf().exit.asString(), "ok");
        EXPECT_EQ(endOf().resultData.get("itemName").asString(), c.itemName);
        EXPECT_TRUE(endOf().resultData.get("item").sameAs(item));
    }
    // With joker packs in the catalogue, "jocker" offers the first.
    GlobalConfig::shop->addItem(pack("jocker_pack_0", ShopItemDescription::TYPE_JOCKER_SHOP_ITEM, 1, Price(9)));
    ends.entries.clear();
    // "jocker" is not the id of the pack just added, "jocker_pack_0"; the popup finds it as a
    // joker pack and shows its price of 9.
    auto joker = open("buyConfirmationPopup", Value::object({{"itemName", "jocker"}}));
    EXPECT_EQ(textOf(*joker, "text"), "Buy Joker");
    EXPECT_EQ(textOf(*joker, "price"), "9");
    shoot("shop_confirmation_joker");
    // The cancel button is reached through the concrete class. The raw pointer stays valid because
    // joker holds the popup until the test ends.
    auto* confirmation = dynamic_cast<quarryDeal::view::BuyConfirmationPopup*>(joker.get());
    ASSERT_TRUE(confirmation && confirmation->cancelButton());
    tapAndSettle(*confirmation->cancelButton());
    // Cancelling is reported as "close"; there is no exit name of its own for it.
    EXPECT_EQ(endOf().exit.asString(), "close");
}

TEST_F(ShopView, TheInLevelOffersEndWithOkOrClose) {
    for (const char* name : {"buyCardsPopup", "buyJockersPopup"}) {
        for (bool ok : {true, false}) {
            SCOPED_TRACE(name);
            ends.entries.clear();
            auto popup = open(name);
            // The buttons are checked here because the tap below dereferences one of them without
            // a further test.
            ASSERT_TRUE(popup && popup->okButton() && popup->closeButton());
            // Taken before the tap, while the popup is still open, and once per popup.
            if (ok) shoot(std::string("shop_") + name);
            tapAndSettle(ok ? *popup->okButton() : *popup->closeButton());
            EXPECT_EQ(endOf().exit.asString(), ok ? "ok" : "close");
        }
    }
}

}  // namespace
}  // namespace shop_test
