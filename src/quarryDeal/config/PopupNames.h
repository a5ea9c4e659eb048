// Names of the popups. Each name is also the popup's layout, except that
// GAME_EXIT_POPUP is built from "pausePopup" and INVITE_POPUP from "sendLives".
#pragma once

namespace quarryDeal::config {

// Compile-time texts by which popups are asked for: callers such as MapController hand one to
// PopupFactory::openPopup with a data object for the popup to show. Identifier and text often
// differ, as with FACEBOOK_CONNECT_POPUP and "connectPopup", so callers use the constant and do
// not spell the text. As a text normally doubles as the layout's name, changing one also changes
// the layout asked for.
struct PopupNames {
    static constexpr const char* MINIGAME_INTRO_POPUP = "minigameIntroPopup";
    static constexpr const char* MINIGAME_OUTRO_POPUP = "minigameOutroPopup";
    static constexpr const char* PASSED_FRIEND_POPUP = "passedFriendPopup";
    static constexpr const char* SHOP_POPUP = "shopPopup";
    static constexpr const char* GIFTS_POPUP = "giftsPopup";
    static constexpr const char* MINIGAME_BUY_CARDS_POPUP = "buyCardsPopup";
    // This layout also serves GAME_EXIT_POPUP, so an edit to it shows in both popups.
    static constexpr const char* MINIGAME_PAUSE_POPUP = "pausePopup";
    static constexpr const char* UNLOCK_AREA_POPUP = "unlockAreaPopup";
    static constexpr const char* ERROR_POPUP = "errorPopup";
    static constexpr const char* DAILY_RAFFLE_POPUP = "dailyRafflePopup";
    static constexpr const char* DAILY_RAFFLE_BOARD_POPUP = "dailyRaffleBoardPopup";
    static constexpr const char* INVITE_POPUP = "invitePopup";
    static constexpr const char* MINIGAME_BUY_JOCKERS_POPUP = "buyJockersPopup";
    static constexpr const char* MINIGAME_FAIL_POPUP = "failPopup";
    static constexpr const char* NOT_ENOUGH_COINS = "notEnoughCoins";
    static constexpr const char* NOT_ENOUGH_LIVES = "notEnoughLives";
    // Both a name and the layout that INVITE_POPUP shares.
    static constexpr const char* SEND_LIVES_POPUP = "sendLives";
    static constexpr const char* MYSTERY_CHEST_POPUP = "mysteryChestPopup";
    static constexpr const char* MAINTENANCE_POPUP = "maintenanceModePopup";
    static constexpr const char* LIKE_POPUP = "likePopup";
    static constexpr const char* FACEBOOK_CONNECT_POPUP = "connectPopup";
    static constexpr const char* TRANSACTION_STATUS_POPUP = "transactionStatusPopup";
    static constexpr const char* AD_POPUP = "adPopup";
    // Must stay different from "pausePopup": with equal texts this popup and MINIGAME_PAUSE_POPUP
    // could not be told apart by name.
    static constexpr const char* GAME_EXIT_POPUP = "GAME_EXIT_POPUP";
    static constexpr const char* BUY_CONFIRMATION = "buyConfirmationPopup";
    static constexpr const char* SHARE_CONFIRMATION = "confirmShare";
    static constexpr const char* BONUS_POPUP = "bonusPopup";
    static constexpr const char* COMPLETED_POPUP = "completedPopup";
    static constexpr const char* FRIENDS_PERM_POPUP = "FriendsPermissionPopup";
};

}  // namespace quarryDeal::config
