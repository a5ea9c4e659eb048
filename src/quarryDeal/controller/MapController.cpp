/*
 * Runs one visit to the map, from loading its clips to handing over to the minigame scene. init
 * loads the animations, whose event triggers build; build picks the area, shows its page and
 * queues the entry popups. Choosing a level goes through selectLevel to an intro popup, and
 * closing that with OK reaches startLevel, which charges lives, tells the server and changes
 * scene. Progress and one-shot flags are shared through GlobalConfig, while the shown and last
 * tried area are static and so outlast a controller. Level choices are refused until build has
 * succeeded.
 */
#include "quarryDeal/controller/MapController.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/sound/SoundManager.h"
#include "platform/ui/PopUpManager.h"
#include "quarryDeal/config/CommandNames.h"
#include "quarryDeal/config/GameSettings.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/config/ParseHelper.h"
#include "quarryDeal/config/PopupNames.h"
#include "quarryDeal/config/SceneNames.h"
#include "quarryDeal/controller/LevelStart.h"
#include "quarryDeal/event/EventNames.h"
#include "quarryDeal/event/GameEventDispatcher.h"
#include "quarryDeal/manager/FacebookManager.h"
#include "quarryDeal/manager/MainAssetManager.h"
#include "quarryDeal/manager/OfflineProgressManager.h"
#include "quarryDeal/manager/SaveProgressManager.h"
#include "quarryDeal/model/CountryData.h"
#include "quarryDeal/model/DailyRaffle.h"
#include "quarryDeal/model/LevelDefinition.h"
#include "quarryDeal/model/MapData.h"
#include "quarryDeal/model/Player.h"
#include "quarryDeal/view/map/MapNavigation.h"
#include "quarryDeal/view/map/MapView.h"
#include "quarryDeal/view/popups/BasePopup.h"
#include "quarryDeal/view/popups/PopupFactory.h"

namespace quarryDeal::controller {

using config::GameSettings;
using config::GlobalConfig;
using config::PopupNames;
using config::SceneNames;
using interfaces::IMapView;
using platform::Value;

// Static because the next visit may be served by a new controller, whose retry of a lost level
// needs the area remembered here.
int MapController::_currentCountryID = 0;
int MapController::_lastLevelTriedCountryID = 0;

namespace {

constexpr const char* LOG = "scenes";

event::GameEventDispatcher& bus() { return event::GameEventDispatcher::instance(); }

// The facade of the last level start. It outlives the map visit, which the
// start itself ends, so that a request still queued online goes out.
std::unique_ptr<manager::SaveProgressManager>& lastStartFacade() {
    // Allocated once and not destroyed at exit, so no facade is torn down during static
    // destruction.
    static auto* facade = new std::unique_ptr<manager::SaveProgressManager>();
    return *facade;
}

void dropStartFacade() {
    // The facade is told to clean before it is destroyed; with none held, both steps do nothing.
    if (auto& facade = lastStartFacade()) facade->clean();
    lastStartFacade().reset();
}

void openPopup(const char* name, Value data = Value::object()) {
    view::PopupFactory::instance().openPopup(name, std::move(data));
}

}  // namespace

const std::vector<std::string>& MapController::effects() {
    static const std::vector<std::string> names = {"mapTabChange_01", "levelClicked_01"};
    return names;
}

// One shared set of replaceable parts: makeView stands in for the real map view, and autoPlayer is
// told about pages and chosen levels. Either may be empty, so users test it first. makeView is
// read only when the default constructor runs, so it has to be set before that.
MapController::Services& MapController::services() {
    static Services s;
    return s;
}

void MapController::resetForTests() {
    _currentCountryID = 0;
    _lastLevelTriedCountryID = 0;
    services() = Services();
    dropStartFacade();
}

MapController::MapController()
    : _view(services().makeView ? services().makeView() : std::make_shared<view::MapView>()) {
    construct();
}

MapController::MapController(std::shared_ptr<IMapView> view) : _view(std::move(view)) { construct(); }

// Ends the listeners that captured this, even when clean was not called before.
MapController::~MapController() { _lifetime.reset(); }

void MapController::construct() {
    if (!_view) {
        platform::Log::error(LOG, "map controller made without a view; using the map view");
        _view = std::make_shared<view::MapView>();
    }
    // Listeners are attached here rather than in init, and each is tied to _lifetime because it
    // captures this.
    _view->events().addEventListener(
        IMapView::START_MINIGAME,
        [this](platform::Event& e) {
            // The plate of the shown area: it becomes the area of the last level tried.
            _currentCountryID = std::max(0, _view->shownCountryId());
            _lastLevelTriedCountryID = _currentCountryID;
            chooseLevel(static_cast<int>(e.data().asInt()));
        },
        _lifetime);
    _view->events().addEventListener(
        IMapView::CHANGE_COUNTRY,
        [this](platform::Event& e) { showPage(static_cast<int>(e.data().get("countryId").asInt())); }, _lifetime);
    bus().execute(config::CommandNames::CUSTOMIZE_HUD_COMMAND, Value::object({{"sceneName", SceneNames::MAP_SCENE}}));
}

std::shared_ptr<platform::display::DisplayObject> MapController::currentView() { return _view->display(); }

void MapController::init(const Value& data) {
    platform::Log::info(LOG, "MapController init " + data.toJsonText());
    // Stored before the guard: a repeated init replaces the data but does not load the animations
    // again. build reads it when the clips are ready.
    _data = data;
    if (_initialised) return;
    _initialised = true;
    // The clips may be ready already: the event can come inside loadAnimations.
    _view->events().addEventListener(
        IMapView::ANIMATIONS_LOADED, [this](platform::Event&) { build(); }, _lifetime);
    _view->loadAnimations();
}

void MapController::build() {
    // Keeps a second ANIMATIONS_LOADED from building the map twice. The flag is set only after the
    // model checks, so a build that stopped there can still be run by a later event.
    if (_built) return;
    if (!GlobalConfig::mapData) {
        platform::Log::warn(LOG, "MapController: no progress model; the map is not built");
        return;
    }
    model::MapData& map = *GlobalConfig::mapData;
    const int areas = static_cast<int>(map.countries().size());
    if (areas == 0) {
        platform::Log::warn(LOG, "MapController: the progress model holds no area");
        return;
    }
    _built = true;
    const Value& data = _data;
    // Bounds the player's furthest area to a valid index; with 9 areas the result lies between 0
    // and 8.
    const int furthest = std::clamp(static_cast<int>(map.maxPlayerCountry()), 0, areas - 1);
    int area = data.isObject() ? map.getCountryIndex(data.get("currentCountry").asString()) : -1;
    // An area the model does not hold is taken as none given.
    if (area < 0) area = furthest;
    // Start-up, or a pending switch to the latest area, overrides the requested one. A pending
    // retry holds the switch back, and its flag then stays set for a later visit.
    if (config::ParseHelper::parseBoolean(data.get("isInit")) ||
        (GlobalConfig::switchToLatestCountry && !GlobalConfig::retryLastLevel)) {
        area = furthest;
        GlobalConfig::switchToLatestCountry = false;
    }
    // Stays -1 when no gate applies. If area 4 is wanted but 2 is the last open one, gated becomes
    // 4 and area 2 is shown, with the gate popup for 4 queued later.
    int gated = -1;
    if (GameSettings::DO_AREA_BLOCKING && GlobalConfig::player) {
        const int lastOpen = GlobalConfig::player->getLastUnblockedCountryIDNum();
        if (area > lastOpen) {
            gated = area;
            area = std::clamp(lastOpen, 0, areas - 1);
        }
    }
    _currentCountryID = area;
    // The view and its arrows are prepared before the first page is put into it.
    _view->createView();
    _view->prepareArrows(area, furthest);
    const auto passedFriend = showPage(area);

    // The preloader is hidden only once the page stands, so the unfinished map is not uncovered.
    bus().execute(config::CommandNames::MANAGE_PRELOADER_COMMAND, Value::object({{"show", false}}));
    queueEntryPopups(passedFriend, gated);
    startSounds();
    bus().dispatchEventWith(UPDATE_STARS_AMOUNT, false,
                            Value::object({{"currentAmount", map.totalStars()}, {"totalAmount", map.possibleStars()}}));
    platform::Log::info(LOG, "map: " + std::to_string(map.totalStars()) + " of " +
                                 std::to_string(map.possibleStars()) + " stars");

    if (GlobalConfig::retryLastLevel) {
        // A lost level's intro again. A level the start-up started itself was
        // chosen on no map: the retry is level 1 of the first area.
        GlobalConfig::retryLastLevel = false;
        // lastLevelStarted is set by selectLevel, so zero means no level was chosen on a map. With
        // level 7 of area index 2 lost, the retry sets index 2 and asks for 7, even if another
        // page is shown.
        const bool chosenOnMap = GlobalConfig::lastLevelStarted > 0;
        _currentCountryID = chosenOnMap ? _lastLevelTriedCountryID : 0;
        if (!chooseLevel(chosenOnMap ? GlobalConfig::lastLevelStarted : 1))
            platform::Log::warn(LOG, "MapController: the lost level cannot be found again; no retry");
    }
    // Comes last, so the automatic player meets a finished map; the token lets it notice when this
    // visit has ended.
    if (const auto& player = services().autoPlayer) player->advanceMapMode(*this, _lifetime.token());
}

// Shows the area with this index and makes it current. An index the model lacks changes nothing
// and gives null. The result is the friend the view reports as passed: build uses it for the entry
// popup, whereas the page-change listener ignores it.
std::shared_ptr<model::Player> MapController::showPage(int index) {
    const auto& map = GlobalConfig::mapData;
    const auto area = map ? map->getCountry(index) : nullptr;
    if (!area) return nullptr;
    _currentCountryID = index;
    platform::Log::info(LOG, "map: " + area->countryName() + " shown");
    auto passed = _view->prepareCountryMap(area, static_cast<int>(map->maxPlayerGlobalLevel()), map->totalStars());
    if (const auto& player = services().autoPlayer) player->mapPageBuilt(*area);
    return passed;
}

// Gives an empty string without a model or while the view reports a negative index.
std::string MapController::shownArea() const {
    const auto& map = GlobalConfig::mapData;
    const int shown = _view->shownCountryId();
    return map && shown >= 0 ? map->getCountryName(shown) : std::string();
}

// Opens the popups due on entering the map, in the order they are requested. The GlobalConfig
// flags are cleared as they are read, so a popup is not offered again on the next visit. Needs
// mapData, which build has checked.
void MapController::queueEntryPopups(const std::shared_ptr<model::Player>& passedFriend, int gatedIndex) {
    const model::MapData& map = *GlobalConfig::mapData;
    auto& facebook = manager::FacebookManager::getInstance();
    // A friend counts as passed only when the furthest level has grown, say from 41 to 42, and
    // never on the start-up visit.
    if (passedFriend && map.maxPlayerGlobalLevel() > map.previousPlayerGlobalLevel() &&
        !config::ParseHelper::parseBoolean(_data.get("isInit")))
        openPopup(PopupNames::PASSED_FRIEND_POPUP,
                  Value::object({{"friend", Value::ref(passedFriend)}, {"user", Value::ref(GlobalConfig::player)}}));
    // The board comes before the extra popup for a cat reward. Dropping the raffle afterwards
    // keeps the same reward from being shown twice; one without a reward stays in place.
    if (const auto daily = GlobalConfig::dailyRaffle; daily && daily->reward()) {
        openPopup(PopupNames::DAILY_RAFFLE_BOARD_POPUP, Value::object({{"daily", Value::ref(daily)}}));
        if (daily->catReward()) openPopup(PopupNames::DAILY_RAFFLE_POPUP, Value::object({{"daily", Value::ref(daily)}}));
        GlobalConfig::dailyRaffle = nullptr;
    }
    if (GlobalConfig::askFBConnect) {
        if (facebook.isSupported() && !facebook.isFBAutenticated()) openPopup(PopupNames::FACEBOOK_CONNECT_POPUP);
        // Cleared even when no popup was opened, so the question lapses if the player is already
        // connected.
        GlobalConfig::askFBConnect = false;
    }
    if (GlobalConfig::firstTimeMap) {
        GlobalConfig::firstTimeMap = false;
        if (facebook.isFBAutenticated() && GlobalConfig::canGetFriends) openPopup(PopupNames::SEND_LIVES_POPUP);
    }
    if (gatedIndex >= 0)
        view::map_navigation::openGatePopup(gatedIndex, [this] { _view->switchLevelAfterUnlock(); }, _lifetime);
}

void MapController::startSounds() {
    auto& assets = manager::MainAssetManager::instance();
    auto& sounds = platform::sound::SoundManager::instance();
    auto& music = sounds.group(MUSIC_GROUP);
    // A sound that is not loaded is skipped, and the map then runs without it.
    if (auto sound = assets.getSound(MUSIC, SceneNames::MAP_SCENE)) {
        music.addSound(MUSIC, sound);
        music.loop(MUSIC);
    }
    auto& effectsGroup = sounds.group(SOUNDS_GROUP).group(SceneNames::MAP);
    for (const auto& name : effects())
        if (auto sound = assets.getSound(name, SceneNames::MAP_SCENE)) effectsGroup.addSound(name, sound);
}

// Records the choice without starting anything. The definition is looked up first, so a failure
// leaves the previous choice and the retry data untouched. The area comes from _currentCountryID,
// which callers must have set.
bool MapController::selectLevel(int levelNumber) {
    const auto& map = GlobalConfig::mapData;
    const auto area = map ? map->getCountry(_currentCountryID) : nullptr;
    auto level = area ? level_start::levelDefinitionFor(area->countryName(), levelNumber) : nullptr;
    if (!level) return false;
    GlobalConfig::lastLevelStarted = levelNumber;
    GlobalConfig::retryLastLevel = false;
    _lastLevelTriedCountryID = _currentCountryID;
    _chosenLevel = levelNumber;
    _levelDefinition = level;
    return true;
}

// Selects the level and queues its intro. True means the level was found, even if no popup could
// be opened; the start itself waits for the intro to close.
bool MapController::chooseLevel(int levelNumber) {
    if (!_built || !selectLevel(levelNumber)) return false;
    // A copy of its own, because a later choice replaces _levelDefinition while this intro may
    // still be open.
    const auto level = _levelDefinition;
    if (const auto& player = services().autoPlayer) player->mapLevelChosen(levelNumber, level->globalLevelNumber());
    const int lives = GlobalConfig::player ? GlobalConfig::player->lives() : 0;
    platform::Log::info(LOG, "map: " + level->countryName() + " " + level->levelName() + " chosen; its intro queued");
    auto popup = view::PopupFactory::instance().openPopup(
        PopupNames::MINIGAME_INTRO_POPUP, Value::object({{"levelDefinition", Value::ref(level)}, {"lives", lives}}));
    if (!popup) return true;
    _introPopup = popup;
    popup->addEventListener(
        view::BasePopup::POPUP_HIDDEN,
        [this, level, raw = popup.get()](platform::Event& e) {
            if (_introPopup.get() != raw) return;
            // Cleared before the start, whose scene change runs clean; otherwise clean would try
            // to remove this popup again.
            _introPopup = nullptr;
            onIntroHidden(e.data(), level);
        },
        _lifetime);
    return true;
}

// An exit other than OK leaves the player on the map with no lives charged.
void MapController::onIntroHidden(const Value& data, const std::shared_ptr<model::LevelDefinition>& level) {
    if (data.get("exit").asString() != view::BasePopup::OK) return;
    // Restores the level this intro was opened for, whatever was selected since.
    _levelDefinition = level;
    startLevel(data.get("resultData").get("boosters"));
}

// Skips the intro but shares its checks and its start, so lives are charged and the request is
// sent in the same way.
bool MapController::startLevelDirectly(int levelNumber, const Value& softBoosters) {
    if (!_built || !selectLevel(levelNumber)) return false;
    startLevel(softBoosters);
    return true;
}

// Carries out the start in a fixed order: lives, server request, saved coins, HUD, preloader and,
// at the very end, the scene change.
void MapController::startLevel(const Value& softBoosters) {
    // This shared copy keeps the definition alive after the scene change has cleaned the
    // controller.
    const auto level = _levelDefinition;
    if (!level || !GlobalConfig::mapData) return;
    // Anything but an array, such as missing intro data, counts as no boosters.
    const Value flags = softBoosters.isArray() ? softBoosters : level_start::noSoftBoosters();
    auto& player = GlobalConfig::player;
    // Widened to 64 bits before adding, so the sum cannot overflow an int.
    if (player) player->setLives(static_cast<std::int64_t>(player->lives()) + GameSettings::ENERGY_LOST);
    bus().execute(config::CommandNames::UPDATE_LIVES_COMMAND, Value::object({{"lives", player ? player->lives() : 0}}));

    // The server gets ids while the scene gets the flags by position: flags true, false, false,
    // true send the ids of definitions 0 and 3. A null definition is skipped without shifting the
    // others.
    Value boosterIds = Value::array();
    const auto& definitions = GlobalConfig::softBoostersDefinition;
    for (std::size_t i = 0; i < definitions.size(); ++i)
        if (definitions[i] && config::ParseHelper::parseBoolean(flags.at(i))) boosterIds.push(definitions[i]->dbID());
    // The previous start's facade is cleaned first, so only one is held at a time.
    dropStartFacade();
    lastStartFacade() = std::make_unique<manager::SaveProgressManager>();
    level_start::sendStartLevel(*lastStartFacade(), *level, boosterIds);
    if (player) manager::OfflineProgressManager::getInstance().saveSc(player->softCurrency());
    // Stored in the model because this controller will be gone when the minigame ends.
    GlobalConfig::mapData->setCurrentCountryId(_currentCountryID);
    bus().dispatchEventWith(event::EventNames::RESET_HUD);
    bus().execute(config::CommandNames::MANAGE_PRELOADER_COMMAND, Value::object({{"show", true}}));

    const std::string area = level->countryName();
    platform::Log::info(LOG, std::string("scene: ") + SceneNames::MINIGAME_SCENE + " " + area + " " + level->levelName());
    // The scene change cleans this controller: nothing of it is used after.
    bus().executeChangeSceneCommand(SceneNames::MINIGAME_SCENE, Value::array({area + SceneNames::MINIGAME}),
                                    Value::object({{"levelDefinition", Value::ref(level)}, {"softBoosters", flags}}));
}

// False until build succeeds, whatever the view says.
bool MapController::takesTouches() const { return _built && _view->takesTouches(); }

void MapController::makeTouchable() { _view->setTakesTouches(true); }

// Before the map is built this returns false without asking the view; nextMap does the same.
bool MapController::prevMap() { return _built && _view->turnPage(-1); }

bool MapController::nextMap() { return _built && _view->turnPage(1); }

void MapController::clean() {
    // First, so that removing the intro below cannot reach onIntroHidden and start a level during
    // the clean-up.
    _lifetime.reset();
    // An intro still open belongs to this visit: taken off its layer, it
    // gives back the boosters paid in it.
    if (auto intro = std::move(_introPopup); intro && platform::ui::PopUpManager::isPopUp(intro.get()))
        platform::ui::PopUpManager::removePopUp(intro);
    _view->clean();
    // The display is detached only after the view has cleaned itself, and may be null.
    if (auto shown = _view->display()) shown->removeFromParent();
    auto& sounds = platform::sound::SoundManager::instance();
    // Empties the whole music group but just the map's subgroup of effects, so popup and button
    // sounds keep working.
    sounds.group(MUSIC_GROUP).removeAll();
    sounds.group(SOUNDS_GROUP).group(SceneNames::MAP).removeAll();
}

}  // namespace quarryDeal::controller
