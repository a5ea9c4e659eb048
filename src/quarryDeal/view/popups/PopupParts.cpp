/*
 * Finds named children of a popup's layout and fills them with text, buttons and pictures. The
 * lookups groupIn() and textIn() carry the null handling: a missing parent or child gives null,
 * and the builders on top of them then do nothing, so a popup can use them on a layout that lacks
 * a part. The share and invite buttons are both made by buttonIn() and then shifted from its
 * centred place.
 */
#include "quarryDeal/view/popups/PopupParts.h"

#include <cmath>

#include "quarryDeal/config/GlobalConfig.h"
#include "platform/display/Image.h"
#include "platform/ui/UiEvents.h"
#include "quarryDeal/config/LayerNames.h"
#include "quarryDeal/config/PopupNames.h"
#include "quarryDeal/manager/FacebookManager.h"
#include "quarryDeal/manager/LanguageManager.h"
#include "quarryDeal/manager/MainAssetManager.h"
#include "quarryDeal/model/ObjectiveNames.h"
#include "quarryDeal/model/ShopDataProvider.h"
#include "quarryDeal/model/ShopItemDescription.h"
#include "quarryDeal/view/Theme.h"
#include "quarryDeal/view/popups/PopupFactory.h"

namespace quarryDeal::view::popup_parts {

using platform::display::DisplayObjectContainer;
using platform::display::TextField;

namespace {
// The label of a Facebook-style button: the key "connect".
const char* const FACEBOOK_LABEL = "connect";
}  // namespace

// Null also when the child exists but is not a container, because the cast fails.
std::shared_ptr<DisplayObjectContainer> groupIn(const DisplayObjectContainer* parent, const std::string& name) {
    if (!parent) return nullptr;
    return std::dynamic_pointer_cast<DisplayObjectContainer>(parent->getChildByName(name));
}

std::shared_ptr<TextField> textIn(const DisplayObjectContainer* parent, const std::string& name) {
    if (!parent) return nullptr;
    return std::dynamic_pointer_cast<TextField>(parent->getChildByName(name));
}

// With `white` false the colour set by the layout stays. The text takes no touches itself.
std::shared_ptr<TextField> fillText(const DisplayObjectContainer* parent, const std::string& name,
                                    const std::string& text, const std::string& fontName, bool white) {
    auto field = textIn(parent, name);
    if (!field) return nullptr;
    field->setText(text);
    field->setFontName(fontName);
    if (white) field->setColor(0xFFFFFF);
    field->setAutoScale(true);
    field->setTouchable(false);
    return field;
}

std::shared_ptr<platform::ui::Button> buttonIn(const DisplayObjectContainer* parent, const std::string& holderName,
                                               const std::string& styleName, double width, double height,
                                               const std::string& labelKey) {
    auto holder = groupIn(parent, holderName);
    if (!holder) return nullptr;
    // Measured before the children go, since the button is centred on the box they made up.
    const double boxW = holder->width(), boxH = holder->height();
    // The old children are disposed, so pointers kept to them must not be used afterwards.
    holder->removeChildren(0, -1, true);
    const double w = width * config::GlobalConfig::SCALE_FACTOR, h = height * config::GlobalConfig::SCALE_FACTOR;
    auto button = std::make_shared<platform::ui::Button>();
    button->setStyleName(styleName);
    button->setSize(w, h);
    // With a scale factor of 1, a 250 × 58 button in a 300 × 80 box lands at (25, 11). A button
    // larger than the box gets a negative position and overhangs evenly.
    button->setPosition((boxW - w) / 2, (boxH - h) / 2);
    if (!labelKey.empty()) button->setLabel(manager::LanguageManager::byKey(labelKey));
    holder->addChild(button);
    return button;
}

// Two passes keep the given order within each part: collect-all, A, finish-in-time, B becomes A,
// B, collect-all, finish-in-time. Null entries pass neither test and are dropped.
std::vector<model::ObjectivePtr> displayOrder(const std::vector<model::ObjectivePtr>& objectives) {
    auto behind = [](const model::ObjectivePtr& o) {
        return o && (o->name() == model::ObjectiveNames::OBJECTIVE_COLLECT_ALL ||
                     o->name() == model::ObjectiveNames::OBJECTIVE_FINISH_IN_TIME);
    };
    std::vector<model::ObjectivePtr> ordered;
    for (const auto& o : objectives)
        if (o && !behind(o)) ordered.push_back(o);
    for (const auto& o : objectives)
        if (behind(o)) ordered.push_back(o);
    return ordered;
}

std::shared_ptr<platform::ui::Button> shareButtonIn(const DisplayObjectContainer* parent,
                                                    const std::string& holderName, bool loggedIn) {
    // Not logged in, the Facebook button says what a tap does: connect.
    auto button = buttonIn(parent, holderName, loggedIn ? Theme::GREEN_BUTTON : Theme::FACEBOOK_BUTTON, 250, 58,
                           loggedIn ? "button_share" : FACEBOOK_LABEL);
    if (!button) return nullptr;
    button->setX(button->x() - 30);
    if (loggedIn) addFacebookSign(*button);
    return button;
}

// Call it once per button, as each call adds another image. The label is moved even if the texture
// is not available.
void addFacebookSign(platform::ui::Button& button) {
    if (auto sign = manager::MainAssetManager::instance().getTexture("fbook_icon")) {
        auto image = std::make_shared<platform::display::Image>(sign);
        image->setPosition(20, (button.height() - image->height()) / 2);
        image->setTouchable(false);
        button.addChild(image);
    }
    button.setLabelOffset(22, 0);
}

void showPicture(const std::shared_ptr<DisplayObjectContainer>& container, platform::display::TexturePtr texture,
                 double side) {
    // Checked before the container is emptied, so a picture that is not there leaves the old
    // content standing.
    if (!container || !texture) return;
    container->removeChildren(0, -1, true);
    auto image = std::make_shared<platform::display::Image>(std::move(texture));
    // Both sides are set, so a picture that is not square is stretched: 200 × 100 with side 80
    // becomes 80 × 80.
    image->setWidth(side);
    image->setHeight(side);
    image->setTouchable(false);
    container->addChild(image);
}

// `onTap` must not be empty, since calling an empty std::function throws. It runs for both looks
// of the button, so the callback itself has to deal with a player who is not connected.
std::shared_ptr<platform::ui::Button> inviteButtonIn(const DisplayObjectContainer* parent,
                                                     const std::string& holderName, std::function<void()> onTap,
                                                     const platform::Lifetime& owner) {
    std::shared_ptr<platform::ui::Button> button;
    // Read once, when the button is made; a later login does not change a button already placed.
    if (manager::FacebookManager::instance().isFBAutenticated()) {
        button = buttonIn(parent, holderName, Theme::GREEN_SMALL_BUTTON, 120, 40, "button_invite");
    } else {
        button = buttonIn(parent, holderName, Theme::FACEBOOK_BUTTON, 180, 60, FACEBOOK_LABEL);
        if (button)
            button->setPosition(button->x() - 30 * config::GlobalConfig::SCALE_FACTOR,
                                button->y() - 20 * config::GlobalConfig::SCALE_FACTOR);
    }
    if (button)
        button->addEventListener(
            platform::ui::UiEvents::TRIGGERED, [onTap = std::move(onTap)](platform::Event&) { onTap(); }, owner);
    return button;
}

void openInvitePopup() {
    PopupFactory::instance().openPopup(config::PopupNames::INVITE_POPUP, platform::Value::object(),
                                       config::LayerNames::DEFAULT_POPUP_LAYER);
}

// The shift is computed along the unrotated axes, so call it before turning the object. A second
// call moves nothing, because the pivot is already at the centre.
void centrePivot(platform::display::DisplayObject& object) {
    // A scale of 0 counts as 1 to avoid dividing by zero below.
    const double sx = object.scaleX() != 0 ? object.scaleX() : 1;
    const double sy = object.scaleY() != 0 ? object.scaleY() : 1;
    // Pivots are in unscaled units, hence the division; the absolute value keeps them positive for
    // a mirrored object, whose scale is negative.
    const double px = object.width() / std::abs(sx) / 2, py = object.height() / std::abs(sy) / 2;
    // Must come before the pivot is set, as it needs the old one. Width 200 at scale 2, x 10 and
    // pivot 0: the new pivot is 50 and x becomes 110, so the left edge stays at 110 - 50 × 2 = 10.
    object.setX(object.x() + (px - object.pivotX()) * sx);
    object.setY(object.y() + (py - object.pivotY()) * sy);
    object.setPivotX(px);
    object.setPivotY(py);
}

std::string firstHeartItemId() {
    const auto& shop = config::GlobalConfig::shop;
    // Only the first entry counts: if it is null the result is "", even when later ones are valid.
    if (!shop || shop->heartShopItemsDefinitions().empty() || !shop->heartShopItemsDefinitions().front()) return "";
    return shop->heartShopItemsDefinitions().front()->dbId();
}

}  // namespace quarryDeal::view::popup_parts
