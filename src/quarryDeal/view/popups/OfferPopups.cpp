/*
 * Builds the small purchase popups on top of BasePopup and reports the player's choice through the
 * way each popup ends; no purchase is made here. Each constructor creates its layout first and
 * stops if that fails, then sets the header and puts buttons into named holders. The two
 * out-of-something popups share one base class and differ in layout and text keys, as do the two
 * in-level offers. The confirmation popup also looks up its text, price and picture by item name,
 * first among the player's boosters and then in the shop catalogue.
 */
#include "quarryDeal/view/popups/OfferPopups.h"

#include <cmath>

#include "platform/display/Image.h"
#include "platform/ui/UiEvents.h"
#include "quarryDeal/config/FontNames.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/config/Language.h"
#include "quarryDeal/manager/LanguageManager.h"
#include "quarryDeal/manager/MainAssetManager.h"
#include "quarryDeal/model/Booster.h"
#include "quarryDeal/model/Player.h"
#include "quarryDeal/model/ShopDataProvider.h"
#include "quarryDeal/view/Theme.h"
#include "quarryDeal/view/popups/PopupParts.h"

namespace quarryDeal::view {

using config::GlobalConfig;
using manager::LanguageManager;
using platform::Value;

namespace {

const char* const FONT = config::FontNames::BUTTONS_POPUPS_OUTLINE_PURPLE;

// Whole amounts are written without decimals, so 250 gives "250", while 4.99 goes to
// twoDecimals(). The 1e15 bound keeps the cast within the range of long long; larger values,
// infinity and NaN take the second path too.
std::string priceText(double value) {
    if (value == std::floor(value) && std::fabs(value) < 1e15) return std::to_string(static_cast<long long>(value));
    return model::ShopItemDescription::twoDecimals(value);
}

}  // namespace

// ---------------------------------------------------------------------------
// Out of coins, out of lives

NotEnoughPopup::NotEnoughPopup(Value data, const char* layout, const char* textKey, const char* buyKey)
    : BasePopup(std::move(data)) {
    // When the layout can't be built both buttons stay null, so users of buyButton() and
    // askButton() must check them.
    if (!createPopup(layout)) return;
    setHeader(HEADER_KEY);
    popup_parts::fillText(content().get(), LABEL, LanguageManager::byKey(textKey), FONT);
    registerCloseButton();

    _buyButton =
        popup_parts::buttonIn(content().get(), BUY_HOLDER, Theme::GREEN_SMALL_BUTTON, BUTTON_WIDTH, BUTTON_HEIGHT, buyKey);
    if (_buyButton)
        _buyButton->addEventListener(
            platform::ui::UiEvents::TRIGGERED, [this](platform::Event&) { endWith(BUY); }, lifetime());

    _askButton = popup_parts::buttonIn(content().get(), ASK_HOLDER, Theme::GREEN_SMALL_BUTTON, BUTTON_WIDTH,
                                       BUTTON_HEIGHT, "ask_friend_button");
    if (_askButton) {
        // The heart is optional: without its texture the button keeps its label and still ends the
        // popup with ASK.
        if (auto heart = manager::MainAssetManager::instance().getTexture("heart_plus_button", "common")) {
            _askButton->setIcon(heart);
            _askButton->setIconPosition(platform::ui::IconPosition::Right);
            _askButton->setGap(6);
        }
        _askButton->setShrinkLabelToFit(true);
        _askButton->addEventListener(
            platform::ui::UiEvents::TRIGGERED, [this](platform::Event&) { endWith(ASK); }, lifetime());
    }
}

// Works in two passes around BasePopup::clean(). The buttons first lose their listeners and
// touches, so a tap can't end the popup again during the teardown, and they are disposed of only
// after the base class has finished.
void NotEnoughPopup::clean() {
    if (isCleaned()) return;
    // The loop goes over the addresses of the members, so reset() in the second pass empties the
    // members themselves and not copies.
    for (auto* button : {&_buyButton, &_askButton})
        if (*button) {
            (*button)->removeEventListeners();
            (*button)->setTouchable(false);
        }
    BasePopup::clean();
    for (auto* button : {&_buyButton, &_askButton})
        if (*button) {
            (*button)->dispose();
            button->reset();
        }
}

NotEnoughCoinsPopup::NotEnoughCoinsPopup(Value data)
    : NotEnoughPopup(std::move(data), LAYOUT, "not_enough_coins", "buy_coins_button") {}

NotEnoughLivesPopup::NotEnoughLivesPopup(Value data)
    : NotEnoughPopup(std::move(data), LAYOUT, "not_enough_lives", "buy_lives_button") {}

// ---------------------------------------------------------------------------
// Purchase confirmation

BuyConfirmationPopup::BuyConfirmationPopup(Value data) : BasePopup(std::move(data)) {
    // Set before the layout is created, so the result names the item even if createPopup() fails
    // and the constructor returns early.
    setResultData(Value::object({{"itemName", this->data().get("itemName")}, {"item", this->data().get("item")}}));
    if (!createPopup(LAYOUT)) return;
    setHeader(HEADER_KEY);
    // During construction this virtual call runs the version of this class, not an override in a
    // class derived from it.
    registerOkButton();
    registerCloseButton();
    _cancelButton = popup_parts::buttonIn(content().get(), CANCEL_HOLDER, Theme::GREEN_SMALL_BUTTON, BUTTON_WIDTH,
                                          BUTTON_HEIGHT, "button_quit");
    // Quit goes through the close button's handler, so the opener can't tell the two apart.
    if (_cancelButton)
        _cancelButton->addEventListener(
            platform::ui::UiEvents::TRIGGERED, [this](platform::Event&) { onCloseButtonHandler(); }, lifetime());
    fillContent(this->data().get("itemName").asString());
}

void BuyConfirmationPopup::registerOkButton() {
    auto button = popup_parts::buttonIn(content().get(), BUY_HOLDER, Theme::GREEN_SMALL_BUTTON, BUTTON_WIDTH,
                                        BUTTON_HEIGHT, "button_ok");
    if (!button) return;
    button->addEventListener(
        platform::ui::UiEvents::TRIGGERED, [this](platform::Event&) { onOkButtonHandler(); }, lifetime());
    setOkButton(button);
}

// Replaces whatever the layout has in the named container with one centred picture. If the texture
// is missing, the container is left empty.
void BuyConfirmationPopup::showPicture(const std::string& containerName, const std::string& textureName) {
    auto holder = popup_parts::groupIn(content().get(), containerName);
    if (!holder) return;
    // Measured before the children are removed, because a container's size comes from its
    // children.
    const double w = holder->width(), h = holder->height();
    holder->removeChildren(0, -1, true);
    auto texture = manager::MainAssetManager::instance().getTexture(textureName);
    if (!texture) return;
    auto image = std::make_shared<platform::display::Image>(texture);
    // A holder of 120 by 100 and an image of 80 by 60 put the image at (20, 20). An empty holder
    // has no size to centre in, so the image stays at the origin.
    if (w > 0 && h > 0) image->setPosition((w - image->width()) / 2, (h - image->height()) / 2);
    image->setTouchable(false);
    holder->addChild(image);
}

// Tries the player's boosters first and returns at the first match, so the catalogue is asked only
// for names that are not a booster of the player's.
void BuyConfirmationPopup::fillContent(const std::string& itemName) {
    auto* root = content().get();
    if (const auto& player = GlobalConfig::player) {
        for (const auto& booster : player->boosters()) {
            // Null entries in the list are skipped.
            if (!booster || booster->boosterIngameType() != itemName) continue;
            // The booster's description is kept in the language files under
            // its shop key, the one the booster tooltips show.
            popup_parts::fillText(
                root, TEXT, LanguageManager::byKey(itemName + config::Language::SOFT_BOOSTERS_DESCRIPTION_SUFFIX), FONT);
            // A booster without a price clears the label, so the layout's placeholder text doesn't
            // show as a price.
            popup_parts::fillText(root, PRICE, booster->price() ? priceText(booster->price()->value()) : "", FONT);
            showPicture(BOOSTER_CONTAINER, itemName + "_big");
            return;
        }
    }
    const auto& shop = GlobalConfig::shop;
    // Fills the popup from the first item of a catalogue list. With an empty list or a null first
    // entry it returns false before changing anything, so the layout's own texts stay.
    auto offer = [&](const std::vector<model::ShopItemPtr>& list, const char* textKey, const char* picture) {
        if (list.empty() || !list.front()) return false;
        popup_parts::fillText(root, TEXT, LanguageManager::byKey(textKey), FONT);
        popup_parts::fillText(root, PRICE, priceText(list.front()->price().value()), FONT);
        showPicture(OTHER_CONTAINER, picture);
        return true;
    };
    // The test of shop must stand before the call, as the arguments already dereference it.
    if (itemName == "cards" && shop && offer(shop->cardsShopItemsDefinitions(), "buy_cards_button", "extra_cards"))
        return;
    if (itemName == "jocker" && shop && offer(shop->jockerShopItemsDefinitions(), "buy_jocker_tooltip", "joker"))
        return;
}

// ---------------------------------------------------------------------------
// Extra cards and more jokers

BuyInLevelPopup::BuyInLevelPopup(Value data, const char* layout, const char* headerKey) : BasePopup(std::move(data)) {
    if (!createPopup(layout)) return;
    setHeader(headerKey);
    // As this runs in the base constructor, an override of registerOkButton() in a derived class
    // would not be reached from here.
    registerOkButton();
    registerCloseButton();
}

void BuyInLevelPopup::registerOkButton() {
    // No label key is passed, unlike for the other buttons here.
    auto button =
        popup_parts::buttonIn(content().get(), BUY_HOLDER, Theme::GREEN_SMALL_BUTTON, BUTTON_WIDTH, BUTTON_HEIGHT);
    if (!button) return;
    button->addEventListener(
        platform::ui::UiEvents::TRIGGERED, [this](platform::Event&) { onOkButtonHandler(); }, lifetime());
    setOkButton(button);
}

BuyAdditionalCardsPopup::BuyAdditionalCardsPopup(Value data)
    : BuyInLevelPopup(std::move(data), LAYOUT, "extra_cards_poptop") {}

BuyMoreJockersPopup::BuyMoreJockersPopup(Value data) : BuyInLevelPopup(std::move(data), LAYOUT, "buy_jokers_poptop") {}

}  // namespace quarryDeal::view
