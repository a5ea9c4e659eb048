// The small popups around buying: the out-of-coins and out-of-lives offers
// (BUY, ASK, close), the purchase confirmation by item name, and the in-level
// offers of extra cards and more jokers.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "quarryDeal/view/popups/BasePopup.h"

namespace quarryDeal::view {

// One family: layouts "notEnoughCoins" and "notEnoughLives", the text label
// "outOfCoinsLabel" and the holders "closeButton", "buyButton", "askButton".
// The buy button ends with "BUY", the ask button (ASK FRIENDS with the heart
// to its right) with "ASK", the close button with "close".
class NotEnoughPopup : public BasePopup {
public:
    static constexpr const char* BUY = "BUY";
    static constexpr const char* ASK = "ASK";
    static constexpr const char* HEADER_KEY = "oh_no_poptop";
    static constexpr const char* LABEL = "outOfCoinsLabel";
    static constexpr const char* BUY_HOLDER = "buyButton";
    static constexpr const char* ASK_HOLDER = "askButton";
    // Design units, times the design scale.
    static constexpr double BUTTON_WIDTH = 170, BUTTON_HEIGHT = 68;

    const std::shared_ptr<platform::ui::Button>& buyButton() const { return _buyButton; }
    const std::shared_ptr<platform::ui::Button>& askButton() const { return _askButton; }

    void clean() override;

protected:
    NotEnoughPopup(platform::Value data, const char* layout, const char* textKey, const char* buyKey);

private:
    std::shared_ptr<platform::ui::Button> _buyButton, _askButton;
};

class NotEnoughCoinsPopup : public NotEnoughPopup {
public:
    static constexpr const char* LAYOUT = "notEnoughCoins";
    explicit NotEnoughCoinsPopup(platform::Value data = {});
};

class NotEnoughLivesPopup : public NotEnoughPopup {
public:
    static constexpr const char* LAYOUT = "notEnoughLives";
    explicit NotEnoughLivesPopup(platform::Value data = {});
};

// "buyConfirmationPopup" {itemName, item}: OK ("ok"), QUIT and close
// ("close"); whatever the exit, the result data is {itemName, item}. A
// booster of the player's shows its description, price and large picture;
// "cards" and "jocker" the first extra-cards or joker item of the catalogue;
// anything else keeps the layout's texts.
class BuyConfirmationPopup : public BasePopup {
public:
    static constexpr const char* LAYOUT = "buyConfirmationPopup";
    static constexpr const char* HEADER_KEY = "shop_poptop";
    static constexpr const char* TEXT = "text";
    static constexpr const char* PRICE = "price";
    static constexpr const char* BOOSTER_CONTAINER = "boosterContainer";
    static constexpr const char* OTHER_CONTAINER = "otherContainer";
    static constexpr const char* BUY_HOLDER = "buyButton";
    static constexpr const char* CANCEL_HOLDER = "cancekButton";
    static constexpr double BUTTON_WIDTH = 170, BUTTON_HEIGHT = 62;

    explicit BuyConfirmationPopup(platform::Value data = {});

    const std::shared_ptr<platform::ui::Button>& cancelButton() const { return _cancelButton; }
    void registerOkButton() override;

private:
    void fillContent(const std::string& itemName);
    void showPicture(const std::string& containerName, const std::string& textureName);

    std::shared_ptr<platform::ui::Button> _cancelButton;
};

// One family: layouts "buyCardsPopup" and "buyJockersPopup", whose pictures
// carry the offer; an unlabelled buy button ("ok") and the close button.
class BuyInLevelPopup : public BasePopup {
public:
    static constexpr const char* BUY_HOLDER = "buyButton";
    static constexpr double BUTTON_WIDTH = 140, BUTTON_HEIGHT = 40;

    void registerOkButton() override;

protected:
    BuyInLevelPopup(platform::Value data, const char* layout, const char* headerKey);
};

class BuyAdditionalCardsPopup : public BuyInLevelPopup {
public:
    static constexpr const char* LAYOUT = "buyCardsPopup";
    explicit BuyAdditionalCardsPopup(platform::Value data = {});
};

class BuyMoreJockersPopup : public BuyInLevelPopup {
public:
    static constexpr const char* LAYOUT = "buyJockersPopup";
    explicit BuyMoreJockersPopup(platform::Value data = {});
};

}  // namespace quarryDeal::view
