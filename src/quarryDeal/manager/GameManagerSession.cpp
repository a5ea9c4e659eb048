// Session start: the online decision, the "Init" request, the application of
// its reply, the friend check, the language file and the first scene, and
// the error path.
#include <algorithm>
#include <cmath>

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/sound/SoundManager.h"
#include "quarryDeal/config/CommandNames.h"
#include "quarryDeal/config/ConsoleChannelNames.h"
#include "quarryDeal/config/GameSettings.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/config/LangConsts.h"
#include "quarryDeal/config/LayerNames.h"
#include "quarryDeal/config/ParseHelper.h"
#include "quarryDeal/config/PopupNames.h"
#include "quarryDeal/config/RequestNames.h"
#include "quarryDeal/config/SaveProgressEvents.h"
#include "quarryDeal/config/SceneNames.h"
#include "quarryDeal/interfaces/IPopups.h"
#include "quarryDeal/manager/FacebookManager.h"
#include "quarryDeal/manager/GameManager.h"
#include "quarryDeal/manager/GameManagerInternal.h"
#include "quarryDeal/manager/JugglerManager.h"
#include "quarryDeal/manager/LanguageManager.h"
#include "quarryDeal/manager/MainAssetManager.h"
#include "quarryDeal/manager/OfflineProgressManager.h"
#include "quarryDeal/manager/SaveProgressManager.h"
#include "quarryDeal/manager/TimingEventsManager.h"
#include "quarryDeal/manager/TutorialManager.h"
#include "quarryDeal/model/LevelDefinition.h"
#include "quarryDeal/model/MapData.h"
#include "quarryDeal/model/NotificationsData.h"
#include "quarryDeal/model/Player.h"
#include "quarryDeal/model/RequestTimer.h"
#include "quarryDeal/utils/RemoteDataParser.h"

namespace quarryDeal::manager {

using config::CommandNames;
using platform::app::Application;
using config::GameSettings;
using config::GlobalConfig;
using config::RequestNames;
using config::SaveProgressEvents;
using config::SceneNames;
using platform::Log;
using platform::Value;
using startup_detail::bus;
using startup_detail::POST;

namespace {

const char* const REMOTE_CHANNEL = config::ConsoleChannelNames::REMOTE_CHANNEL;

OfflineProgressManager& localStore() { return OfflineProgressManager::getInstance(); }

}  // namespace

// ---------------------------------------------------------------------------
// Step "initRemote"

void GameManager::makeSessionFacades() {
    if (_progressManager) {
        // The old client may still answer: none of its replies is heard.
        for (auto* listener : {&_initListener, &_sessionListener, &_pingListener, &_mergeListener})
            _progressManager->removeEventListener(SaveProgressEvents::SAVE_PROGRESS_DONE, *listener);
    }
    // On the first start the pointer is null, so there is no old client to unhook and only the new
    // one matters.
    retire(std::move(_progressManager));
    _progressManager = std::make_unique<SaveProgressManager>();
    _progressManager->setHandleErrors(true);
    // Start-up hears of every failure, so that it never waits for a reply
    // that will not come; transfers are still retried, maintenance stops all.
    _progressManager->setReportFailures(true);
    // Made once and kept for later sessions, unlike the session facade above, so its response
    // listener is registered a single time.
    if (!_progressManagerRefill) {
        _progressManagerRefill = std::make_unique<SaveProgressManager>(true);
        _progressManagerRefill->setRequestResponseEventName(REFILL_RESPONSE);
        _progressManagerRefill->addEventListener(REFILL_RESPONSE, _refillListener);
    }
}

// Begins a session from scratch. It first cancels whatever the previous one still had under way (a
// pending Init, the profile wait, the friend check, a replay), then decides whether this session
// is remote and either sends the Init or waits for the profile.
void GameManager::initRemote() {
    // Callbacks of later steps capture this number and compare it when they run. A language load
    // begun in session 3 that completes in session 4 therefore does not run its next step.
    ++_session;
    _initPending = false;
    _awaitingProfile = false;
    _profileWait.reset();
    endFriendCheck();
    if (_replayFacade) endReplay("a new session starts");

    FacebookManager& facebook = FacebookManager::getInstance();
    player().loadProfile();
    const bool authenticated = facebook.isSupported() && facebook.isFBAutenticated();
    // Remote play needs both an authenticated login and a stored profile id, so the profile has to
    // be loaded before this line.
    GlobalConfig::REMOTE = authenticated && !player().fbId().empty();
    makeSessionFacades();
    // Logged in, but the id is not known yet. Returning here keeps an Init with an empty fb_id
    // from being sent; the wait takes over.
    if (authenticated && player().fbId().empty()) {
        GlobalConfig::REMOTE = false;
        waitForProfile();
        return;
    }
    sendInit(GlobalConfig::REMOTE);
}

// Identity fields sent with the Init. The optional ones fall back to empty strings, so the request
// has the same keys whether or not they are set.
Value GameManager::playerFields() {
    model::Player& p = player();
    return Value::object({{"fb_id", p.fbId()},
                          {"fb_name", p.name()},
                          {"fb_gender", p.gender()},
                          {"fb_locale", GlobalConfig::LOCALE},
                          {"fb_at", GlobalConfig::FB_AT.value_or("")},
                          {"fb_request_ids", GlobalConfig::FB_REQUEST_IDS.value_or("")},
                          {"fb_user_currency", GlobalConfig::FB_USER_CURRENCY}});
}

void GameManager::addSnapshotFields(Value& params) {
    const Value snapshot = localStore().getCurrentProgress();
    for (const char* key : {"lpm", "scm", "hcm", "ohcd", "oscd", "llm"}) params.set(key, snapshot.get(key));
}

// Records how the Init is sent before sending it: which kept results it carries, whether it has a
// snapshot and who is expected to answer. onInitReply and applyInitReply rely on these values
// rather than on the state at reply time.
void GameManager::sendInit(bool withSnapshot) {
    if (!_progressManager) makeSessionFacades();
    Value params = playerFields();
    if (withSnapshot) addSnapshotFields(params);
    // The ids are fixed at sending time, so a result kept while the request is under way is not
    // counted as delivered by its reply. Without a snapshot the list is empty.
    _initCarried = withSnapshot ? keptResultIds() : std::vector<std::string>();
    _initPending = true;
    _initWithSnapshot = withSnapshot;
    ++_initSends;
    // Remembered because the connection can change before the reply comes. The answer is then
    // still treated as coming from where the request went.
    _initSentOnline = GlobalConfig::REMOTE && _progressManager->isOnline();
    Log::info(CHANNEL, std::string("Init sent to the ") + (_initSentOnline ? "server" : "local store") +
                           (withSnapshot ? " with the local snapshot" : ""));
    // Registered before the request goes out, so that even an immediate answer would be heard.
    // onInitReply removes it again, which makes it serve one reply.
    _progressManager->addEventListener(SaveProgressEvents::SAVE_PROGRESS_DONE, _initListener);
    _progressManager->getData(RequestNames::INIT, POST, params);
}

// ---------------------------------------------------------------------------
// The reply

void GameManager::onInitReply(const Value& replyData) {
    // Held locally because res below is a reference into it, and the error path can replace the
    // facade that delivered the reply.
    const Value reply = replyData;
    if (_progressManager) _progressManager->removeEventListener(SaveProgressEvents::SAVE_PROGRESS_DONE, _initListener);
    // A new session clears the flag, so an answer to an abandoned Init ends here and changes
    // nothing.
    if (!_initPending) return;
    _initPending = false;
    const Value& res = reply.get("res");
    // All three conditions must hold. A reply with a success code but without x_countries is
    // refused as well, before any player state is touched.
    const bool accepted = reply.has("res") && startup_detail::isSuccessCode(reply) &&
                          startup_detail::carries(res, "x_countries");
    if (!accepted) {
        // A seed that cannot be read stays so: refreshing would only fail again.
        if (!_initSentOnline && reply.get("ex").asInt() == OfflineProgressManager::EX_SEED_UNUSABLE)
            takeBrokenSeedPath();
        else
            takeErrorPath();
        return;
    }
    applyInitReply(res, _initSentOnline);
}

// Applies an accepted reply from two sources. Online, res is the server's answer and local is the
// device's own init data; offline both are the same value. Token, session id, key, last unlocked
// country and notifications come from res, while the clock, the lives, the refill time and the
// new-player flag come from local even when the server answered.
void GameManager::applyInitReply(const Value& res, bool online) {
    _answeredOnline = online;
    // Only a server answer clears the count; a success from the local store says nothing about the
    // server and leaves it unchanged.
    if (online) _initFailures = 0;
    // The server merged the snapshot, kept results and all.
    if (online && _initWithSnapshot) resultsDelivered(_initCarried);
    _initCarried.clear();
    const Value local = online ? localStore().getLocalInitData() : res;
    model::Player& p = player();

    GlobalConfig::API_TOKEN = res.get("api_token").asString();
    // Gold and silver, boosters, settings, the progress model, completion
    // rewards, daily reward, shop (the first catalogue stays) and inventory.
    utils::RemoteDataParser::applyInitData(res, local);
    GlobalConfig::phpSessionId = res.get("x_sid").asString();
    if (GlobalConfig::requestTimer) GlobalConfig::requestTimer->setTimeStamp(local.get("x_time").asNumber());
    const std::string lastUnlocked = res.get("lUL").asString();
    // An empty value means no country is recorded yet, and the first area is used.
    GlobalConfig::lastUnlockedCountry = lastUnlocked.empty() ? std::string(SceneNames::AREA1) : lastUnlocked;
    // The two sources describe area progress in different forms, so each has its own setter.
    if (online) p.setAreaUnblockingProgress(res.get("x_area_progress"));
    else p.setAreaBlockingProgressData(local.get("lBlocking"));
    p.setIsNew(config::ParseHelper::parseBoolean(local.get("x_is_new")));
    // The init data holds seconds and the game works in milliseconds: 1700000000 becomes
    // 1700000000000. The same factor applies to the unlimited energy and refill times below.
    GlobalConfig::time = local.get("x_time").asNumber() * 1000;
    GlobalConfig::timeUnlimitedEnergy = local.get("uEU").asNumber() * 1000;
    p.setLives(local.get("e").asInt());
    // A next refill time that is not a number stays one, so that the
    // catch-up runs no pass.
    p.setNextRefillAt(local.get("tTNR").asNumber(std::nan("")) * 1000);
    // Dropped only after the server has accepted the Init. With a local answer these records stay
    // in the store.
    if (online) {
        localStore().removePurchasedHC();
        localStore().removeOfflineSCDiff();
    }
    GlobalConfig::X_KEY = res.get("encKey").asString();
    if (GlobalConfig::requestTimer) GlobalConfig::requestTimer->start(JugglerManager::instance().root());
    // Has to follow the assignment of GlobalConfig::time above, since it passes on the value in
    // milliseconds.
    TimingEventsManager::instance().initServerTime(GlobalConfig::time);
    if (GlobalConfig::notificationsData)
        utils::RemoteDataParser::addNotifications(res.get("x_notifications"), *GlobalConfig::notificationsData);
    localStore().postInit();
    if (online) startResultResend();
    Log::info(CHANNEL, std::string("Init applied (") + (online ? "answered by the server" : "answered locally") +
                           (p.isNew() ? ", new player)" : ")"));

    // The friend check waits until the replay is over. If a new session has started meanwhile, the
    // number no longer matches and the old chain stops here.
    const int session = _session;
    startReplay([this, session, online] {
        if (session == _session) checkFriends(online);
    });
}

// ---------------------------------------------------------------------------
// Friend check

void GameManager::checkFriends(bool online) {
    // A locally answered Init skips the friend request. Each route through the check ends in the
    // same language load, so start-up continues whichever one is taken.
    if (!online) {
        loadLanguageFile([this] { afterLanguage(); });
        return;
    }
    // Stays true until endFriendCheck, which every way out of the check has to call, or the flag
    // would remain set.
    GlobalConfig::checkingFriendsAccess = true;
    _friendCheckPending = true;
    ++_friendChecks;
    retire(std::move(_friendsFacade));
    _friendsFacade = std::make_unique<SaveProgressManager>();
    if (!_friendsFacade->isOnline()) {
        // Gone offline since the Init: the local store cannot answer it.
        Log::info(CHANNEL, "offline now: friends count as not tested");
        // Ends the check without setting _canGetFriendsTested, so the answer remains unknown
        // rather than negative.
        endFriendCheck();
        loadLanguageFile([this] { afterLanguage(); });
        return;
    }
    _friendsFacade->setRequestResponseEventName(FRIENDS_RESPONSE);
    _friendsFacade->addEventListener(FRIENDS_RESPONSE, _friendsListener);
    _friendsFacade->getData(RequestNames::GET_FB_GIFT_FRIENDS, POST, Value::object());
}

void GameManager::onFriendsReply(const Value& reply) {
    // endFriendCheck clears the flag, so a second or late reply cannot start the language load and
    // the steps behind it again.
    if (!_friendCheckPending) return;
    const Value& res = reply.get("res");
    // At least one entry is required: an empty array gives false, an array of one friend gives
    // true. A failed reply without a list also gives false, and start-up still goes on.
    GlobalConfig::canGetFriends = (res.isArray() || res.isObject()) && res.size() >= 1;
    _canGetFriendsTested = true;
    endFriendCheck();
    loadLanguageFile([this] { afterLanguage(); });
}

// May be called when no check is running, as initRemote does at each start. The global flag is
// reset only if a check was pending, and a missing facade is tolerated.
void GameManager::endFriendCheck() {
    if (_friendsFacade) _friendsFacade->removeEventListener(FRIENDS_RESPONSE, _friendsListener);
    retire(std::move(_friendsFacade));
    if (_friendCheckPending) GlobalConfig::checkingFriendsAccess = false;
    _friendCheckPending = false;
}

// ---------------------------------------------------------------------------
// Language file

void GameManager::loadLanguageFile(std::function<void()> next) {
    model::Player& p = player();
    std::string id = p.loadMobileLang();
    // An id that is not in the list is replaced by the first listed language, and that file is
    // requested without the query string.
    const bool known = config::LangConsts::find(id) != nullptr;
    if (!known) id = config::LangConsts::LANGLIST[0];
    p.setLanguageID(id);
    // The completion is handed over once: a later language switch loads
    // its file without running any start-up step again.
    const int session = _session;
    // next runs whether or not the file could be read, so a missing language file does not hold up
    // start-up. Only a change of session suppresses it.
    LanguageManager::loadLanguage(id, known ? LANGUAGE_QUERY : "",
                                  [this, session, next = std::move(next)](bool loaded) {
                                      Log::info(CHANNEL, "language file " + GlobalConfig::LANG_URL +
                                                             (loaded ? " loaded" : " could not be read"));
                                      if (session == _session) next();
                                  });
}

// The common continuation of a successful Init. It runs after the language load, and payments are
// set up before the first scene opens. The two error paths do not come through here and go
// straight to the scene step.
void GameManager::afterLanguage() {
    listenToLivesCountdowns();
    announceLives();
    bus().execute(CommandNames::UPDATE_NOTIFICATIONS_COMMAND, Value::object({{"type", "startDelay"}}));
    runStep(INIT_PAYMENTS);
    runStep(INIT_FIRST_SCENE);
}

// ---------------------------------------------------------------------------
// Step "initFirstScene"

void GameManager::initFirstScene() {
    _shell->initTheme();
    auto& sounds = platform::sound::SoundManager::instance().group("sounds").group(SceneNames::COMMON);
    // A sound that the assets do not have is skipped without an error.
    for (const auto& name : commonSounds())
        if (auto sound = MainAssetManager::instance().getSound(name, SceneNames::COMMON)) sounds.addSound(name, sound);
    if (_shell->rootView())
        TutorialManager::instance().setTutorialLayer(_shell->layerByName(config::LayerNames::TUTORIAL_LAYER));
    openFirstScene();
}

// Chooses between the map and, for a new player, level 1 of the first area. The level is opened
// only if the progress model really has it; otherwise a new player gets the map like everyone
// else.
void GameManager::openFirstScene() {
    model::Player& p = player();
    const auto map = GlobalConfig::mapData;
    // Evaluated at each call, not here, so the HUD data shows the lives as they are when the HUD
    // is opened.
    auto hudData = [&p] {
        return Value::object({{"overlayScene", true},
                              {"lives", p.lives()},
                              {"isFull", p.lives() == GameSettings::ENERGY_MAX},
                              {"isUnlimited", GlobalConfig::timeUnlimitedEnergy}});
    };

    model::CountryDataPtr area = map ? map->getCountryDataByName(SceneNames::AREA1) : nullptr;
    model::LevelDataPtr first = area ? area->getLevel(1) : nullptr;
    if (p.isNew() && !first) Log::error(CHANNEL, "a new player, but the progress model has no level 1 of area1: the map opens");
    if (p.isNew() && first) {
        auto level = std::make_shared<model::LevelDefinition>(first->cardsDefinition(), first->levelData());
        level->setLevelNumber(1);
        level->setCountryName(SceneNames::AREA1);
        level->setLevelName(first->levelName());
        level->setGlobalLevelNumber(static_cast<int>(first->globalLevelNum()));

        // Kept in a member so that the facade outlives this function while the request is under
        // way. No listener is added, so the level opens without waiting for the reply.
        retire(std::move(_startLevelFacade));
        _startLevelFacade = std::make_unique<SaveProgressManager>();
        _startLevelFacade->getData(RequestNames::LEVEL_START, POST,
                                   Value::object({{"country_id", SceneNames::AREA1},
                                                  {"level_id", first->levelName()},
                                                  {"boosters", Value::array()}}));
        // map cannot be null here, because first was obtained through it.
        map->setCurrentCountryId(map->getCountryIndex(SceneNames::AREA1));
        // The lives change on the device at once, and before hudData is called. Moving this below
        // it would open the HUD with the old number.
        p.setLives(p.lives() + GameSettings::ENERGY_LOST);
        bus().execute(CommandNames::UPDATE_LIVES_COMMAND, Value::object({{"lives", p.lives()}}));

        Value hud = hudData();
        hud.set("omitInPreload", true);
        bus().executeChangeSceneCommand(SceneNames::TOP_HUD, {}, hud);
        Log::info(CHANNEL, std::string("scene: ") + SceneNames::MINIGAME_SCENE + " " + SceneNames::AREA1 + " " +
                               first->levelName());
        bus().executeChangeSceneCommand(
            SceneNames::MINIGAME_SCENE, {},
            Value::object({{"levelDefinition", Value::ref(level)},
                           {"softBoosters", Value::array({false, false, false, false})},
                           {"isNew", true}}));
        return;
    }
    Log::info(CHANNEL, std::string("scene: ") + SceneNames::MAP_SCENE + " " + SceneNames::AREA1);
    bus().executeChangeSceneCommand(SceneNames::MAP_SCENE, {},
                                    Value::object({{"currentCountry", SceneNames::AREA1}, {"isInit", true}}));
    bus().executeChangeSceneCommand(SceneNames::TOP_HUD, {}, hudData());
}

// ---------------------------------------------------------------------------
// Error path

void GameManager::takeErrorPath() {
    // Counts failures of the server only. The first one makes the count 1 and shows the popup; a
    // second without a success between makes it 2 and switches to the device. If the local store
    // answered, the left side of the condition is false, the count is not raised and the popup is
    // shown.
    Log::error(REMOTE_CHANNEL, "incorrect init data");
    if (_initSentOnline && ++_initFailures >= 2) {
        playFromDevice();
        return;
    }
    // The texts are loaded all the same, so that the popup and the screens
    // behind it read as texts rather than keys.
    loadLanguageFile([this] {
        runStep(INIT_FIRST_SCENE);
        interfaces::popups().openPopup(config::PopupNames::ERROR_POPUP, Value::object(),
                                       config::LayerNames::DEFAULT_POPUP_LAYER);
    });
}

void GameManager::playFromDevice() {
    Log::warn(CHANNEL, "the server failed the Init again: the game plays from the device until the network changes");
    // Must be set before resetRemoting, since the facades made from then on depend on it.
    GlobalConfig::TEMPORAY_OFFLINE = true;
    // Every facade binds to the local store, the session's among them.
    resetRemoting();
    if (!_offlineNoticeShown) {
        // Set before the popup opens and not cleared here, so further switches to the device are
        // silent.
        _offlineNoticeShown = true;
        // The texts were loaded by the first failure's error path.
        interfaces::popups().openPopup(
            config::PopupNames::ERROR_POPUP,
            Value::object({{"label", OFFLINE_NOTICE_LABEL}, {"unlocked", true}, {"button", "button_ok"}}),
            config::LayerNames::DEFAULT_POPUP_LAYER);
    }
    // With the local store answering, _initSentOnline is false, so another failure ends in the
    // popup and cannot lead back here. A success continues the normal start-up.
    sendInit(false);
}

// Shows a popup whose button ends the program, instead of offering the refresh that takeErrorPath
// leaves in place. The texts and the first scene are still brought up first, because the popup
// needs them.
void GameManager::takeBrokenSeedPath() {
    Log::error(REMOTE_CHANNEL, "the game's files are broken (its local configuration cannot be read): it cannot run");
    // However the run ends now, it ends as a failure.
    Application::instance().setExitCode(Application::EXIT_CANNOT_RUN);
    loadLanguageFile([this] {
        runStep(INIT_FIRST_SCENE);
        Value data = Value::object({{"label", GAME_FILES_BROKEN_LABEL}, {"button", "button_quit"}});
        data.set(interfaces::IPopups::ERROR_ON_REFRESH,
                 Value::function([](const platform::ValueList&) {
                     Application::instance().quit(Application::EXIT_CANNOT_RUN);
                     return Value();
                 }));
        interfaces::popups().openPopup(config::PopupNames::ERROR_POPUP, data,
                                       config::LayerNames::DEFAULT_POPUP_LAYER);
    });
}

// Tells the player at most once that saving fails. A failure before the first scene is only noted
// in _saveFailureToTell, to be told when a popup can be shown.
void GameManager::onStoreWriteFailure() {
    if (_saveFailureTold) return;
    // Before the first scene neither the texts nor the popup's layout are there.
    const bool ready =
        std::find(_stepsRun.begin(), _stepsRun.end(), std::string(INIT_FIRST_SCENE)) != _stepsRun.end();
    if (!ready) {
        _saveFailureToTell = true;
        return;
    }
    _saveFailureToTell = false;
    // Set before the popup is queued, so a second failed write before the main loop runs does not
    // queue another one.
    _saveFailureTold = true;
    Log::error(CHANNEL, "progress cannot be saved on this device; the player is told");
    // Told from the main loop: the failed write may come from anywhere.
    Application::instance().callLater(
        [] {
            interfaces::popups().openPopup(
                config::PopupNames::ERROR_POPUP,
                Value::object({{"label", PROGRESS_NOT_SAVED_LABEL}, {"unlocked", true}, {"button", "button_ok"}}),
                config::LayerNames::DEFAULT_POPUP_LAYER);
        },
        _lifetime);
}

// Does nothing until start-up has run a step and made a session facade. Only the remote step is
// run directly; the language file, payments and scene follow from its Init reply.
void GameManager::restartSession() {
    if (_stepsRun.empty() || !_progressManager) return;
    Log::info(CHANNEL, "the session starts again");
    bus().execute(CommandNames::MANAGE_PRELOADER_COMMAND, Value::object({{"show", true}}));
    runStep(INIT_REMOTE);
}

}  // namespace quarryDeal::manager
