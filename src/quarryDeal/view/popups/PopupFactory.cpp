/*
 * Turns a popup name into a popup object through a table of makers, then shows it. The table is
 * filled from popupNames() when the single instance is first asked for, and registerPopup() can
 * change its entries later. openPopup() goes through createPopupByName(), which looks up the
 * maker, runs it with the caller's data and passes on only a popup that reports itself built; the
 * result then goes to PopUpManager for the named layer. An opener, while set, takes over
 * openPopup() entirely, but createPopupByName() still uses the table.
 */
#include "quarryDeal/view/popups/PopupFactory.h"

#include "platform/core/Log.h"
#include "platform/ui/PopUpManager.h"
#include "quarryDeal/config/PopupNames.h"
#include "quarryDeal/view/popups/AdPopup.h"
#include "quarryDeal/view/popups/CompletedPopup.h"
#include "quarryDeal/view/popups/DailyRaffleBoardPopup.h"
#include "quarryDeal/view/popups/DailyRafflePopup.h"
#include "quarryDeal/view/popups/ErrorPopup.h"
#include "quarryDeal/view/popups/FailPopup.h"
#include "quarryDeal/view/popups/GiftsPopup.h"
#include "quarryDeal/view/popups/MaintenancePopup.h"
#include "quarryDeal/view/popups/MinigameIntroPopup.h"
#include "quarryDeal/view/popups/MinigameOutroPopup.h"
#include "quarryDeal/view/popups/MysteryChestPopup.h"
#include "quarryDeal/view/popups/OfferPopups.h"
#include "quarryDeal/view/popups/PausePopup.h"
#include "quarryDeal/view/popups/SendLivesPopup.h"
#include "quarryDeal/view/popups/ShopPopup.h"
#include "quarryDeal/view/popups/SocialPopups.h"
#include "quarryDeal/view/popups/StandInPopup.h"
#include "quarryDeal/view/popups/TransactionStatusPopup.h"
#include "quarryDeal/view/popups/UnlockAreaPopup.h"

namespace quarryDeal::view {

using config::PopupNames;
using platform::Log;
using platform::Value;

namespace {

const char* LOG_CHANNEL = "popups";

// T must derive from BasePopup and be constructible from a Value. The maker holds no state, so
// each call gives a separate popup.
template <class T>
PopupFactory::Maker makerOf() {
    return [](const Value& data) -> std::shared_ptr<BasePopup> { return std::make_shared<T>(data); };
}

// The name is captured by value because the maker stays in the table long after the caller's
// string may be gone.
PopupFactory::Maker standIn(const std::string& name) {
    return [name](const Value& data) -> std::shared_ptr<BasePopup> {
        return std::make_shared<StandInPopup>(name, PopupFactory::layoutNameOf(name), data);
    };
}

}  // namespace

PopupFactory::PopupFactory() { registerBuiltIn(); }

PopupFactory& PopupFactory::instance() {
    static PopupFactory f;
    return f;
}

// Works on the one shared instance, so makers registered by an earlier test are dropped for all
// users of the factory.
void PopupFactory::resetForTests() {
    PopupFactory& f = instance();
    f._opener = nullptr;
    f.registerBuiltIn();
}

// registerBuiltIn() walks this list, so a name with a branch in builtInMaker() but no entry here
// is not in the table at start. Add a new popup in both places.
const std::vector<std::string>& PopupFactory::popupNames() {
    static const std::vector<std::string> names = {
        PopupNames::MINIGAME_INTRO_POPUP,     PopupNames::MINIGAME_OUTRO_POPUP, PopupNames::PASSED_FRIEND_POPUP,
        PopupNames::SHOP_POPUP,               PopupNames::GIFTS_POPUP,          PopupNames::MINIGAME_BUY_CARDS_POPUP,
        PopupNames::MINIGAME_PAUSE_POPUP,     PopupNames::UNLOCK_AREA_POPUP,    PopupNames::ERROR_POPUP,
        PopupNames::DAILY_RAFFLE_POPUP,       PopupNames::DAILY_RAFFLE_BOARD_POPUP, PopupNames::INVITE_POPUP,
        PopupNames::MINIGAME_BUY_JOCKERS_POPUP, PopupNames::MINIGAME_FAIL_POPUP, PopupNames::NOT_ENOUGH_COINS,
        PopupNames::NOT_ENOUGH_LIVES,         PopupNames::SEND_LIVES_POPUP,     PopupNames::MYSTERY_CHEST_POPUP,
        PopupNames::MAINTENANCE_POPUP,        PopupNames::LIKE_POPUP,           PopupNames::FACEBOOK_CONNECT_POPUP,
        PopupNames::TRANSACTION_STATUS_POPUP, PopupNames::AD_POPUP,             PopupNames::GAME_EXIT_POPUP,
        PopupNames::BUY_CONFIRMATION,         PopupNames::SHARE_CONFIRMATION,   PopupNames::BONUS_POPUP,
        PopupNames::COMPLETED_POPUP,          PopupNames::FRIENDS_PERM_POPUP,
    };
    return names;
}

std::string PopupFactory::layoutNameOf(const std::string& popupName) {
    if (popupName == PopupNames::GAME_EXIT_POPUP) return PopupNames::MINIGAME_PAUSE_POPUP;
    if (popupName == PopupNames::INVITE_POPUP) return PopupNames::SEND_LIVES_POPUP;
    return popupName;
}

// Gives an empty Maker, not a maker that returns null, for a name it does not serve; callers test
// for that before storing it. It leaves the table alone, so it can be asked again to restore a
// replaced entry.
PopupFactory::Maker PopupFactory::builtInMaker(const std::string& name) {
    if (name == PopupNames::ERROR_POPUP) return makerOf<ErrorPopup>();
    if (name == PopupNames::MAINTENANCE_POPUP) return makerOf<MaintenancePopup>();
    if (name == PopupNames::MINIGAME_INTRO_POPUP) return makerOf<MinigameIntroPopup>();
    if (name == PopupNames::MINIGAME_OUTRO_POPUP) return makerOf<MinigameOutroPopup>();
    if (name == PopupNames::MINIGAME_FAIL_POPUP) return makerOf<FailPopup>();
    if (name == PopupNames::MINIGAME_PAUSE_POPUP) return makerOf<PausePopup>();
    if (name == PopupNames::GAME_EXIT_POPUP) return makerOf<ExitGamePopup>();
    if (name == PopupNames::COMPLETED_POPUP) return makerOf<CompletedPopup>();
    if (name == PopupNames::SHOP_POPUP) return makerOf<ShopPopup>();
    if (name == PopupNames::TRANSACTION_STATUS_POPUP) return makerOf<TransactionStatusPopup>();
    if (name == PopupNames::NOT_ENOUGH_COINS) return makerOf<NotEnoughCoinsPopup>();
    if (name == PopupNames::NOT_ENOUGH_LIVES) return makerOf<NotEnoughLivesPopup>();
    if (name == PopupNames::BUY_CONFIRMATION) return makerOf<BuyConfirmationPopup>();
    if (name == PopupNames::MINIGAME_BUY_CARDS_POPUP) return makerOf<BuyAdditionalCardsPopup>();
    if (name == PopupNames::MINIGAME_BUY_JOCKERS_POPUP) return makerOf<BuyMoreJockersPopup>();
    // The map's popups.
    if (name == PopupNames::UNLOCK_AREA_POPUP) return makerOf<UnlockAreaPopup>();
    if (name == PopupNames::DAILY_RAFFLE_BOARD_POPUP) return makerOf<DailyRaffleBoardPopup>();
    if (name == PopupNames::DAILY_RAFFLE_POPUP) return makerOf<DailyRafflePopup>();
    if (name == PopupNames::MYSTERY_CHEST_POPUP) return makerOf<MysteryChestPopup>();
    // The social popups.
    if (name == PopupNames::GIFTS_POPUP) return makerOf<GiftsPopup>();
    if (name == PopupNames::SEND_LIVES_POPUP) return makerOf<SendLivesPopup>();
    if (name == PopupNames::INVITE_POPUP) return makerOf<InvitePopup_SendLivesVersion>();
    if (name == PopupNames::FACEBOOK_CONNECT_POPUP) return makerOf<FacebookConnectPopup>();
    if (name == PopupNames::PASSED_FRIEND_POPUP) return makerOf<PassedFriendPopup>();
    if (name == PopupNames::LIKE_POPUP) return makerOf<LikePopup>();
    if (name == PopupNames::FRIENDS_PERM_POPUP) return makerOf<FriendsPermissionPopup>();
    if (name == PopupNames::BONUS_POPUP) return makerOf<BonusPopup>();
    if (name == PopupNames::SHARE_CONFIRMATION) return makerOf<ConfirmSharePopup>();
    if (name == PopupNames::AD_POPUP) {
#ifdef QD_RELEASE_BUILD
        return nullptr;
#else
        return makerOf<AdPopup>();
#endif
    }
    // A name without a popup class of its own shows its layout.
    for (const auto& known : popupNames())
        if (known == name) return standIn(name);
    return nullptr;
}

// Starts from an empty table, so that names added by registerPopup() vanish as well and replaced
// makers go back to the built-in ones. A name with an empty maker gets no entry.
void PopupFactory::registerBuiltIn() {
    _makers.clear();
    for (const auto& name : popupNames())
        if (Maker maker = builtInMaker(name)) _makers[name] = std::move(maker);
}

// The name need not be in popupNames(): with a maker of its own, any string becomes creatable.
// With an empty maker, "shop-like" names known to builtInMaker() get their own class back, while
// an unknown name is erased, so that the table never holds an empty function that would throw when
// called.
void PopupFactory::registerPopup(const std::string& name, Maker maker) {
    if (!maker) maker = builtInMaker(name);
    if (maker) _makers[name] = std::move(maker);
    else _makers.erase(name);
}

std::shared_ptr<BasePopup> PopupFactory::createPopupByName(const std::string& name, const Value& data) {
    auto it = _makers.find(name);
    if (it == _makers.end()) {
        Log::error(LOG_CHANNEL, "no popup is made under the name \"" + name + "\"");
        return nullptr;
    }
    std::shared_ptr<BasePopup> popup = it->second(data);
    // A maker may return null or a popup whose build failed. The failed one is disposed here
    // because the caller receives only null and could not do it.
    if (!popup || !popup->isBuilt()) {
        Log::error(LOG_CHANNEL, "the popup \"" + name + "\" cannot be built (its layout \"" + layoutNameOf(name) +
                                    "\" is not loaded)");
        if (popup) popup->dispose();
        return nullptr;
    }
    return popup;
}

std::shared_ptr<BasePopup> PopupFactory::openPopup(const std::string& name, const Value& data,
                                                   const std::string& layerName) {
    // Tested before anything is made, so with an opener set no popup is constructed and no layer
    // is touched.
    if (_opener) return _opener(name, data, layerName);
    auto popup = createPopupByName(name, data);
    // Added as modal and not centred. A layer that queues may keep the popup waiting, so a
    // non-null result means it was made and handed over, not that it is on screen yet.
    if (popup) platform::ui::PopUpManager::addPopUp(popup, true, false, layerName);
    return popup;
}

}  // namespace quarryDeal::view
