/*
 * Runs one gate popup from its making to its end, with the countdown, the friends poll and the
 * payment racing to open the same area. Whichever wins first stops the others and opens the area
 * through openArea(), then the popup goes through leave(). The popups share two counts, one of
 * live gates by area and one of countdown holders, so each popup must give back its share exactly
 * once. The flags _ended, _paying and _friendsOpened turn away late ticks, replies and taps. Each
 * kind of callback has a lifetime of its own, so one can be stopped while the rest go on.
 */
#include "quarryDeal/view/popups/UnlockAreaPopup.h"

#include <map>

#include "platform/core/Log.h"
#include "platform/display/Image.h"
#include "quarryDeal/config/FontNames.h"
#include "quarryDeal/config/GameSettings.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/config/ParseHelper.h"
#include "quarryDeal/config/PopupNames.h"
#include "quarryDeal/config/RequestNames.h"
#include "quarryDeal/event/GameEventDispatcher.h"
#include "quarryDeal/manager/FacebookManager.h"
#include "quarryDeal/manager/FriendPictures.h"
#include "quarryDeal/manager/LanguageManager.h"
#include "quarryDeal/manager/PurchaseManager.h"
#include "quarryDeal/manager/TimingEventsManager.h"
#include "quarryDeal/model/LocalStoreLink.h"
#include "quarryDeal/model/Player.h"
#include "quarryDeal/view/RootClock.h"
#include "quarryDeal/view/popups/PopupFactory.h"
#include "quarryDeal/view/popups/PopupParts.h"
#include "quarryDeal/view/popups/ShopPopup.h"

namespace quarryDeal::view {

using config::FontNames;
using config::GameSettings;
using config::GlobalConfig;
using manager::LanguageManager;
using manager::TimingEventsManager;
using platform::Value;

namespace {

const char* const LOG = "gate";

// Gate popups alive, by area; and how many of them hold the area countdown.
// Never destroyed: a popup may go after the statics at the end of the run.
std::map<std::string, int>& liveGates() {
    static auto* gates = new std::map<std::string, int>();
    return *gates;
}
int& countdownHolders() {
    static int holders = 0;
    return holders;
}

// The name carries no area, so a popup hears the ticks meant for other gates too and has to check
// its own time left.
std::string countdownEvent() {
    return std::string(TimingEventsManager::TIMING_EVENT_UNBLOCK_COUNTRY) + TimingEventsManager::UPDATE_SUFFIX;
}

// Opens the area in the player's record and stores the gates on the device,
// so that a restart keeps it open. False when it was open already.
bool openArea(const std::string& areaID) {
    auto& player = GlobalConfig::player;
    if (!player) return false;
    const auto* gate = player->getAreaProgressByID(areaID);
    // Read before the unblocking, after which the record could no longer tell a closed gate from
    // an open one. A missing record counts as closed.
    const bool wasClosed = gate && !gate->isOpen();
    player->unblockAreaByID(areaID);
    model::LocalStoreLink::getData(config::RequestNames::SAVE_AREA_BLOCK_PROGRESS);
    platform::Log::info(LOG, areaID + " opened");
    return wasClosed || !gate;
}

// The trigger is optional, so a value that is no function is passed over.
void runTrigger(const Value& trigger) {
    if (trigger.isFunction()) trigger.call();
}

void labelOf(const platform::display::DisplayObjectPtr& button, const std::string& text) {
    auto* group = dynamic_cast<platform::display::DisplayObjectContainer*>(button.get());
    if (!group) return;
    // The label takes no touches itself, which leaves them to the button.
    if (auto field = popup_parts::fillText(group, "bText", text, FontNames::MAIN_FONT)) field->setTouchable(false);
}

}  // namespace

bool UnlockAreaPopup::isOpenFor(const std::string& areaID) {
    // Uses find() because operator[] would add an entry for every area merely asked about.
    auto it = liveGates().find(areaID);
    return it != liveGates().end() && it->second > 0;
}

UnlockAreaPopup::UnlockAreaPopup(Value data) : BasePopup(std::move(data)) {
    _areaID = this->data().get("areaID").asString();
    _trigger = this->data().get("triggerFunction");
    // Counted before the layout is tried, so isOpenFor() holds from here on even when the layout
    // fails. _registered remembers that the count is owed back.
    ++liveGates()[_areaID];
    _registered = true;
    if (!createPopup(LAYOUT)) return;

    auto* root = content().get();
    if (auto right = contentChild("bgRight")) {
        right->setScaleX(-1);
        // Flipped about a pivot at its left edge, the picture would lie to the left of x, so it is
        // moved by its own width. With x 300 and width 200 it covers 100 to 300 after the flip,
        // and 300 to 500 again once x is 500.
        right->setX(right->x() + right->width());
    }
    const char* font = FontNames::BUTTONS_POPUPS_OUTLINE_PURPLE_WHITE;
    popup_parts::fillText(root, "friendsTitle", LanguageManager::byKey("unlock_area_title"), font);
    popup_parts::fillText(root, "nextEpisodeTitle", LanguageManager::byKey("unlock_area_subtitle"), font);
    if (auto time = popup_parts::textIn(root, "nextEpisodeTime")) time->setFontName(font);

    _askButton = contentChild("askButton");
    _payButton = contentChild("payButton");
    labelOf(_askButton, LanguageManager::byKey("unlock_area_friends"));
    labelOf(_payButton, LanguageManager::byKey("unlock_area_pay") + std::to_string(GameSettings::AREA_UNLOCK_COST));
    for (const auto& button : {_askButton, _payButton})
        if (button) registerNewButton(button);
    for (int i = 0; i < SLOTS; ++i) {
        _slots[i] = contentChild(SLOT_NAMES[i]);
        if (_slots[i]) registerNewButton(_slots[i]);
    }
    listenForHilightEvents();
    registerCloseButton();
    setHeader("unblock_map_poptop");

    // Comes before the log line, which prints the text set here.
    fillCountdown();
    platform::Log::info(LOG, _areaID + " gate popup made, " + _countdownText + " left");
    if (GlobalConfig::player) {
        GlobalConfig::player->informTimerManagerOfAreaCountdown(_areaID);
        // Flag and count go up together, and only with a player. stopCountdown() relies on the
        // flag to lower the count no more than once.
        _countdownHeld = true;
        ++countdownHolders();
    }
    event::GameEventDispatcher::instance().addEventListener(
        countdownEvent(), [this](platform::Event&) { onCountdownUpdate(); }, _countdownLifetime);

    // poll() returns at once without a facade, so the facade has to exist first.
    _facade = std::make_unique<manager::SaveProgressManager>();
    poll();
}

// A popup that was neither cleaned nor disposed (the end of the run) lets go
// of its callbacks and its place among the gates only.
UnlockAreaPopup::~UnlockAreaPopup() {
    _countdownLifetime.reset();
    _pollLifetime.reset();
    _pictureLifetime.reset();
    _purchaseLifetime.reset();
    // After stopEverything() both flags are false, so nothing is given back twice here. The
    // countdown itself is not cancelled, unlike in stopCountdown().
    if (_countdownHeld && countdownHolders() > 0) --countdownHolders();
    if (_registered && --liveGates()[_areaID] <= 0) liveGates().erase(_areaID);
}

// ------------------------------------------------------------ countdown

void UnlockAreaPopup::fillCountdown() {
    // Without a player the time counts as 0. The text is kept in _countdownText even when there is
    // no field to show it.
    const double left = GlobalConfig::player ? GlobalConfig::player->getTimeToUnblockArea(_areaID) : 0;
    _countdownText = config::ParseHelper::secondsToTime(left, ":", true);
    if (content())
        if (auto time = popup_parts::textIn(content().get(), "nextEpisodeTime")) time->setText(_countdownText);
}

void UnlockAreaPopup::onCountdownUpdate() {
    if (_ended) return;
    fillCountdown();
    if (!GlobalConfig::player || GlobalConfig::player->getTimeToUnblockArea(_areaID) > 0) return;
    // Copied first, because leave() ends the popup that holds the trigger. The trigger runs last,
    // when the area is open and this popup no longer counts as a live gate.
    const Value trigger = _trigger;
    openArea(_areaID);
    leave();
    runTrigger(trigger);
}

void UnlockAreaPopup::stopCountdown() {
    // The listener goes in any case, while the shared count falls only if this popup holds a
    // share. With two gates open, the first to stop takes the count from 2 to 1 and the countdown
    // runs on; the second takes it to 0 and ends it.
    _countdownLifetime.reset();
    if (!_countdownHeld) return;
    _countdownHeld = false;
    // The countdown is one for every gate: the last holder ends it.
    if (--countdownHolders() <= 0) {
        countdownHolders() = 0;
        if (GlobalConfig::player) GlobalConfig::player->cancelTimerListener();
        else TimingEventsManager::instance().unregisterEvent(TimingEventsManager::TIMING_EVENT_UNBLOCK_COUNTRY);
    }
}

// ------------------------------------------------------------ poll

void UnlockAreaPopup::poll() {
    if (_ended || !_facade) return;
    _facade->setRequestResponseEventName(POLL_AREA_PROGRESS_COMPLETE);
    // Only this popup's own listener: on the local store every gate's facade
    // shares one dispatcher.
    if (_pollListener) _facade->removeEventListener(POLL_AREA_PROGRESS_COMPLETE, _pollListener);
    _pollListener = _facade->addEventListener(
        POLL_AREA_PROGRESS_COMPLETE, [this](platform::Event& e) { onPollReply(e); }, _pollLifetime);
    const auto& player = GlobalConfig::player;
    // A missing player and a uid of 0 are both sent as -1, and without a player the timestamp is
    // -1 too.
    const std::int64_t uid = player && player->uid() != 0 ? player->uid() : -1;
    const double stamp = player ? player->getAreaBlockingTimestamp(_areaID) : -1;
    _facade->getData(config::RequestNames::GET_AREA_BLOCK_PROGRESS, "POST",
                     Value::object({{"uid", uid}, {"areaID", _areaID}, {"timestamp", stamp}}));
}

void UnlockAreaPopup::onPollReply(platform::Event& event) {
    if (_ended) return;
    const Value& reply = event.data();
    // A reply about another area's gate is that gate's popup's.
    const Value& named = reply.get("res").get("areaID");
    // A reply that names no area is taken as this gate's own.
    if (named.isString() && named.asString() != _areaID) return;
    // A failed reply changes nothing in the record but still leads to the next poll below.
    if (reply.get("ex").asInt() == 0 && reply.get("res").isObject() && GlobalConfig::player) {
        // Works on a clone, so that writing the area into it leaves the event's data as other
        // listeners see it. The area is set because the reply may not name one.
        Value res = reply.get("res").clone();
        res.set("areaID", _areaID);
        GlobalConfig::player->updateAreaBlockProgress(res);
        const auto* gate = GlobalConfig::player->getAreaProgressByID(_areaID);
        if (gate && gate->invitesAcceptedUIDs.size() >= static_cast<std::size_t>(SLOTS)) {
            // Three friends helped: the area opens on the record alone; the
            // pictures only decorate the way out.
            openedByFriends();
            return;
        }
        loadNextPicture();
    }
    // Timed from the reply and not from the request, so a slow answer delays the next poll instead
    // of letting requests pile up. The return above skips this, which ends the polling once
    // friends have opened the gate.
    _pollTimer = rootClock()->delayedCall([this] { poll(); }, POLL_SECONDS, _pollLifetime);
}

void UnlockAreaPopup::openedByFriends() {
    if (_friendsOpened) return;
    _friendsOpened = true;
    // Countdown and poll stop before the area opens. A later tick at zero would otherwise open it
    // again and run the trigger, which this way through the gate leaves out.
    stopCountdown();
    _pollLifetime.reset();
    _pollTimer.reset();
    openArea(_areaID);
    // The pictures still to come get a moment, never a say.
    _friendsGrace = rootClock()->delayedCall([this] { leave(); }, FRIENDS_GRACE_SECONDS, _pictureLifetime);
    // Comes last because it may end the popup at once when no picture is left, and leave() must
    // find the grace call already set in order to drop it.
    loadNextPicture();
}

// While the gate is still closed this does nothing: the popup stays, and the next good reply takes
// up the picture chain again.
void UnlockAreaPopup::picturesSettled() {
    if (_friendsOpened && !_ended) leave();
}

// One link of the picture chain: a loaded picture goes to placePicture(), which calls back here
// for the next. _picturesPlaced is both the count and the next index. With two accepted friends
// and one picture placed, entry 1 is loaded; with both placed, the chain settles until a further
// friend appears.
void UnlockAreaPopup::loadNextPicture() {
    if (_ended || _loading || !GlobalConfig::player) return;
    if (_picturesPlaced >= SLOTS) {
        picturesSettled();
        return;
    }
    const auto* gate = GlobalConfig::player->getAreaProgressByID(_areaID);
    if (!gate || gate->invitesAcceptedUIDs.size() <= static_cast<std::size_t>(_picturesPlaced)) {
        picturesSettled();
        return;
    }
    const std::string& entry = gate->invitesAcceptedUIDs[static_cast<std::size_t>(_picturesPlaced)];
    // The first character is not part of the id, so "x123" gives "123". The test for empty is
    // needed because substr(1) throws on an empty string.
    const std::string facebookId = entry.empty() ? "" : entry.substr(1);
    // Keeps a poll reply that arrives during the load from starting a second one for the same
    // slot.
    _loading = true;
    _pictureLoad = manager::friend_pictures::load(
        facebookId, static_cast<int>(PICTURE_SIZE), _pictureLifetime,
        [this](platform::display::TexturePtr picture) {
            _loading = false;
            _pictureLoad = 0;
            placePicture(picture);
        },
        [this] {
            // Tried again after the next successful reply.
            _loading = false;
            _pictureLoad = 0;
            picturesSettled();
        });
    // A handle of 0 is treated like a failed load, so that an open gate does not wait for a
    // callback.
    if (_pictureLoad == 0) {
        _loading = false;
        picturesSettled();
    }
}

void UnlockAreaPopup::placePicture(const platform::display::TexturePtr& picture) {
    if (_ended) return;
    // A null picture leaves the counter as it is, so the same friend is tried again after a later
    // reply.
    if (!picture || _picturesPlaced >= SLOTS) {
        picturesSettled();
        return;
    }
    auto* slot = dynamic_cast<platform::display::DisplayObjectContainer*>(_slots[_picturesPlaced].get());
    // Moves on even when the layout lacks this slot, otherwise the chain would load the same
    // picture again and again.
    ++_picturesPlaced;
    if (slot) {
        const double scale = GlobalConfig::SCALE_FACTOR;
        auto image = std::make_shared<platform::display::Image>(picture);
        image->setWidth(PICTURE_SIZE * scale);
        image->setHeight(PICTURE_SIZE * scale);
        // The pivot is in the picture's own unscaled units, hence the division. A texture 100 wide
        // shown at 122 has a scale of 1.22, and 122 / 2 / 1.22 gives 50, its middle. Centred on
        // 82, the picture then covers 21 to 143 design units of the slot.
        image->setPivotX(image->width() / 2 / image->scaleX());
        image->setPivotY(image->height() / 2 / image->scaleY());
        image->setPosition(PICTURE_CENTRE * scale, PICTURE_CENTRE * scale);
        image->setTouchable(false);
        slot->addChild(image);
    }
    loadNextPicture();
}

// ------------------------------------------------------------ buttons

void UnlockAreaPopup::buttonTriggered(const platform::display::DisplayObjectPtr& object) {
    // Once the gate is settled or being paid for, taps count for nothing. The null test also keeps
    // a slot missing from the layout, which is null, from matching below.
    if (_ended || _paying || _friendsOpened || !object) return;
    if (object == _payButton) {
        pay();
        return;
    }
    if (object == _askButton) {
        ask();
        return;
    }
    for (const auto& slot : _slots)
        if (object == slot) {
            ask();
            return;
        }
}

void UnlockAreaPopup::ask() {
    if (_ended || _paying || _friendsOpened) return;
    auto& facebook = manager::FacebookManager::instance();
    if (!facebook.isFBAutenticated()) {
        // The popup stays open during the login, so asking friends takes another tap afterwards.
        facebook.login();
        return;
    }
    PopupFactory::instance().openPopup(config::PopupNames::SEND_LIVES_POPUP, Value::object());
    leave();
}

void UnlockAreaPopup::pay() {
    if (_ended || _paying || _friendsOpened) return;
    const std::int64_t cost = GameSettings::AREA_UNLOCK_COST;
    const auto& player = GlobalConfig::player;
    if (!player || player->hardCurrency() < cost) {
        // The popup ends before the shop opens, and nothing of it is used after this call.
        leave();
        PopupFactory::instance().openPopup(
            config::PopupNames::SHOP_POPUP,
            Value::object({{"currency", model::Price::HARD_CURRENCY},
                           {"descriptions", ShopPopup::descriptionsFor(model::Price::HARD_CURRENCY)}}));
        return;
    }
    _paying = true;
    setTouchable(false);
    if (const auto& close = closeButton()) close->setTouchable(false);
    // Paying settles the gate: the countdown must not open it as well.
    stopCountdown();
    // The poll stops as well, or a reply with three friends could open the area and close the
    // popup in the middle of the purchase.
    _pollLifetime.reset();
    _pollTimer.reset();

    // The purchase may answer after the popup has gone (a late success
    // still opens the paid area), so its callbacks hold what they need.
    const std::string areaID = _areaID;
    const Value trigger = _trigger;
    auto alive = lifetime().token();
    // Shared by the time-out and both replies, and held by them, so it outlives the popup.
    auto settled = std::make_shared<bool>(false);
    // The time-out does not set the flag, since the purchase may yet succeed. A success after 35
    // seconds still opens the area through the copied id, then stops at the _ended test without
    // running the trigger.
    _purchaseTimeout = rootClock()->delayedCall(
        [this, settled] {
            if (*settled) return;
            platform::Log::warn(LOG, "the purchase of " + _areaID + " got no reply in time");
            PopupFactory::instance().openPopup(config::PopupNames::ERROR_POPUP,
                                               Value::object({{"label", "network_error"}, {"unlocked", true}}));
            leave();
        },
        PURCHASE_TIMEOUT_SECONDS, _purchaseLifetime);
    auto onSuccess = [this, alive, areaID, trigger, settled](const std::string&, std::int32_t, const std::string&,
                                                             const Value&) {
        *settled = true;
        openArea(areaID);
        // The token has to be tested first: when it has expired, reading _ended would touch a
        // popup that is gone.
        if (alive.expired() || _ended) return;
        leave();
        runTrigger(trigger);
    };
    auto onFail = [this, alive, settled](const std::string&, std::int32_t, const std::string&, const Value&) {
        *settled = true;
        // A failure after the time-out stays silent, as the time-out has already shown its error
        // popup.
        if (alive.expired() || _ended) return;
        // A refused purchase has its error popup already; a failed transfer
        // or a rebound facade gets one here.
        if (!manager::PurchaseManager::instance().failureWasRefusal())
            PopupFactory::instance().openPopup(config::PopupNames::ERROR_POPUP,
                                               Value::object({{"label", "network_error"}, {"unlocked", true}}));
        leave();
    };
    // Flags, time-out and callbacks are all in place before this call, so an answer given within
    // it is handled like a later one.
    manager::PurchaseManager::instance().purchaseRemote(
        manager::PurchaseManager::PURCHASE_MAP_UNBLOCK, areaID,
        model::Price(static_cast<double>(cost), model::Price::HARD_CURRENCY), 1, true, onSuccess, onFail);
}

// ------------------------------------------------------------ ending

void UnlockAreaPopup::leave() {
    // Everything stops before the popup ends, so no timer or reply can reach it on the way out.
    stopEverything();
    endWithoutExit();
}

void UnlockAreaPopup::stopEverything() {
    if (!_ended) {
        // Set first, so that a callback set off by the steps below finds the popup ended and does
        // nothing.
        _ended = true;
        stopCountdown();
        _pollLifetime.reset();
        _pollTimer.reset();
        if (_facade) {
            if (_pollListener) _facade->removeEventListener(POLL_AREA_PROGRESS_COMPLETE, _pollListener);
            _pollListener.reset();
            _facade->clean();
            _facade.reset();
        }
        if (_pictureLoad) platform::pictures::PictureLoader::instance().cancel(_pictureLoad);
        _pictureLoad = 0;
        _pictureLifetime.reset();
        _friendsGrace.reset();
    }
    _purchaseLifetime.reset();
    _purchaseTimeout.reset();
    // Has its own flag, so the area's count falls once however many of leave(), clean(), dispose()
    // and the destructor run. The entry goes when the count reaches 0.
    if (_registered) {
        _registered = false;
        if (--liveGates()[_areaID] <= 0) liveGates().erase(_areaID);
    }
}

void UnlockAreaPopup::clean() {
    if (isCleaned()) return;
    stopEverything();
    BasePopup::clean();
}

// May follow clean() or come without it; stopEverything() bears being called again.
void UnlockAreaPopup::dispose() {
    stopEverything();
    BasePopup::dispose();
}

}  // namespace quarryDeal::view
