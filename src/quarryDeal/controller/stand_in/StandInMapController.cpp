/*
 * Runs a visit to the map: init picks an area and shows its page, queues the entry popups and
 * starts the sounds, then selecting a level leads through the intro popup to the scene change.
 * Progress, player and one-shot flags live in GlobalConfig, which is read and partly cleared here.
 * The area shown and the area of the last try are static, so they carry over from one visit to the
 * next. A level has to be selected before startLevel, which ends the visit. Popup callbacks can
 * come after the controller is cleaned and are therefore bound to its lifetime.
 */
#include <algorithm>

#include "platform/core/Log.h"
#include "platform/sound/SoundManager.h"
#include "quarryDeal/command/CommandSupport.h"
#include "quarryDeal/config/CommandNames.h"
#include "quarryDeal/config/GameSettings.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/config/PopupNames.h"
#include "quarryDeal/config/SceneNames.h"
#include "quarryDeal/controller/MinigameController.h"
#include "quarryDeal/controller/stand_in/StandInSceneController.h"
#include "quarryDeal/event/EventNames.h"
#include "quarryDeal/event/GameEventDispatcher.h"
#include "quarryDeal/manager/FacebookManager.h"
#include "quarryDeal/manager/MainAssetManager.h"
#include "quarryDeal/manager/OfflineProgressManager.h"
#include "quarryDeal/manager/SaveProgressManager.h"
#include "quarryDeal/model/DailyRaffle.h"
#include "quarryDeal/model/LevelDefinition.h"
#include "quarryDeal/model/MapData.h"
#include "quarryDeal/model/Player.h"
#include "quarryDeal/utils/LayoutTool.h"
#include "quarryDeal/utils/ParseHelper.h"
#include "quarryDeal/view/popups/BasePopup.h"
#include "quarryDeal/view/popups/PopupFactory.h"

namespace quarryDeal::controller::stand_in {

using config::GameSettings;
using config::GlobalConfig;
using config::PopupNames;
using config::SceneNames;
using platform::Value;

// Zero-based indices shared by successive controllers: the page now shown, and the page of the
// last selected level, which a retry opens again after the level scene has replaced the map.
int StandInMapController::_currentCountryID = 0;
int StandInMapController::_lastLevelTriedCountryID = 0;

namespace {

constexpr const char* LOG = "scenes";

event::GameEventDispatcher& bus() { return event::GameEventDispatcher::instance(); }

// The facade of the last level start. It outlives the map visit, which the
// start itself ends, so that a request still queued online goes out.
std::unique_ptr<manager::SaveProgressManager>& lastStartFacade() {
    // The holder is allocated once and not deleted, so no destructor runs for it at program exit.
    static auto* facade = new std::unique_ptr<manager::SaveProgressManager>();
    return *facade;
}

// clean() runs before the facade is destroyed; with no facade this does nothing.
void dropStartFacade() {
    if (auto& facade = lastStartFacade()) facade->clean();
    lastStartFacade().reset();
}

// A level can be entered once it was played or unlocked; a null entry counts as closed.
bool enabledPlate(const model::LevelDataPtr& level) { return level && (level->wasPlayed() || level->unlocked()); }

void openPopup(const char* name, Value data = Value::object()) {
    view::PopupFactory::instance().openPopup(name, std::move(data));
}

}  // namespace

const std::vector<std::string>& StandInMapController::effects() {
    static const std::vector<std::string> names = {"mapTabChange_01", "levelClicked_01"};
    return names;
}

void StandInMapController::resetForTests() {
    _currentCountryID = 0;
    _lastLevelTriedCountryID = 0;
    dropStartFacade();
}

// The bar is customized on construction, before init has built a page.
StandInMapController::StandInMapController() : StandInSceneController("MapController", {SceneNames::MAP_SCENE}) {
    bus().execute(config::CommandNames::CUSTOMIZE_HUD_COMMAND, Value::object({{"sceneName", SceneNames::MAP_SCENE}}));
}

StandInMapController::~StandInMapController() { _lifetime.reset(); }

std::vector<std::string> StandInMapController::layoutsFor(const Value&) const { return {SceneNames::MAP_SCENE}; }

void StandInMapController::init(const Value& data) {
    // The base adds the scene layout to the view first; the arrow search below goes through those
    // children and would find nothing earlier.
    StandInSceneController::init(data);
    // Both page arrows share one picture, which points left: the right one is mirrored.
    for (int i = 0; i < view()->numChildren(); ++i) {
        auto tree = std::dynamic_pointer_cast<platform::display::DisplayObjectContainer>(view()->getChildAt(i));
        if (auto arrow = tree ? tree->getChildByName("arrowRight") : nullptr) arrow->setScaleX(-1);
    }
    if (!GlobalConfig::mapData) {
        // Nothing to build on: the loading screen stays up (an Init that
        // brought no map progress has shown its error popup).
        std::string area = data.get("currentCountry").asString();
        // Without a model no index can be resolved, so the area name from the data is used as it
        // stands, or AREA1 when it is empty.
        showPageNamed(area.empty() ? std::string(SceneNames::AREA1) : area);
        platform::Log::warn(LOG, "MapController (stand-in): no progress model; the map is not built");
        return;
    }
    build(data);
}

// Settles on an area in three steps: the requested one, the furthest one if a flag demands it, and
// a step back if it is still blocked. The page is shown before the preloader is hidden, and a
// retry comes after the normal entry because it may switch the page again.
void StandInMapController::build(const Value& data) {
    model::MapData& map = *GlobalConfig::mapData;
    const int areas = static_cast<int>(map.countries().size());
    if (areas == 0) {
        platform::Log::warn(LOG, "MapController (stand-in): the progress model holds no area");
        return;
    }
    // Keeps the index inside the list: with 5 areas, a maxPlayerCountry of 5 becomes 4. The empty
    // list has to be ruled out first, since clamp needs a lower bound no greater than the upper.
    const int furthest = std::clamp(map.maxPlayerCountry(), 0, areas - 1);
    int area = data.isObject() ? map.getCountryIndex(data.get("currentCountry").asString()) : -1;
    // An area the model does not hold is taken as none given.
    if (area < 0) area = furthest;
    // A pending retry holds back switchToLatestCountry unless isInit is set. The flag is cleared
    // only in this branch, so after a retry it still applies to a later visit.
    if (utils::ParseHelper::parseBoolean(data.get("isInit")) ||
        (GlobalConfig::switchToLatestCountry && !GlobalConfig::retryLastLevel)) {
        area = furthest;
        GlobalConfig::switchToLatestCountry = false;
    }
    int gated = -1;
    // With area 3 requested and 2 the last open one, gated becomes 3 and page 2 is shown; the
    // unlock popup for 3 then follows from queueEntryPopups. A negative lastOpen ends at page 0.
    if (GameSettings::DO_AREA_BLOCKING && GlobalConfig::player) {
        const int lastOpen = GlobalConfig::player->getLastUnblockedCountryIDNum();
        if (area > lastOpen) {
            gated = area;
            area = std::clamp(lastOpen, 0, areas - 1);
        }
    }
    // Taken from the progress and not from the gate, so nextMap can still reach a blocked area and
    // offer to unlock it.
    _highestArea = furthest;
    const auto passedFriend = showPage(area);

    bus().execute(config::CommandNames::MANAGE_PRELOADER_COMMAND, Value::object({{"show", false}}));
    queueEntryPopups(data, passedFriend, gated);
    startSounds();
    bus().dispatchEventWith(UPDATE_STARS_AMOUNT, false,
                            Value::object({{"currentAmount", map.totalStars()}, {"totalAmount", map.possibleStars()}}));
    platform::Log::info(LOG, "MapController (stand-in): " + std::to_string(map.totalStars()) + " of " +
                                 std::to_string(map.possibleStars()) + " stars");

    if (GlobalConfig::retryLastLevel) {
        // A lost level's intro again. A first level started by the start-up
        // itself was chosen on no map: it is level 1 of the first area.
        showPage(_lastLevelTriedCountryID);
        // A successful selection clears retryLastLevel, so the intro is not forced again on the
        // next visit.
        chooseLevel(GlobalConfig::lastLevelStarted > 0 ? GlobalConfig::lastLevelStarted : 1);
    }
    // Comes last, because showPage has by then chosen the level that the automatic play reads. The
    // token tells it when this map is gone.
    if (const auto& autoPlay = MinigameController::services().autoPlay)
        autoPlay->advanceMapMode(*this, _lifetime.token());
}

// Switches the page and returns the friend the player has just passed, or null. An index the model
// does not hold changes nothing, so _currentCountryID keeps naming a real area.
std::shared_ptr<model::Player> StandInMapController::showPage(int index) {
    const auto& map = GlobalConfig::mapData;
    const auto area = map ? map->getCountry(index) : nullptr;
    if (!area) return nullptr;
    _currentCountryID = index;
    showPageNamed(area->countryName());
    chooseAutoPlayLevel();

    // The friend on the level before the player's own, when this page holds both.
    const auto& levels = area->levels();
    // If the player's own global level is 21 and this page holds 20 and 21, the friend is taken
    // from 20. When 21 opens the page there is no neighbour on it and the result is null.
    auto own = std::find_if(levels.begin(), levels.end(), [&](const model::LevelDataPtr& l) {
        return l && static_cast<std::int64_t>(l->globalLevelNum()) == map->maxPlayerGlobalLevel();
    });
    // Both cases must leave before own - 1: end() means the level is elsewhere, begin() has
    // nothing in front of it.
    if (own == levels.end() || own == levels.begin()) return nullptr;
    const auto& before = *(own - 1);
    if (!before || !before->friendId()) return nullptr;
    return std::make_shared<model::Player>(*before->friendId(), before->friendName().value_or(""));
}

void StandInMapController::showPageNamed(const std::string& area) {
    _shownArea = area;
    // The old page goes first. If the layout of the new one is missing, _page ends up null and the
    // next call has nothing to remove.
    if (_page) view()->removeChild(_page, true);
    _page = utils::LayoutTool::prepareLayoutByName(area + SceneNames::MAP);
    if (_page) view()->addChild(_page);
}

// Leaves its answer in autoPlay->nextLevel: a one-based position on this page, -1 when the first
// level is closed or the page is empty, or -2 when nothing is left to play.
void StandInMapController::chooseAutoPlayLevel() const {
    const auto& autoPlay = MinigameController::services().autoPlay;
    const auto area = GlobalConfig::mapData ? GlobalConfig::mapData->getCountry(_currentCountryID) : nullptr;
    if (!autoPlay || !area) return;
    const auto& switches = autoPlay->switches();
    // With keepTryingSameLevel the earlier choice stays, so the final test for 0 may then find an
    // old number.
    if (!switches.keepTryingSameLevel) autoPlay->nextLevel = 0;
    if (!switches.autoLevelSelect || !switches.doAutoPlay) return;
    const auto& levels = area->levels();
    // There is no break, so the last suitable level wins and overwrites the earlier ones.
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const auto& level = levels[i];
        if (!enabledPlate(level)) continue;
        // A starred level is normally skipped, but not when the next one is closed. With levels 1
        // and 2 starred and 3 closed, level 1 is skipped and 2 is chosen for another try.
        const bool lockedNext = i + 1 < levels.size() && !enabledPlate(levels[i + 1]);
        if (level->wasPlayed() && level->hasStar() && !lockedNext) continue;
        autoPlay->nextLevel = static_cast<int>(i + 1);
        autoPlay->globaLevel = static_cast<int>(level->globalLevelNum());
        autoPlay->levelTarget = static_cast<int>(level->levelData().get("objectives").at(2).asInt());
        autoPlay->levelScore = static_cast<int>(level->points());
        autoPlay->levelStars = static_cast<int>(level->starCount());
        autoPlay->allCards = 0;
        autoPlay->allGoalCards = 0;
    }
    if (levels.empty() || !enabledPlate(levels.front())) autoPlay->nextLevel = -1;
    else if (autoPlay->nextLevel == 0) autoPlay->nextLevel = -2;
}

// Opens the entry popups in a fixed order, the unlock popup last. The flags in GlobalConfig are
// consumed on the way so that a later visit does not repeat them.
void StandInMapController::queueEntryPopups(const Value& data, const std::shared_ptr<model::Player>& passedFriend,
                                            int gatedIndex) {
    const model::MapData& map = *GlobalConfig::mapData;
    auto& facebook = manager::FacebookManager::getInstance();
    // The friend popup needs real progress, for example from global level 20 to 21; returning to
    // the map without a new level does not show it.
    if (passedFriend && map.maxPlayerGlobalLevel() > map.previousPlayerGlobalLevel() &&
        !utils::ParseHelper::parseBoolean(data.get("isInit")))
        openPopup(PopupNames::PASSED_FRIEND_POPUP,
                  Value::object({{"friend", Value::ref(passedFriend)}, {"user", Value::ref(GlobalConfig::player)}}));
    // The local copy keeps the raffle alive while the global pointer is cleared. A raffle without
    // a reward is not cleared and stays for a later visit.
    if (const auto daily = GlobalConfig::dailyRaffle; daily && daily->reward()) {
        openPopup(PopupNames::DAILY_RAFFLE_BOARD_POPUP, Value::object({{"daily", Value::ref(daily)}}));
        if (daily->catReward()) openPopup(PopupNames::DAILY_RAFFLE_POPUP, Value::object({{"daily", Value::ref(daily)}}));
        GlobalConfig::dailyRaffle = nullptr;
    }
    if (GlobalConfig::askFBConnect) {
        if (facebook.isSupported() && !facebook.isFBAutenticated()) openPopup(PopupNames::FACEBOOK_CONNECT_POPUP);
        // Cleared even when no popup was opened, so the question is not held over; firstTimeMap
        // below is treated alike.
        GlobalConfig::askFBConnect = false;
    }
    if (GlobalConfig::firstTimeMap) {
        GlobalConfig::firstTimeMap = false;
        if (facebook.isFBAutenticated() && GlobalConfig::canGetFriends) openPopup(PopupNames::SEND_LIVES_POPUP);
    }
    if (gatedIndex >= 0) openGatePopup(gatedIndex);
}

// index is zero-based while area names count from one: 3 gives "area4". The callback tests the
// token first, because the popup may answer after the map was cleaned.
void StandInMapController::openGatePopup(int index) {
    auto alive = _lifetime.token();
    openPopup(PopupNames::UNLOCK_AREA_POPUP,
              Value::object({{"areaID", "area" + std::to_string(index + 1)},
                             {"countryId", index},
                             {"triggerFunction", Value::function([this, alive](const platform::ValueList&) {
                                  if (!alive.expired()) switchLevelAfterUnlock();
                                  return Value();
                              })}}));
}

// Sounds the asset manager does not have are skipped, so the map also runs silently. The groups
// filled here are the ones clean empties.
void StandInMapController::startSounds() {
    auto& assets = manager::MainAssetManager::instance();
    auto& sounds = platform::sound::SoundManager::instance();
    auto& music = sounds.group(MUSIC_GROUP);
    if (auto sound = assets.getSound(MUSIC, SceneNames::MAP_SCENE)) {
        music.addSound(MUSIC, sound);
        music.loop(MUSIC);
    }
    auto& effectsGroup = sounds.group(SOUNDS_GROUP).group(SceneNames::MAP);
    for (const auto& name : effects())
        if (auto sound = assets.getSound(name, SceneNames::MAP_SCENE)) effectsGroup.addSound(name, sound);
}

// Looks the level up before it writes anything: on failure the earlier selection and a pending
// retry stay as they were. On success it records what startLevel and a later retry need.
bool StandInMapController::selectLevel(int levelNumber) {
    const auto& map = GlobalConfig::mapData;
    const auto area = map ? map->getCountry(_currentCountryID) : nullptr;
    auto level = area ? command::support::levelDefinitionFor(area->countryName(), levelNumber) : nullptr;
    if (!level) return false;
    GlobalConfig::lastLevelStarted = levelNumber;
    GlobalConfig::retryLastLevel = false;
    _lastLevelTriedCountryID = _currentCountryID;
    _chosenLevel = levelNumber;
    _levelDefinition = level;
    return true;
}

// Returns whether the level exists, not whether the popup opened; without a popup the level stays
// selected but does not start.
bool StandInMapController::chooseLevel(int levelNumber) {
    if (!selectLevel(levelNumber)) return false;
    const auto level = _levelDefinition;
    if (const auto& autoPlay = MinigameController::services().autoPlay; autoPlay && autoPlay->switches().keepTryingSameLevel) {
        autoPlay->nextLevel = levelNumber;
        autoPlay->globaLevel = level->globalLevelNumber();
    }
    const int lives = GlobalConfig::player ? GlobalConfig::player->lives() : 0;
    auto popup = view::PopupFactory::instance().openPopup(
        PopupNames::MINIGAME_INTRO_POPUP, Value::object({{"levelDefinition", Value::ref(level)}, {"lives", lives}}));
    if (popup) {
        _introPopup = popup;
        popup->addEventListener(
            view::BasePopup::POPUP_HIDDEN,
            [this, level, popup = popup.get()](platform::Event& e) {
                // Compared by address, because a newer intro popup may already be stored here and
                // must not be dropped.
                if (_introPopup.get() == popup) _introPopup = nullptr;
                if (e.data().get("exit").asString() != view::BasePopup::OK) return;
                // Another level may have been selected since this popup opened, so the captured
                // one is put back before the start.
                _levelDefinition = level;
                const Value boosters = e.data().get("resultData").get("boosters");
                // Has to be the last step: the start changes the scene and cleans this controller.
                startLevel(boosters);
            },
            _lifetime);
    }
    return true;
}

bool StandInMapController::startLevelDirectly(int levelNumber, const Value& softBoosters) {
    if (!selectLevel(levelNumber)) return false;
    startLevel(softBoosters);
    return true;
}

// Charges the lives, reports the start to the server facade, stores the progress and then changes
// the scene. Returns without any effect when no level is selected or the progress model is absent.
void StandInMapController::startLevel(const Value& softBoosters) {
    const auto level = _levelDefinition;
    if (!level || !GlobalConfig::mapData) return;
    // Anything but an array, such as the missing result of a popup, is taken as no boosters
    // chosen.
    const Value flags = softBoosters.isArray() ? softBoosters : command::support::noSoftBoosters();
    auto& player = GlobalConfig::player;
    // ENERGY_LOST is added, so the constant has to carry the sign. The lives command below follows
    // the change and thus reports the new number.
    if (player) player->setLives(static_cast<std::int64_t>(player->lives()) + GameSettings::ENERGY_LOST);
    bus().execute(config::CommandNames::UPDATE_LIVES_COMMAND, Value::object({{"lives", player ? player->lives() : 0}}));

    Value boosterIds = Value::array();
    const auto& definitions = GlobalConfig::softBoostersDefinition;
    // Flags and definitions share their positions: flags false, true, false yield just the dbID of
    // definitions[1]. The request gets these ids, while the level scene gets the flags themselves.
    for (std::size_t i = 0; i < definitions.size(); ++i)
        if (definitions[i] && utils::ParseHelper::parseBoolean(flags.at(i))) boosterIds.push(definitions[i]->dbID());
    // The facade of the previous start is cleaned before the new one takes its place, so one
    // facade exists at a time.
    dropStartFacade();
    lastStartFacade() = std::make_unique<manager::SaveProgressManager>();
    command::support::sendStartLevel(*lastStartFacade(), *level, boosterIds);
    if (player) manager::OfflineProgressManager::getInstance().saveSc(player->softCurrency());
    // Stored while _currentCountryID still names the page on which the player started.
    GlobalConfig::mapData->setCurrentCountryId(_currentCountryID);
    bus().dispatchEventWith(event::EventNames::RESET_HUD);
    bus().execute(config::CommandNames::MANAGE_PRELOADER_COMMAND, Value::object({{"show", true}}));

    const std::string area = level->countryName();
    platform::Log::info(LOG, std::string("scene: ") + SceneNames::MINIGAME_SCENE + " " + area + " " + level->levelName());
    // The scene change cleans this controller: nothing of it is used after.
    bus().executeChangeSceneCommand(SceneNames::MINIGAME_SCENE, Value::array({area + SceneNames::MINIGAME}),
                                    Value::object({{"levelDefinition", Value::ref(level)}, {"softBoosters", flags}}));
}

void StandInMapController::changeCountry(int countryId) { showPage(countryId); }

bool StandInMapController::takesTouches() const { return isBuilt() && view()->touchable(); }

void StandInMapController::makeTouchable() { view()->setTouchable(true); }

// False at the first area or without a model, and the page then stays.
bool StandInMapController::prevMap() {
    if (!GlobalConfig::mapData || _currentCountryID <= 0) return false;
    changeCountry(_currentCountryID - 1);
    return true;
}

// False means the page did not change: either there is no further area, or the next one is blocked
// and its unlock popup was opened instead. From page 2 the target is 3, checked as "area4".
bool StandInMapController::nextMap() {
    const auto& map = GlobalConfig::mapData;
    const int target = _currentCountryID + 1;
    if (!map || target > _highestArea || !map->getCountry(target)) return false;
    if (GameSettings::DO_AREA_BLOCKING && GlobalConfig::player &&
        GlobalConfig::player->isAreaBlocked("area" + std::to_string(target + 1))) {
        openGatePopup(target);
        return false;
    }
    changeCountry(target);
    return true;
}

// Tokens expire first, so popup callbacks that come during or after the cleaning do nothing. The
// references to popup and page are dropped before the base empties the view.
void StandInMapController::clean() {
    _lifetime.reset();
    _introPopup = nullptr;
    _page = nullptr;
    StandInSceneController::clean();
    auto& sounds = platform::sound::SoundManager::instance();
    sounds.group(MUSIC_GROUP).removeAll();
    sounds.group(SOUNDS_GROUP).group(SceneNames::MAP).removeAll();
}

}  // namespace quarryDeal::controller::stand_in
