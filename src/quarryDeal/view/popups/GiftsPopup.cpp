/*
 * Builds the gift inbox, sends its accept requests and credits the lives that come back. A tap on
 * a row dispatches the row's notification to the popup, which takes it off the list, hands its id
 * to the session and removes it from GlobalConfig::notificationsData; accepting everything gathers
 * the ids into a single request. The session counts requests against replies and, if the popup
 * closes while some are due, stays in a static list until the count is zero. The closing paths
 * share the popup's _closed flag, so that only the first of them sends "startDelay".
 */
#include "quarryDeal/view/popups/GiftsPopup.h"

#include <algorithm>

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/display/Image.h"
#include "platform/ui/Scale9Image.h"
#include "platform/ui/UiEvents.h"
#include "quarryDeal/config/CommandNames.h"
#include "quarryDeal/config/FontNames.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/config/PopupNames.h"
#include "quarryDeal/config/RequestNames.h"
#include "quarryDeal/config/SaveProgressEvents.h"
#include "quarryDeal/event/EventNames.h"
#include "quarryDeal/event/GameEventDispatcher.h"
#include "quarryDeal/manager/FacebookManager.h"
#include "quarryDeal/manager/FriendPictures.h"
#include "quarryDeal/manager/LanguageManager.h"
#include "quarryDeal/manager/MainAssetManager.h"
#include "quarryDeal/manager/SaveProgressManager.h"
#include "quarryDeal/model/NotificationsData.h"
#include "quarryDeal/model/Player.h"
#include "quarryDeal/model/ShopDataProvider.h"
#include "quarryDeal/model/ShopItemDescription.h"
#include "quarryDeal/view/LayoutTool.h"
#include "quarryDeal/view/Theme.h"
#include "quarryDeal/view/popups/PopupFactory.h"
#include "quarryDeal/view/popups/PopupParts.h"

namespace quarryDeal::view {

using config::CommandNames;
using config::GlobalConfig;
using manager::LanguageManager;
using platform::Value;

namespace {

constexpr const char* LOG = "gifts";
constexpr double SCALE = GlobalConfig::SCALE_FACTOR;

// Three types are used here: "stopDelay" and "startDelay" around the life of the inbox, and
// "updateCount" when pending gifts have been removed or a reply comes after the close.
void notificationsCommand(const char* type) {
    event::GameEventDispatcher::instance().execute(CommandNames::UPDATE_NOTIFICATIONS_COMMAND,
                                                   Value::object({{"type", type}}));
}

// An empty vector gives an empty array, not null, so a request carries both of its keys whichever
// of them has ids.
Value idList(const std::vector<std::string>& ids) {
    Value list = Value::array();
    for (const auto& id : ids) list.push(id);
    return list;
}

// The sessions whose inbox has closed while replies were outstanding.
std::vector<std::shared_ptr<GiftAcceptSession>>& keptSessions() {
    // Created on first use. The entries are owning pointers: this list keeps a session alive once
    // its popup has dropped its own pointer.
    static std::vector<std::shared_ptr<GiftAcceptSession>> sessions;
    return sessions;
}

}  // namespace

// ---------------------------------------------------------------------------
// The requests of one inbox

GiftAcceptSession::GiftAcceptSession() : _facade(std::make_unique<manager::SaveProgressManager>()) {
    // The listener is a member because the very same one has to be handed to the facade for adding
    // and for removing.
    _replyListener.set([this](platform::Event& e) { onReply(e); });
    // A new binding drops the facade's listeners: no outstanding reply can
    // arrive any more.
    event::GameEventDispatcher::instance().addEventListener(
        event::EventNames::RESET_REMOTING,
        [this](platform::Event&) {
            // Without this a closed session would wait forever for replies that cannot come. A
            // session whose inbox is still open is not ended: it counts again from zero with its
            // next send.
            _outstanding = 0;
            finishIfDone();
        },
        _lifetime);
}

// The callbacks hold a bare this, so both the reset handler and the reply listener are cut before
// the facade is cleaned and the members go.
GiftAcceptSession::~GiftAcceptSession() {
    _lifetime.reset();
    stopListening();
    if (_facade) _facade->clean();
}

std::size_t GiftAcceptSession::liveSessions() { return keptSessions().size(); }

void GiftAcceptSession::resetForTests() { keptSessions().clear(); }

void GiftAcceptSession::listen() {
    if (_facade) _facade->addEventListener(config::SaveProgressEvents::SAVE_PROGRESS_DONE, _replyListener);
}

void GiftAcceptSession::stopListening() {
    if (_facade) _facade->removeEventListener(config::SaveProgressEvents::SAVE_PROGRESS_DONE, _replyListener);
}

// One call is one request and awaits one reply, however many ids it carries. A finished session
// sends nothing, so a popup that is closing must send before it calls popupClosed.
void GiftAcceptSession::send(const std::vector<std::string>& accept, const std::vector<std::string>& acceptSend) {
    if (!_facade || _finished) return;
    // Counted, and listened for, before the call: with a reply inside getData the count goes 0, 1,
    // 0 and the gift is credited. Counted afterwards, onReply would find zero and drop that reply.
    ++_outstanding;
    listen();
    _facade->getData(config::RequestNames::AFFECT_NOTIFICATIONS, "POST",
                     Value::object({{"accept", idList(accept)}, {"accept_send", idList(acceptSend)}}));
    // The local store answers inside the call and its replies reach every
    // listener of the name: listen only while a reply is awaited.
    if (_outstanding == 0) stopListening();
}

// Replies are matched by number, not by content: whichever arrives while something is outstanding
// takes one off the count, and one that arrives at zero is ignored.
void GiftAcceptSession::onReply(platform::Event& event) {
    if (_outstanding <= 0) return;
    --_outstanding;
    if (_outstanding == 0) stopListening();
    const Value reply = event.data();
    const Value& res = reply.get("res");
    // A reply without "res" credits nothing, but it has already been counted, so a failed request
    // does not hold the session back.
    if (!res.isNull() && GlobalConfig::player) {
        auto& player = *GlobalConfig::player;
        // With 3 lives and x_accepted 2 the player is set to 5; a missing x_accepted adds 0. The
        // command below reads lives() again instead of using the sum, so the number announced is
        // the one the player record kept after its cap.
        player.setLives(static_cast<std::int64_t>(player.lives()) + res.get("x_accepted").asInt(0));
        event::GameEventDispatcher::instance().execute(CommandNames::UPDATE_LIVES_COMMAND,
                                                       Value::object({{"lives", player.lives()}}));
    }
    if (_closed) notificationsCommand("updateCount");
    finishIfDone();
}

// Closing and the later clean of the popup both come here, and the flag makes the second call do
// nothing; otherwise a waiting session would be kept twice. shared_from_this needs a session owned
// by a shared_ptr, as the popup makes it.
void GiftAcceptSession::popupClosed() {
    if (_closed) return;
    _closed = true;
    if (_outstanding > 0) keptSessions().push_back(shared_from_this());
    finishIfDone();
}

// Called after a reply, a close and a reset of the remoting, since any of the three can be the
// last thing a session waits for. It goes on only when the inbox is closed and the count is zero,
// and only once.
void GiftAcceptSession::finishIfDone() {
    if (!_closed || _outstanding > 0 || _finished) return;
    _finished = true;
    stopListening();
    // Let go on a later turn: this may run inside the facade's own dispatch.
    auto& kept = keptSessions();
    // A session closed with nothing outstanding was never put in the list; it ends with the
    // popup's pointer and needs no delayed release.
    auto it = std::find_if(kept.begin(), kept.end(), [this](const auto& s) { return s.get() == this; });
    if (it == kept.end()) return;
    // The copy is taken before the erase because the list may hold the last reference, and
    // destroying the session here would pull it from under the running method. The empty lambda
    // only carries that reference to the later turn.
    std::shared_ptr<GiftAcceptSession> self = *it;
    kept.erase(it);
    platform::app::Application::instance().callLater([self] {}, platform::Lifetime::wholeRun());
}

// ---------------------------------------------------------------------------
// A gift row

AcceptGiftItem::AcceptGiftItem() {
    // Set before the layout is looked up, so a row without a layout still has its full size.
    setSize(WIDTH * SCALE, HEIGHT * SCALE);
    // Null when the layout is missing or is not a container. The button, text and picture holder
    // then stay null, so code that uses them has to check.
    _tree = std::dynamic_pointer_cast<platform::display::DisplayObjectContainer>(
        LayoutTool::prepareLayoutByName("giftSlot"));
    if (!_tree) return;
    addChild(_tree);
    const auto* tree = _tree.get();
    if (auto holder = popup_parts::groupIn(tree, "bgContainer"))
        if (auto texture = manager::MainAssetManager::instance().getTexture("gift_background_main")) {
            auto background = std::make_shared<platform::ui::Scale3Image>(texture, 75, 10);
            background->setWidth(WIDTH * SCALE);
            background->setHeight(HEIGHT * SCALE);
            background->setTouchable(false);
            holder->addChild(background);
        }
    _button = popup_parts::buttonIn(tree, "acceptButton", Theme::GREEN_SMALL_BUTTON, BUTTON_WIDTH, BUTTON_HEIGHT,
                                    "gift_accept_and_send");
    if (_button) {
        if (auto holder = popup_parts::groupIn(tree, "acceptButton")) {
            // Places the button's right edge 10 units from the row's right edge and centres it
            // vertically. The button's own offset inside the holder is subtracted because the
            // holder is what moves: in a row 154 high, a button 136 high at y 4 needs its top at
            // 77 - 68 = 9, so the holder goes to 5. The cast drops fractions.
            holder->setPosition(WIDTH * SCALE - 10 - _button->width() - _button->x(),
                                static_cast<int>(HEIGHT * SCALE / 2 - _button->height() / 2) - _button->y());
        }
        _button->setShrinkLabelToFit(true);
        _button->addEventListener(
            platform::ui::UiEvents::TRIGGERED,
            [this](platform::Event&) {
                // The notification is read at the tap, not when the row is built, because data is
                // assigned later and can change. A row without one dispatches nothing.
                if (notification()) dispatchEventWith(ACCEPT_GIFT, false, data());
            },
            _lifetime);
    }
    _text = popup_parts::fillText(tree, "livesInfoTextField", "", config::FontNames::MAIN_FONT, false);
    if (_text) {
        _text->setFontSize(20);
        _text->setColor(0x336DB4);
        _text->setHAlign(platform::display::HAlign::Left);
        _text->setAutoScale(true);
    }
    _pictures = popup_parts::groupIn(tree, "pictureContainer");
}

AcceptGiftItem::~AcceptGiftItem() { stopPictureLoad(); }

// Only the first blank changes: "Big Red Fox" becomes "Big" above "Red Fox", and a name without a
// blank stays on one line.
std::string AcceptGiftItem::senderText(const std::string& name) {
    std::string text = name;
    if (const auto blank = text.find(' '); blank != std::string::npos) text[blank] = '\n';
    return text;
}

// Zero means no load under way. The handle is forgotten after the cancel, so calling this again
// from dispose and then the destructor does nothing more.
void AcceptGiftItem::stopPictureLoad() {
    if (_pictureLoad) platform::pictures::PictureLoader::instance().cancel(_pictureLoad);
    _pictureLoad = 0;
}

// Runs for each gift the row is given, so it must undo the previous one. Without data the row
// keeps what it shows.
void AcceptGiftItem::commitData() {
    const auto gift = notification();
    if (!gift) return;
    if (_button)
        _button->setLabel(LanguageManager::byKey(gift->action() == model::SingleNotification::ACTION_ACCEPT
                                                     ? "button_accept"
                                                     : "gift_accept_and_send"));
    if (_text) _text->setText(senderText(gift->sourceUserName()));
    // The old load is cancelled before the new one starts; otherwise the previous sender's picture
    // could arrive late and appear beside the new name.
    stopPictureLoad();
    if (_pictures) _pictures->removeChildren(0, -1, true);
    _pictureLoad = manager::friend_pictures::load(
        gift->sourceUserFBid(), PICTURE_SIZE, _lifetime,
        [this](platform::display::TexturePtr texture) {
            _pictureLoad = 0;
            popup_parts::showPicture(_pictures, std::move(texture), PICTURE_SIZE * SCALE);
        },
        [this] { _pictureLoad = 0; });
}

// The load and the listeners end before the base class disposes the row, so no callback reaches a
// row already taken down.
void AcceptGiftItem::dispose() {
    stopPictureLoad();
    _lifetime.reset();
    ListItemRenderer::dispose();
}

// ---------------------------------------------------------------------------
// The inbox

GiftsPopup::GiftsPopup(Value data) : BasePopup(std::move(data)) {
    // No poll while the inbox is open (an inbox that cannot be built never
    // opens, and the polling goes on).
    if (!createPopup(LAYOUT)) return;
    notificationsCommand("stopDelay");
    if (auto flipped = content()->getChildByName("flippedBg")) {
        // A negative scale mirrors the picture around its origin, so one at x 100 and 50 wide
        // would cover 50 to 100. Moving it right by its width, to 150, brings it back over 100 to
        // 150.
        flipped->setScaleX(-flipped->scaleX());
        flipped->setX(flipped->x() + flipped->width());
    }
    setHeader("gift_shack_poptop");
    // Made before the rows and buttons that send through it. It stays null when the layout could
    // not be built, which is why later uses check it.
    _session = std::make_shared<GiftAcceptSession>();
    buildList();
    if (auto holder = popup_parts::groupIn(content().get(), CLOSE_BUTTON_HOLDER)) holder->setY(holder->y() + 15);
    registerCloseButton();
    buildButtons();
}

void GiftsPopup::buildList() {
    _collection = std::make_shared<platform::ui::ListCollection>();
    _list = std::make_shared<platform::ui::List>();
    _list->setSize(LIST_WIDTH * SCALE, LIST_HEIGHT * SCALE);
    _list->setItemSize(AcceptGiftItem::WIDTH * SCALE, AcceptGiftItem::HEIGHT * SCALE);
    _list->setVerticalLayout(1);
    _list->setSelectable(false);
    _list->setScrollBarStyleName(Theme::GIFT_SROLLER_BLUE);
    // The list asks for rows when it needs them, so the popup's listener is attached here, where a
    // row is made.
    _list->setItemRendererFactory([this]() -> platform::ui::ListItemRendererPtr {
        auto row = std::make_shared<AcceptGiftItem>();
        row->addEventListener(
            AcceptGiftItem::ACCEPT_GIFT,
            [this](platform::Event& e) { acceptGift(e.data().as<model::SingleNotification>()); }, lifetime());
        return row;
    });
    // No notification data gives an empty list. The items refer to the same notification objects
    // as the pending data, which lets acceptGift find a row's gift by comparing pointers.
    if (const auto& pending = GlobalConfig::notificationsData)
        for (const auto& gift : pending->pendingNotifications())
            if (gift) _collection->add(Value::ref(gift));
    _list->setDataProvider(_collection);
    if (auto holder = popup_parts::groupIn(content().get(), LIST_HOLDER)) holder->addChild(_list);
    else content()->addChild(_list);
}

void GiftsPopup::buildButtons() {
    auto* root = content().get();
    // Read once, to choose the layout. onSendLives asks again at the tap, so the action follows
    // the login state of that moment.
    _loggedIn = manager::FacebookManager::instance().isFBAutenticated();
    _acceptAllButton = popup_parts::buttonIn(root, OK_BUTTON_HOLDER, Theme::GREEN_SMALL_BUTTON, 150, 50, "accept_all");
    auto acceptHolder = popup_parts::groupIn(root, OK_BUTTON_HOLDER);
    if (_acceptAllButton && acceptHolder) {
        _acceptAllButton->setShrinkLabelToFit(true);
        _acceptAllButton->addEventListener(
            platform::ui::UiEvents::TRIGGERED, [this](platform::Event&) { acceptAll(); }, lifetime());
        setOkButton(_acceptAllButton);
    }
    const double centre = 512;
    // Puts a button of a holder so that its left edge stands at `left` of the content.
    auto placeLeft = [](const std::shared_ptr<platform::display::DisplayObjectContainer>& holder,
                        const std::shared_ptr<platform::ui::Button>& button, double left) {
        // The holder moves, not the button: for a left edge of 300 and a button at x 20 inside its
        // holder, the holder goes to 280.
        if (holder && button) holder->setX(left - button->x());
    };
    auto sendHolder = popup_parts::groupIn(root, SEND_LIVES_HOLDER);
    if (_loggedIn) {
        _sendLivesButton =
            popup_parts::buttonIn(root, SEND_LIVES_HOLDER, Theme::GREEN_SMALL_BUTTON, 180, 50, "button_send_lives");
        if (_sendLivesButton) {
            const auto& assets = manager::MainAssetManager::instance();
            if (auto heart = assets.getTexture("leaderboard_heart", "common")) _sendLivesButton->setIcon(heart);
            if (auto over = assets.getTexture("leaderboard_heart_over", "common")) _sendLivesButton->setHoverIcon(over);
            _sendLivesButton->setIconPosition(platform::ui::IconPosition::Right);
            _sendLivesButton->setGap(10);
            _sendLivesButton->setShrinkLabelToFit(true);
        }
        // Made 150 wide above and widened here, because the sum below counts two buttons of equal
        // width.
        if (_acceptAllButton) _acceptAllButton->setWidth(180 * SCALE);
        // The two buttons side by side, 40 units apart, centred on the popup.
        const double total = 2 * 180 * SCALE + 40;
        // At a SCALE of 1 the total would be 400: left edges at 312 and 532, right end at 712,
        // which is 200 to each side of the centre.
        placeLeft(acceptHolder, _acceptAllButton, centre - total / 2);
        placeLeft(sendHolder, _sendLivesButton, centre - total / 2 + 180 * SCALE + 40);
        // Brings the tops of the two buttons level even if they sit at different heights in their
        // holders.
        if (sendHolder && acceptHolder && _sendLivesButton && _acceptAllButton)
            sendHolder->setY(acceptHolder->y() + _acceptAllButton->y() - _sendLivesButton->y());
    } else {
        _sendLivesButton = popup_parts::buttonIn(root, SEND_LIVES_HOLDER, Theme::FACEBOOK_BUTTON, 180, 60);
        if (_sendLivesButton) {
            _sendLivesButton->setLabel(LanguageManager::byKey("connect"));
            placeLeft(sendHolder, _sendLivesButton, centre - _sendLivesButton->width() / 2);
        }
        if (sendHolder && acceptHolder) sendHolder->setY(acceptHolder->y());
        if (_acceptAllButton) {
            _acceptAllButton->setVisible(false);
            _acceptAllButton->setTouchable(false);
        }
    }
    if (_sendLivesButton)
        _sendLivesButton->addEventListener(
            platform::ui::UiEvents::TRIGGERED, [this](platform::Event&) { onSendLives(); }, lifetime());
}

void GiftsPopup::onSendLives() {
    if (_closed) return;
    auto& facebook = manager::FacebookManager::instance();
    if (!facebook.isFBAutenticated()) {
        facebook.login();
        return;
    }
    PopupFactory::instance().openPopup(config::PopupNames::SEND_LIVES_POPUP, Value::object());
    closeAsClose();
}

// Taps from the rows end here. The caller's pointer keeps the gift alive while the list and the
// pending data let go of it.
void GiftsPopup::acceptGift(const model::SingleNotificationPtr& gift) {
    if (!gift || _closed) return;
    // Out of the list at once, so it cannot be accepted twice.
    for (int k = 0; k < _collection->length(); ++k)
        if (_collection->getItemAt(k).as<model::SingleNotification>() == gift) {
            _collection->removeAt(k);
            break;
        }
    std::vector<std::string> accept, acceptSend;
    // The action decides which list the id joins, and so whether a life goes back to the sender.
    if (gift->action() == model::SingleNotification::ACTION_ACCEPT) accept.push_back(gift->id());
    else if (gift->action() == model::SingleNotification::ACTION_ACCEPT_AND_SEND) acceptSend.push_back(gift->id());
    if (_session) _session->send(accept, acceptSend);
    // Removed before "updateCount", so that the count is refreshed from data without this gift.
    if (GlobalConfig::notificationsData) GlobalConfig::notificationsData->removeNotificationById(gift->id());
    notificationsCommand("updateCount");
}

void GiftsPopup::acceptAll() {
    if (_closed) return;
    // Set before endWith, so nothing that the closing sets off can accept or close a second time.
    _closed = true;
    endWith(OK);
    // Empties only the display; the ids below are gathered from the pending data.
    _collection->clear();
    // By heart item, in the catalogue's order, then by the pending order.
    std::vector<std::string> accept, acceptSend;
    const auto& pending = GlobalConfig::notificationsData;
    if (pending && GlobalConfig::shop)
        for (const auto& heart : GlobalConfig::shop->heartShopItemsDefinitions()) {
            if (!heart) continue;
            for (const auto& gift : pending->pendingNotifications()) {
                // With hearts h1, h2 in the catalogue and pending gifts a (h2), b (h1), c (h2),
                // all with the same action, the ids go out as b, a, c.
                if (!gift || gift->itemId() != heart->dbId()) continue;
                if (gift->action() == model::SingleNotification::ACTION_ACCEPT) accept.push_back(gift->id());
                else if (gift->action() == model::SingleNotification::ACTION_ACCEPT_AND_SEND)
                    acceptSend.push_back(gift->id());
            }
        }
    // Sent before popupClosed at the end, since a session closed with nothing outstanding finishes
    // and refuses to send.
    if (_session) _session->send(accept, acceptSend);
    if (pending) pending->removeAllNotifications();
    notificationsCommand("updateCount");
    notificationsCommand("startDelay");
    if (_session) _session->popupClosed();
}

void GiftsPopup::onCloseButtonHandler() { closeAsClose(); }

// The close button and the way to the send-lives popup share this path. The session is told last
// and lives on by itself if replies are due.
void GiftsPopup::closeAsClose() {
    if (_closed) return;
    _closed = true;
    endWith(CLOSE);
    notificationsCommand("startDelay");
    if (_session) _session->popupClosed();
}

void GiftsPopup::clean() {
    if (isCleaned()) return;
    // Taken off its layer without a button: the polling starts again all the same.
    if (!_closed) {
        _closed = true;
        notificationsCommand("startDelay");
    }
    // Does nothing if the popup was closed by a button, as the session has been told already.
    if (_session) _session->popupClosed();
    // The listeners go before the base class takes the popup down, so the button cannot call back
    // into it meanwhile; the button itself is disposed afterwards.
    if (_sendLivesButton) _sendLivesButton->removeEventListeners();
    BasePopup::clean();
    if (_sendLivesButton) {
        _sendLivesButton->dispose();
        _sendLivesButton.reset();
    }
}

}  // namespace quarryDeal::view
