// The spine of GameManager: construction, the display-engine start, the
// chain of steps, the resize fan-out, background and back key. The session
// start, the online changes and the lives live in GameManagerSession.cpp,
// GameManagerOnline.cpp and GameManagerLives.cpp.
#include "quarryDeal/manager/GameManager.h"

#include "platform/app/Application.h"
#ifndef QD_RELEASE_BUILD
#include "platform/console/Console.h"
#endif
#include "platform/core/Log.h"
#include "platform/device/DeviceExtension.h"
#include "platform/display/Stage.h"
#include "platform/sound/SoundManager.h"
#include "platform/store/Store.h"
#include "quarryDeal/config/CommandNames.h"
#include "quarryDeal/config/ControllerNames.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/config/LayerNames.h"
#include "quarryDeal/config/SceneNames.h"
#include "quarryDeal/event/EventNames.h"
#include "quarryDeal/manager/FacebookManager.h"
#include "quarryDeal/manager/GameManagerInternal.h"
#include "quarryDeal/manager/JugglerManager.h"
#include "quarryDeal/manager/LanguageManager.h"
#include "quarryDeal/manager/MainAssetManager.h"
#include "quarryDeal/manager/MobilePaymentsManager.h"
#include "quarryDeal/manager/NotificationsManager.h"
#include "quarryDeal/manager/SaveProgressManager.h"
#include "quarryDeal/manager/TutorialManager.h"
#include "quarryDeal/model/Player.h"

namespace quarryDeal::manager {

using config::CommandNames;
using config::ControllerNames;
using config::GlobalConfig;
using config::SceneNames;
using event::EventNames;
using platform::Log;
using platform::Value;
using platform::app::Application;
using platform::device::DeviceExtension;
using startup_detail::bus;

namespace {

// The player's chosen language, kept in the player's profile.
class PlayerLanguageProfile : public ILanguageProfile {
public:
    // The player is looked up at each call and not held, so this object can be installed before a
    // player exists and follows a replaced one. Without a player the language is empty and the two
    // setters below do nothing.
    std::string language() const override {
        return GlobalConfig::player ? GlobalConfig::player->languageID() : std::string();
    }
    void setLanguage(const std::string& id) override {
        if (GlobalConfig::player) GlobalConfig::player->setLanguageID(id);
    }
    void saveProfile() override {
        if (GlobalConfig::player) GlobalConfig::player->saveProfile();
    }
};

}  // namespace

const std::vector<std::string>& GameManager::commonSounds() {
    static const std::vector<std::string> names = {
        "popupButton_01", "popupXColsedClicked_01", "monetizationButton_01",   "popupWhoosh_01",
        "popupWhoosh_02", "boostBought_01",         "boostRemovedFromSlot_01", "giftButtonClicked_02"};
    return names;
}

// Makes the player on first need, while other code tests GlobalConfig::player for null. The
// reference is good only as long as that pointer is not replaced.
model::Player& GameManager::player() {
    if (!GlobalConfig::player) GlobalConfig::player = std::make_shared<model::Player>();
    return *GlobalConfig::player;
}

// A null stage means the application's own. The constructor only wires things together; the chain
// of steps begins later, from startDisplayEngine().
GameManager::GameManager(std::shared_ptr<platform::display::Stage> stage)
    : _flashStage(stage ? std::move(stage) : Application::instance().stage()),
      // 1. The controllers, in their order.
      _shell(interfaces::makeGameShell()) {
    Log::info(CHANNEL, "start-up: the game manager is made");
    // These handlers are bound once and attached where they are needed, apart from _lifetime, so
    // each can be taken off singly: _commonLoadedListener goes on in initAssets() and off in
    // onCommonLoaded().
    _commonLoadedListener.set([this](platform::Event&) { onCommonLoaded(); });
    _initListener.set([this](platform::Event& e) { onInitReply(e.data()); });
    _sessionListener.set([this](platform::Event& e) { onSessionReply(e.data()); });
    _pingListener.set([this](platform::Event& e) { onPingReply(e.data()); });
    _mergeListener.set([this](platform::Event& e) { onMergeReply(e.data()); });
    _replayListener.set([this](platform::Event& e) { onReplayReply(e.data()); });
    _replayErrorListener.set([this](platform::Event&) { endReplay("its transfer failed"); });
    _friendsListener.set([this](platform::Event& e) { onFriendsReply(e.data()); });
    _refillListener.set([this](platform::Event& e) { onRefillReply(e.data()); });
    _energyCompleteListener.set([this](platform::Event&) { onRefillDue(); });
    _unlimitedCompleteListener.set([this](platform::Event&) { onUnlimitedLivesEnd(); });

    // 2. The endpoints: the release environment's are the ones in force.
    GlobalConfig::REMOTE = false;
    GlobalConfig::API_URL = GlobalConfig::MOBILE_API_URL;
    GlobalConfig::LANG_URL = GlobalConfig::MOBILE_LOCAL_LIVE_LANG_URL;

    // 3. The Facebook link.
    FacebookManager& facebook = FacebookManager::getInstance();

    // 4. The network watch and the local notifications.
    DeviceExtension& device = DeviceExtension::instance();
    // The events tell of changes only, so the state at the start is read once by hand, after the
    // listener is on. Without device support the network is not watched and TEMPORAY_OFFLINE keeps
    // its value.
    if (device.isSupported()) {
        _networkWatched = true;
        device.addEventListener(
            DeviceExtension::NETWORK_CHANGE, [this](platform::Event& e) { onNetworkChange(e.data()); }, _lifetime);
        GlobalConfig::TEMPORAY_OFFLINE = !device.isReachable();
        NotificationsManager::instance().init();
    }

    // 5. Facebook's application id, and the profile of a late login.
    facebook.init(GlobalConfig::FACEBOOK_APP_ID);
    // init() just stores the id and starts nothing, so this listener is in place before the start
    // that could bring a profile answer.
    facebook.addEventListener(
        FacebookManager::FACEBOOK_REQUEST_RESPONSE, [this](platform::Event&) { onFacebookProfile(); }, _lifetime);

    // 6. The commands.
    _shell->registerCommands();

    // Texts come from the asset facade; the chosen language is the player's.
    LanguageManager::setFileLoader(std::make_shared<AssetLanguageFileLoader>());
    LanguageManager::setProfile(std::make_shared<PlayerLanguageProfile>());
    // An Init, replay or friend check whose reply a rebinding has dropped.
    bus().addEventListener(EventNames::RESET_REMOTING, [this](platform::Event&) { onResetRemoting(); }, _lifetime);
    // The error popup's refresh.
    bus().addEventListener(
        "gameRefreshRequested", [this](platform::Event&) { restartSession(); }, _lifetime);
    // A data folder that cannot be written: the player is told once.
    platform::store::Stores::instance().setWriteFailureListener(
        [this](const std::string&, const std::string&) { onStoreWriteFailure(); });
}

GameManager::~GameManager() {
    // Goes first: the listeners and delayed calls tied to it capture this manager and must not run
    // while the rest is taken down.
    _lifetime.reset();
    // This listener captures the manager too but is not tied to _lifetime, so it has to be removed
    // by hand.
    platform::store::Stores::instance().setWriteFailureListener(nullptr);
    _profileWait.reset();
    _shell->stopListeningForCommands();
    MainAssetManager::instance().removeEventListener(MainAssetManager::PRELOAD_COMPLETE, _commonLoadedListener);
    _resultWait.reset();
    // The loop goes over the addresses of the members, since unique_ptr cannot be copied into the
    // list. Facades that were never made are skipped.
    for (auto* facade : {&_progressManager, &_progressManagerRefill, &_replayFacade, &_friendsFacade,
                         &_startLevelFacade, &_resultFacade})
        if (*facade) (*facade)->clean();
}

// Cleans a facade now but destroys it later. The call may come from within a reply that this very
// facade is delivering, and deleting it on the spot would pull the object from under its own
// running code. After this the caller's pointer is empty; a null facade is ignored.
void GameManager::retire(std::unique_ptr<SaveProgressManager> facade) {
    if (!facade) return;
    facade->clean();
    std::shared_ptr<SaveProgressManager> held(facade.release());
    // The lambda's body is empty because its capture does the work: the facade dies when the
    // delayed call is dropped. The whole-run lifetime keeps that independent of this manager, and
    // the shared_ptr keeps the lambda copyable, which a unique_ptr would not.
    Application::instance().callLater([held] {}, platform::Lifetime::wholeRun());
}

// ---------------------------------------------------------------------------
// Sound groups, bus, display engine

void GameManager::initSoundManager() {
    auto& sounds = platform::sound::SoundManager::instance();
    sounds.restoreMuteStates();
    sounds.group("music").setMuteId("music");
    auto& effects = sounds.group("sounds");
    // The three sub-groups share the mute id "sounds", while the music group has its own.
    for (const char* sub : {SceneNames::COMMON, SceneNames::MAP, SceneNames::MINIGAME})
        effects.group(sub).setMuteId("sounds");
    Log::info(CHANNEL, "start-up: sound groups music and sounds (common, Map, Minigame)");
}

void GameManager::initEventDispatcher() {
    // The destructor ends this with stopListeningForCommands().
    _shell->listenForCommands(bus());
    Log::info(CHANNEL, "start-up: commands run from the bus");
}

void GameManager::startDisplayEngine() {
    Application& app = Application::instance();
    // The stage is already 768 units high and as wide as the viewport's
    // aspect gives; the root view goes onto it.
    _shell->makeRootView(*_flashStage);
    Log::info(CHANNEL, "start-up: display engine started on a stage of " +
                           std::to_string(static_cast<int>(_flashStage->stageWidth())) + "x" +
                           std::to_string(static_cast<int>(_flashStage->stageHeight())));
    // Delayed, so the juggler, the application listeners and the console below are set up before
    // the first step runs. Tied to _lifetime, it is dropped if the manager goes first.
    app.callLater([this] { onRootCreated(); }, _lifetime);

    JugglerManager::instance().init(app.juggler());

    app.addEventListener(Application::RESIZE, [this](platform::Event&) { onResize(); }, _lifetime);
    app.addEventListener(Application::DEACTIVATE, [this](platform::Event&) { onDeactivate(); }, _lifetime);
    app.addEventListener(Application::ACTIVATE, [this](platform::Event&) { onActivate(); }, _lifetime);
    app.addEventListener(Application::BACK_KEY, [this](platform::Event&) { onBackKey(); }, _lifetime);

    if (GlobalConfig::ENVIRONMENT != "live") {
        // In the release build this is the empty inline function, so the call needs no guard of
        // its own.
        startDebugConsole(*this);
#ifndef QD_RELEASE_BUILD
        // The desktop's network is driven by hand: "network off", "network
        // on", or a network type; without an argument the state is logged.
        platform::console::Console::instance().registerCommand(NETWORK_COMMAND, [](const std::string& argument) {
            // Trims blanks at both ends: " off " becomes "off " and then "off". For blanks alone
            // the first erase removes everything, and in the second npos + 1 wraps to 0, which is
            // valid on an empty string. The empty word is passed on as the request to log the
            // state. The handler captures nothing, so it does not depend on this manager being
            // alive.
            std::string word = argument;
            word.erase(0, word.find_first_not_of(' '));
            word.erase(word.find_last_not_of(' ') + 1);
            if (!DeviceExtension::instance().runNetworkCommand(word))
                Log::warn(CHANNEL, "network takes on, off or a network type, not \"" + word + "\"");
        });
#endif
    }
}

void GameManager::onRootCreated() {
    // Cross-domain policies have no meaning for a desktop program: the
    // pictures and the server are fetched by the HTTP client directly.
    _shell->buildLayers(*_flashStage);
    Log::info(CHANNEL, "start-up: root view with its layers and the three popup queues");
    // The layers must exist by now, because this step opens the preloader scene on one of them.
    runStep(INIT_ASSETS);
}

// ---------------------------------------------------------------------------
// Steps

void GameManager::runStep(const std::string& step) {
    _stepsRun.push_back(step);
    Log::info(CHANNEL, "step " + step);
    if (step == INIT_ASSETS) initAssets();
    else if (step == INIT_LANGUAGES) runStep(INIT_REMOTE);
    else if (step == INIT_REMOTE) initRemote();
    else if (step == INIT_PAYMENTS) initPayments();
    else if (step == INIT_FIRST_SCENE) {
        initFirstScene();
        // A notice held back until texts and screens are there.
        if (_saveFailureToTell) onStoreWriteFailure();
    }
}

void GameManager::initAssets() {
    // The flag keeps COMPLETE to one dispatch even if this step runs again.
    if (!_completionSent) {
        _completionSent = true;
        dispatchEventWith(COMPLETE);
    }
    _shell->initScenes();
    bus().executeInitSceneCommand(ControllerNames::PRELOADER_CONTROLLER,
                                  Value::object({{"layerName", config::LayerNames::PRELOADER_LAYER}}));
    bus().dispatchEventWith(COMPLEX_PRELOAD, false, Value::object({{"numPreloads", 2}}));
    auto& assets = MainAssetManager::instance();
    if (!assets.isInitialized()) assets.init();
    // Attached before the preload is asked for, so a completion raised during that call is not
    // missed.
    assets.addEventListener(MainAssetManager::PRELOAD_COMPLETE, _commonLoadedListener);
    assets.preloadAssetsBySceneName(SceneNames::COMMON);
}

void GameManager::onCommonLoaded() {
    // Removed first, since the completion of a later scene's preload would otherwise run the
    // language step and all that follows a second time.
    MainAssetManager::instance().removeEventListener(MainAssetManager::PRELOAD_COMPLETE, _commonLoadedListener);
    bus().dispatchEventWith(EventNames::CONSTRUCT_SCENES_PRELOADER);
    runStep(INIT_LANGUAGES);
}

// Called for its effect alone; the returned manager is not used here.
void GameManager::initPayments() { MobilePaymentsManager::instance(); }

// ---------------------------------------------------------------------------
// Resize, background, back key

void GameManager::onResize() {
    // The new size is stored before anything is laid out, so code that reads gameWidth and
    // gameHeight while reorganizing gets the new values. The views come first, then the tutorial,
    // then whoever listens on the bus.
    const auto size = Application::instance().stageSize();
    GlobalConfig::gameWidth = size.width;
    GlobalConfig::gameHeight = size.height;
    _shell->reorganizeViews();
    TutorialManager::instance().reorganizeAssets();
    bus().dispatchEventWith(REORGANIZE_ASSETS);
}

// ON_PAUSE has to go out before the bus is paused; after pause() it would meet a bus that is
// already stopped.
void GameManager::onDeactivate() {
    auto& events = bus();
    events.dispatchEventWith(EventNames::ON_PAUSE);
    events.pause();
}

void GameManager::onActivate() {
    // The mirror of onDeactivate(): the bus is resumed first, so that ON_RESUME is sent on a
    // running bus.
    auto& events = bus();
    events.resume();
    events.dispatchEventWith(EventNames::ON_RESUME);
}

// Nothing is tested here, such as which scene is open; the command receives "exit" and has to
// decide what the key does.
void GameManager::onBackKey() {
    bus().execute(CommandNames::PAUSE_GAME_COMMAND, Value::object({{"exit", true}}));
}

}  // namespace quarryDeal::manager
