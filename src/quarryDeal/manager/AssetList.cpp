/*
 * Holds one JSON document as a raw string literal and hands it out as text. Nothing here parses or
 * checks it, so a missing comma or a misspelled key still compiles and shows up first in the code
 * that reads the text. The groups are objects in an array, each naming itself in "sceneName", so
 * both the order of the groups and the order of the paths inside them survive parsing. The literal
 * ends at its ASSETLIST delimiter, which lets quotes and parentheses stand in the text without
 * escapes. It is strict JSON: a comment or a trailing comma inside it would become part of the
 * data.
 */
#include "quarryDeal/manager/AssetList.h"

namespace quarryDeal::manager {

namespace {

// The groups' files in load order. "common" ends with the UI theme and
// particle atlases and the layouts of the advertisement, bonus and
// friends-permission popups.
constexpr std::string_view ASSET_LIST = R"ASSETLIST(
{
  "scenes": [
    {
      "sceneName": "mapScene",
      "assets": [
        "./assets/map/mapScene.json",
        "./assets_mobile/map/mapAtlas1-SD.png",
        "./assets_mobile/map/mapAtlas1-SD.xml",
        "./assets/map/countries/area5Map.json",
        "./assets/map/countries/area1Map.json",
        "./assets/map/countries/area2Map.json",
        "./assets/map/countries/area4Map.json",
        "./assets/map/countries/area3Map.json",
        "./assets/map/countries/area6Map.json",
        "./assets/map/countries/area7Map.json",
        "./assets/map/countries/area8Map.json",
        "./assets/map/countries/area9Map.json",
        "./assets/map/sounds/levelClicked_01.mp3",
        "./assets/map/sounds/mapTabChange_01.mp3",
        "./assets/map/sounds/bramblerariduzur_map.mp3",
        "./anims/brambleHovering.zip",
        "./anims/butterflyFlight.zip",
        "./anims/fishAnimation.zip",
        "./anims/whirlLastLevel.zip",
        "./anims/frogJumpAnimation.zip"
      ]
    },
    {
      "sceneName": "common",
      "assets": [
        "./assets/fonts/atlas1.png",
        "./assets/fonts/atlas1.xml",
        "./assets/fonts/rundschrift.fnt",
        "./assets/fonts/rundschrift_big.fnt",
        "./assets/fonts/rundschrift_buttons_outline.fnt",
        "./assets/fonts/rundschrift_hud_popups_outline.fnt",
        "./assets/fonts/rundschrift_hud_popups_outline_big.fnt",
        "./assets/fonts/rundschrift_blue.fnt",
        "./assets/fonts/rundschrift_popups_purple_outline.fnt",
        "./assets/fonts/rundschrift_popups_purple_withe_outline.fnt",
        "./assets/fonts/rundschrift_popups_purple_withe_outline_big.fnt",
        "./assets/common/common.json",
        "./assets_mobile/common/commonAtlas1-SD.png",
        "./assets_mobile/common/commonAtlas1-SD.xml",
        "./assets_mobile/common/commonAtlas2-SD.png",
        "./assets_mobile/common/commonAtlas2-SD.xml",
        "./assets_mobile/common/levelPopupsAtlas-SD.png",
        "./assets_mobile/common/levelPopupsAtlas-SD.xml",
        "./assets_mobile/common/shopAtlas-SD.png",
        "./assets_mobile/common/shopAtlas-SD.xml",
        "./assets_mobile/common/background_metal_circle.png",
        "./assets_mobile/common/message_header.png",
        "./assets/common/popups/minigameIntroPopup.json",
        "./assets/common/popups/minigameOutroPopup.json",
        "./assets/common/popups/passedFriendPopup.json",
        "./assets/common/popups/buyCardsPopup.json",
        "./assets/common/popups/buyConfirmationPopup.json",
        "./assets/common/popups/transactionStatusPopup.json",
        "./assets/common/popups/buyJockersPopup.json",
        "./assets/common/popups/shopPopup.json",
        "./assets/common/popups/slot.json",
        "./assets/common/popups/giftsPopup.json",
        "./assets/common/popups/giftSlot.json",
        "./assets/common/popups/pausePopup.json",
        "./assets/common/popups/errorPopup.json",
        "./assets/common/popups/dailyRaffleBoardPopup.json",
        "./assets/common/popups/dailyRafflePopup.json",
        "./assets/common/popups/invitePopup.json",
        "./assets/common/popups/itemInvited.json",
        "./assets/common/popups/itemToInvite.json",
        "./assets/common/popups/listItemHover.json",
        "./assets/common/popups/failPopup.json",
        "./assets/common/popups/notEnoughCoins.json",
        "./assets/common/popups/notEnoughLives.json",
        "./assets/common/popups/sendLives.json",
        "./assets/common/popups/sendLivesSlot.json",
        "./assets/common/popups/mysteryChestPopup.json",
        "./assets/common/popups/maintenanceModePopup.json",
        "./assets/common/popups/likePopup.json",
        "./assets/common/popups/connectPopup.json",
        "./assets/common/popups/unlockAreaPopup.json",
        "./assets/common/popups/confirmShare.json",
        "./assets/common/popups/completedPopup.json",
        "./assets/common/sparkling_particle.pex",
        "./assets/common/star_burst_particle.pex",
        "./assets/common/combo_glow.pex",
        "./assets/common/dirt_particle.pex",
        "./assets/common/fly_particle.pex",
        "./assets/common/particle_burner.pex",
        "./assets/common/blink_particle.pex",
        "./assets/common/bubbles_small_particle.pex",
        "./assets/common/bubbles_particle.pex",
        "./assets/common/tutorialCardsDefinition.json",
        "./assets/common/sounds/popupButton_01.mp3",
        "./assets/common/sounds/monetizationButton_01.mp3",
        "./assets/common/sounds/popupWhoosh_01.mp3",
        "./assets/common/sounds/popupWhoosh_02.mp3",
        "./assets/common/sounds/boostBought_01.mp3",
        "./assets/common/sounds/boostRemovedFromSlot_01.mp3",
        "./assets/common/sounds/giftButtonClicked_02.mp3",
        "./assets/common/sounds/popupXColsedClicked_01.mp3",
        "./assets_mobile/common/themeAtlas.png",
        "./assets_mobile/common/themeAtlas.xml",
        "./assets_mobile/common/particlesAtlas.png",
        "./assets_mobile/common/particlesAtlas.xml",
        "./assets_mobile/common/screensAtlas.png",
        "./assets_mobile/common/screensAtlas.xml",
        "./assets/common/popups/adPopup.json",
        "./assets/common/popups/bonusPopup.json",
        "./assets/common/popups/FriendsPermissionPopup.json"
      ]
    },
    {
      "sceneName": "topHud",
      "assets": [
        "./assets/topHud/topHud.json"
      ]
    },
    {
      "sceneName": "minigameScene",
      "assets": [
        "./assets/minigame/minigameScene.json",
        "./assets/minigame/sounds/cardsDistribution_single_01.mp3",
        "./assets/minigame/sounds/deckClicked_01.mp3",
        "./assets/minigame/sounds/cardNotMatch_01.mp3",
        "./assets/minigame/sounds/jockerUse_02.mp3",
        "./assets/minigame/sounds/permBoostClicked_01.mp3",
        "./assets/minigame/sounds/objectiveCardCollected_01.mp3",
        "./assets/minigame/sounds/cardMatch1_01.mp3",
        "./assets/minigame/sounds/cardMatch1_02.mp3",
        "./assets/minigame/sounds/cardMatch1_03.mp3",
        "./assets/minigame/sounds/cardMatch1_04.mp3",
        "./assets/minigame/sounds/cardMatch1_05.mp3",
        "./assets/minigame/sounds/cardMatch1_06.mp3",
        "./assets/minigame/sounds/cardMatch1_07.mp3",
        "./assets/minigame/sounds/cardMatch1_08.mp3",
        "./assets/minigame/sounds/cardMatch1_09.mp3",
        "./assets/minigame/sounds/cardMatch1_10.mp3",
        "./assets/minigame/sounds/cardMatch1_11.mp3",
        "./assets/minigame/sounds/cardMatch1_12.mp3",
        "./assets/minigame/sounds/cardMatch1_13.mp3",
        "./assets/minigame/sounds/cardMatch1_14.mp3",
        "./assets/minigame/sounds/cardMatch1_15.mp3",
        "./assets/minigame/sounds/cardMatch1_16.mp3",
        "./assets/minigame/sounds/cardMatch1_17.mp3",
        "./assets/minigame/sounds/cardMatch1_18.mp3",
        "./assets/minigame/sounds/cardMatch1_19.mp3",
        "./assets/minigame/sounds/cardMatch1_20.mp3",
        "./assets/minigame/sounds/1stStarResult_02.mp3",
        "./assets/minigame/sounds/2ndStarResult_02.mp3",
        "./assets/minigame/sounds/3rdStarResult_02.mp3",
        "./assets/minigame/sounds/cardLeftPoint_02.mp3",
        "./assets/minigame/sounds/objectiveCompleted_01.mp3",
        "./assets/minigame/sounds/levelLost_01.mp3",
        "./assets/minigame/sounds/levelWon_01.mp3",
        "./assets/minigame/sounds/dirtyCardRemoved_01.mp3",
        "./assets/minigame/sounds/dirtyCardCleaned_01.mp3",
        "./assets/minigame/sounds/burnCardPutDown_01.mp3",
        "./assets/minigame/sounds/undo_02.mp3",
        "./assets/minigame/sounds/cardRemoved_01.mp3",
        "./assets/minigame/sounds/colorRemoved_03.mp3",
        "./assets/minigame/sounds/comboBarAwardGained_01.mp3",
        "./assets/minigame/sounds/cardAdjustment_02.mp3",
        "./assets/minigame/sounds/zorezaviduzov_minigame.mp3",
        "./assets_mobile/minigame/countries/countryAtlas-SD.xml",
        "./assets_mobile/minigame/countries/countryAtlas-SD.png"
      ]
    }
  ]
}
)ASSETLIST";

}  // namespace

// Returns a view of the literal, not a copy. The literal has static storage, so the view and
// pointers into it stay valid for the whole run, and callers may keep them without owning
// anything. The call cannot fail and gives the same characters each time. The text starts and ends
// with a line break, because the raw literal opens and closes on lines of their own; a reader has
// to accept white space around the outer braces. The view's length is worked out at compile time
// and leaves out the literal's terminating zero.
std::string_view builtInAssetListText() { return ASSET_LIST; }

}  // namespace quarryDeal::manager
