/*
 * Builds small popups on one pattern: the constructor hands its data to BasePopup, stops if the
 * layout cannot be created, then looks up the layout's parts by name and fills those it finds.
 * Buttons are tied to the popup's lifetime and lead to onOkButtonHandler, which some of the
 * classes override to post to Facebook or to do nothing. Parts missing from a layout are passed
 * over, so helpers and handlers must cope with null. The friend pictures arrive later through
 * callbacks, so their handles are kept in members and cancelled in clean.
 */
#include "quarryDeal/view/popups/SocialPopups.h"

#include <cmath>

#include "platform/app/Application.h"
#include "platform/core/Random.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/ui/UiEvents.h"
#include "quarryDeal/config/FontNames.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/manager/FacebookManager.h"
#include "quarryDeal/manager/FriendPictures.h"
#include "quarryDeal/manager/LanguageManager.h"
#include "quarryDeal/manager/MainAssetManager.h"
#include "quarryDeal/model/Player.h"
#include "quarryDeal/view/Theme.h"
#include "quarryDeal/view/popups/PopupParts.h"

namespace quarryDeal::view {

using config::FontNames;
using manager::LanguageManager;
using platform::Value;

namespace {

constexpr double PI = 3.14159265358979323846;
// Tilts are written in degrees here and converted for setRotation; 5 degrees become about 0.087.
double radians(double degrees) { return degrees * PI / 180; }

// A green button of that size in the holder, labelled with the text of
// "button_share", the Facebook sign 20 units from its left edge and the
// label 22 units further right.
std::shared_ptr<platform::ui::Button> shareButton(const platform::display::DisplayObjectContainer* root,
                                                  double width, double height) {
    // The result can be null when no button could be made. Callers pass it on to onTap, which
    // accepts that.
    auto button = popup_parts::buttonIn(root, BasePopup::OK_BUTTON_HOLDER, Theme::GREEN_BUTTON, width, height,
                                        "button_share");
    if (button) popup_parts::addFacebookSign(*button);
    return button;
}

// Ignores a null button, so callers need not check the result of buttonIn. The callbacks capture a
// raw this, which is why the listener is registered with the popup's lifetime.
void onTap(const std::shared_ptr<platform::ui::Button>& button, std::function<void()> fn, const platform::Lifetime& owner) {
    if (button)
        button->addEventListener(
            platform::ui::UiEvents::TRIGGERED, [fn = std::move(fn)](platform::Event&) { fn(); }, owner);
}

}  // namespace

// ---------------------------------------------------------------------------
// Facebook connect offer

FacebookConnectPopup::FacebookConnectPopup(Value data) : BasePopup(std::move(data)) {
    if (!createPopup(LAYOUT)) return;
    setHeader("connect_poptop");
    auto* root = content().get();
    auto play = popup_parts::buttonIn(root, OK_BUTTON_HOLDER, Theme::GREEN_BUTTON, 180, 60, "button_play");
    onTap(play, [this] { onOkButtonHandler(); }, lifetime());
    setOkButton(play);
    _connectButton = popup_parts::buttonIn(root, "connectButton", Theme::FACEBOOK_BUTTON, 180, 60, "connect");
    onTap(
        _connectButton,
        [this] {
            // The login comes before onOkButtonHandler, so the check has to stand here: a second
            // tap during the ending would otherwise start another login.
            if (isEnding()) return;
            manager::FacebookManager::instance().login();
            onOkButtonHandler();
        },
        lifetime());
    registerCloseButton();
}

// The connect button is not the one given to setOkButton, so this class removes its listeners and
// disposes of it. Listeners go before the base class cleans up, the button itself after. The check
// at the top makes a second call do nothing.
void FacebookConnectPopup::clean() {
    if (isCleaned()) return;
    if (_connectButton) _connectButton->removeEventListeners();
    BasePopup::clean();
    if (_connectButton) {
        _connectButton->dispose();
        _connectButton.reset();
    }
}

// ---------------------------------------------------------------------------
// Passed friend

std::string PassedFriendPopup::nameOf(const Value& record) {
    // A record is either a reference to a Player or a plain object. The Player is tried first, and
    // the "name" key is read only if that fails.
    if (auto player = record.as<model::Player>()) return player->name();
    return record.get("name").asString();
}

std::string PassedFriendPopup::facebookIdOf(const Value& record) {
    // Tries the two forms in the same order as nameOf, so name and picture come from the same
    // source.
    if (auto player = record.as<model::Player>()) return player->fbId();
    return record.get("fbId").asString();
}

PassedFriendPopup::PassedFriendPopup(Value data) : BasePopup(std::move(data)) {
    if (!createPopup(LAYOUT)) return;
    setHeader("passed_friend_title");
    auto* root = content().get();
    // The handle member is passed by reference, because fillFrame's callbacks write to it after
    // the constructor has returned.
    fillFrame("framePlayer", this->data().get("user"), -5, _playerPicture);
    if (auto arrow = root->getChildByName("greenArrow")) arrow->setRotation(radians(-5));
    fillFrame("frameFriend", this->data().get("friend"), 4, _friendPicture);
    if (auto arrow = root->getChildByName("redArrow")) arrow->setRotation(radians(5));
    scatterStars();
    auto share = shareButton(root, 250, 68);
    if (share) {
        // Moves the holder so that the middle of the button lies at x = 512, taking the button's
        // own offset in the holder into account. With a width of 250 and an offset of 10 the
        // holder goes to 377, and the button spans 387 to 637.
        if (auto holder = popup_parts::groupIn(root, OK_BUTTON_HOLDER))
            holder->setX(512 - share->width() / 2 - share->x());
        onTap(share, [this] { onOkButtonHandler(); }, lifetime());
        setOkButton(share);
    }
    registerCloseButton();
}

// Tilts one frame, writes the name and requests the picture. The load argument must be a member of
// this popup, since the callbacks keep a reference to it. A layout without the frame or its
// "innerPicture" starts no request and leaves the handle at 0.
void PassedFriendPopup::fillFrame(const std::string& frameName, const Value& record, double degrees,
                                  platform::pictures::Handle& load) {
    auto frame = popup_parts::groupIn(content().get(), frameName);
    if (!frame) return;
    frame->setRotation(radians(degrees));
    if (auto name = popup_parts::fillText(frame.get(), "userName", nameOf(record), FontNames::MAIN_FONT))
        name->setColor(0xFFFFFF);
    auto picture = popup_parts::groupIn(frame.get(), "innerPicture");
    if (!picture) return;
    load = manager::friend_pictures::load(
        facebookIdOf(record), PICTURE_PIXELS, lifetime(),
        [this, picture, &load](platform::display::TexturePtr texture) {
            // A finished load clears its handle, so stopPictureLoads will not cancel it later.
            // Without a texture the frame keeps what the layout shows there.
            load = 0;
            if (!texture) return;
            popup_parts::showPicture(picture, std::move(texture), PICTURE_PIXELS);
            // The cast drops the fraction after the shift: an x of 20.6 becomes 17.
            picture->setX(static_cast<int>(picture->x() - 3));
        },
        [&load] { load = 0; });
}

void PassedFriendPopup::scatterStars() {
    auto& random = platform::Random::instance();
    for (int k = 0; k < STARS; ++k) {
        auto star = content()->getChildByName("star_" + std::to_string(k));
        if (!star) continue;
        // The pivot is set in the star's own unscaled units, so the shown size is divided by the
        // scale. A star shown 60 wide at a scale of 0.5 is 120 wide in its own units and gets a
        // pivot x of 60.
        const double w = star->width() / star->scaleX(), h = star->height() / star->scaleY();
        star->setPivot(static_cast<int>(w / 2), static_cast<int>(h / 2));
        // A pivot in the middle would draw the star further up and left, so its position moves to
        // make up for that. This must happen before the random scale below changes height().
        star->setX(star->x() + static_cast<int>(star->height() / 2));
        star->setY(star->y() + static_cast<int>(star->height() / 2));
        // The random factor multiplies the layout's own scale instead of replacing it. If next()
        // gives 0.5, the factor is 0.75, and a star laid out at 0.8 ends at 0.6.
        const double scale = 0.5 + 0.5 * random.next();
        star->setScaleX(star->scaleX() * scale);
        star->setScaleY(star->scaleY() * scale);
        // A next() of 0.25 gives -45 degrees, and 0.5 leaves the star upright.
        star->setRotation(radians(-90 + 180 * random.next()));
    }
}

void PassedFriendPopup::onOkButtonHandler() {
    // Checked before posting, so that a second tap while the popup is ending does not post again.
    // The base handler then ends the popup.
    if (isEnding()) return;
    platform::app::Application::instance().requestNormalDisplay();
    manager::FacebookManager::instance().publishOpenGraph("beat", "friend");
    BasePopup::onOkButtonHandler();
}

void PassedFriendPopup::stopPictureLoads() {
    // Walks over the addresses of the members, so that the reset reaches the members themselves. A
    // handle of 0 means no load is running, which makes a repeated call harmless.
    for (auto* load : {&_playerPicture, &_friendPicture}) {
        if (*load) platform::pictures::PictureLoader::instance().cancel(*load);
        *load = 0;
    }
}

void PassedFriendPopup::clean() {
    if (isCleaned()) return;
    // Loads are cancelled before the base class takes the popup apart, because their callbacks
    // write to this popup's handles and pictures.
    stopPictureLoads();
    BasePopup::clean();
}

// ---------------------------------------------------------------------------
// Like

LikePopup::LikePopup(Value data) : BasePopup(std::move(data)) {
    if (!createPopup(LAYOUT)) return;
    setHeader("like_poptop");
    if (auto holder = popup_parts::groupIn(content().get(), "like_button")) {
        _likeButton = std::make_shared<platform::ui::Button>();
        // The layout's picture becomes the button's skin. It is taken out of the holder and set to
        // 0, 0 because its position now counts from the button.
        if (auto picture = holder->getChildAt(0)) {
            holder->removeChild(picture);
            picture->setPosition(0, 0);
            _likeButton->setDefaultSkin(picture);
        }
        if (auto over = manager::MainAssetManager::instance().getTexture("button_like_over", "common")) {
            auto image = std::make_shared<platform::display::Image>(over);
            image->setWidth(holder->width());
            image->setHeight(holder->height());
            _likeButton->setHoverSkin(image);
        }
        holder->addChild(_likeButton);
        onTap(_likeButton, [this] { onOkButtonHandler(); }, lifetime());
        setOkButton(_likeButton);
    }
    registerCloseButton();
}

// ---------------------------------------------------------------------------
// Friends permission

FriendsPermissionPopup::FriendsPermissionPopup(Value data) : BasePopup(std::move(data)) {
    if (!createPopup(LAYOUT)) return;
    setHeader("friends_perm_poptop");
    auto* root = content().get();
    if (auto text = popup_parts::fillText(root, "dontClaimLabel", LanguageManager::byKey("friends_perm_info"),
                                          FontNames::MAIN_FONT, false)) {
        text->setHAlign(platform::display::HAlign::Center);
        text->setX(text->x() + 4);
    }
    registerCloseButton();
    auto allow = popup_parts::buttonIn(root, OK_BUTTON_HOLDER, Theme::GREEN_BUTTON, 190, 58, "allow");
    onTap(allow, [this] { onOkButtonHandler(); }, lifetime());
    setOkButton(allow);
}

// ---------------------------------------------------------------------------
// Bonus

std::string BonusPopup::pictureOf(int kind) {
    // Any kind other than GOLD or LIVES gets the silver coin.
    if (kind == GOLD) return "goldCoin_1";
    if (kind == LIVES) return "heart_1";
    return "silverCoin_1";
}

std::string BonusPopup::bonusText(int kind, double amount) {
    // Whole amounts are printed without decimals, others with the six that std::to_string gives:
    // 10 becomes "10", 2.5 becomes "2.500000". The word follows the rounded-down amount, so 2.5
    // counts as 2 and takes the plural, while 0 and 1 take the singular.
    const long long whole = static_cast<long long>(std::floor(amount));
    std::string amountText = amount == std::floor(amount) ? std::to_string(whole) : std::to_string(amount);
    // Lives have words of their own in every language; coins take the
    // plural ending of "plurals".
    if (kind == LIVES) return amountText + " " + LanguageManager::byKey(whole > 1 ? "lives" : "life");
    return amountText + " " + LanguageManager::byKey("coin") + (whole > 1 ? LanguageManager::byKey("plurals") : "");
}

BonusPopup::BonusPopup(Value data) : BasePopup(std::move(data)) {
    const Value& given = this->data();
    // Each key has its own default, so data holding only a kind still shows an amount of 10.
    const int kind = given.has("kind") ? static_cast<int>(given.get("kind").asInt(SILVER)) : SILVER;
    const double amount = given.has("amount") ? given.get("amount").asNumber(10) : 10;
    if (!createPopup(LAYOUT)) return;
    setHeader("extra_prize_poptop");
    auto* root = content().get();
    const auto& assets = manager::MainAssetManager::instance();
    if (auto title = popup_parts::textIn(root, "messageLabel")) {
        title->setFontName(FontNames::BUTTONS_POPUPS_OUTLINE);
        title->setHAlign(platform::display::HAlign::Center);
        title->setX(title->x() + 4);
    }
    // The texture is swapped only if the first child really is an Image and the new texture
    // exists; otherwise the layout's own background stays.
    if (auto detail = popup_parts::groupIn(root, "detailBG"))
        if (auto image = std::dynamic_pointer_cast<platform::display::Image>(detail->getChildAt(0)))
            if (auto texture = assets.getTexture("heart_background", "common")) image->setTexture(texture);
    if (auto icon = popup_parts::groupIn(root, "Icon"))
        if (auto texture = assets.getTexture(pictureOf(kind))) {
            auto image = std::make_shared<platform::display::Image>(texture);
            // The picture is shown at 80 percent and centred on the group's origin: a texture of
            // 100 by 50 becomes 80 by 40 at -40, -20.
            image->setWidth(texture->width() * 0.8);
            image->setHeight(texture->height() * 0.8);
            image->setPosition(-image->width() / 2, -image->height() / 2);
            image->setTouchable(false);
            icon->addChild(image);
        }
    if (auto label = popup_parts::fillText(root, "bonusLabel", bonusText(kind, amount), FontNames::MAIN_FONT, false)) {
        label->setHAlign(platform::display::HAlign::Center);
        label->setY(label->y() + 4);
    }
    if (auto link = popup_parts::groupIn(root, "DontClaim")) {
        if (auto text = std::dynamic_pointer_cast<platform::display::TextField>(link->getChildAt(0))) {
            text->setFontName(FontNames::MAIN_FONT);
            text->setText(LanguageManager::byKey("dont_claim"));
            text->setHAlign(platform::display::HAlign::Center);
            text->setX(text->x() + 4);
        }
        // The line is measured before it joins the link, so it does not count towards the link's
        // size. For a link of 150 by 30 it is 136 long and sits at 10, 27; a link narrower than 14
        // gets a length of 0 instead of a negative one.
        auto underline = std::make_shared<platform::display::Quad>(std::max(0.0, link->width() - 14), 1,
                                                                   (110u << 16) | (36u << 8) | 22u);
        underline->setPosition(10, link->height() - 3);
        underline->setTouchable(false);
        link->addChild(underline);
        link->setY(link->y() + 5);
        // The link is a plain group without a TRIGGERED listener, so it is registered with the
        // base class. It is remembered here for buttonTriggered to recognise.
        _dontClaim = link;
        registerNewButton(link);
        listenForHilightEvents();
    }
    if (auto small = popup_parts::fillText(root, "smallPrint", LanguageManager::byKey("bonus_info"),
                                           FontNames::MAIN_FONT, false))
        small->setX(small->x() + 2);
    registerCloseButton();
    auto share = shareButton(root, 250, 58);
    onTap(share, [this] { onOkButtonHandler(); }, lifetime());
    setOkButton(share);
}

void BonusPopup::buttonTriggered(const platform::display::DisplayObjectPtr& object) {
    // The null check matters when the layout has no link: _dontClaim is then null too, and a null
    // object would otherwise match it and close the popup.
    if (object && object == _dontClaim) onCloseButtonHandler();
}

// ---------------------------------------------------------------------------
// Share confirmation

ConfirmSharePopup::ConfirmSharePopup(Value data) : BasePopup(std::move(data)) {
    if (!createPopup(LAYOUT)) return;
    setHeader("share_poptop");
    auto* root = content().get();
    // The text colour is packed from red 142, green 98 and blue 45, which gives 0x8E622D.
    if (auto message = popup_parts::fillText(root, "messageLabel", LanguageManager::byKey("confirm_share"),
                                             FontNames::MAIN_FONT, false))
        message->setColor((142u << 16) | (98u << 8) | 45u);
    registerCloseButton();
    auto share = shareButton(root, 190, 58);
    onTap(share, [this] { onOkButtonHandler(); }, lifetime());
    setOkButton(share);
}

void ConfirmSharePopup::onOkButtonHandler() {
    // The base handler is not called, so a tap does not end the popup. This check only blocks
    // posts once the popup is ending for another reason, such as the close button.
    if (isEnding()) return;
    manager::FacebookManager::instance().publishOpenGraph("got", "reward");
}

}  // namespace quarryDeal::view
