// The one object that lives for the whole run and drives start-up. It owns,
// through its shell (interfaces/IGameShell.h), the controller and command
// factories and the command runner (the only listener of
// "updateGameManager"); it starts the display engine with the root view,
// builds the display layers and the three popup queues, and runs
// start-up as a chain of named steps, each started by the event the one
// before waits for:
//
//   "initAssets"      the loading screen; the "common" asset group loads
//   "initLanguages"   goes straight on
//   "initRemote"      the online decision and the "Init" request; its reply
//                     is applied, offline purchases are replayed, the friend
//                     check is answered, the language file loaded and the
//                     lives caught up before the chain goes on
//   "INIT_PAYMENTS"   the store front
//   "initFirstScene"  theme, common sounds, tutorial layer, first scene
//
// A reply that is not a success carrying map progress loads the language
// file, runs "initFirstScene" and adds the error popup, whose refresh starts
// the session again from "initRemote".
//
// Afterwards it follows the network (the device extension's reachability)
// and a late Facebook login, opens and refreshes the server session, merges
// the progress made offline and replays offline purchases; it catches the
// lives up and answers the ends of the lives countdowns; it turns the
// application's background and return into "ON_PAUSE", the bus hold, the
// replay and "ON_RESUME", and the back key into "pauseGameCommand".
//
// Start-up never waits for ever on something that cannot come: a Facebook
// profile that does not arrive falls back to the Init of a player who is not
// logged in; an Init, a purchase replay or a friend check whose reply was
// lost to a change of the online state is sent again (Init) or ended; a
// replayed purchase whose transfer fails keeps its record for the next
// replay. Every failure of an Init sent to the server (a reply code, an
// unreadable reply, a transfer given up after its retries) takes the error
// path, whose popup reads in the player's language; when the Init sent by
// its refresh fails again, the game plays from the device until the next
// network change (TEMPORAY_OFFLINE), and says so once in the run.
//
// Won levels whose result the server does not have yet (kept by the local
// store) are sent again, one at a time with their own request ids, every
// RESULT_RESEND_SECONDS while online; the Init and the Merge that carry
// them in their snapshot count as delivering them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Lifetime.h"
#include "platform/core/Value.h"
#include "platform/events/EventDispatcher.h"
#include "quarryDeal/interfaces/IGameShell.h"
#include "quarryDeal/manager/DebugConsoleCommands.h"

namespace platform::display {
class Stage;
}

namespace quarryDeal::model {
class Player;
}

namespace platform::anim {
class DelayedCall;
}

namespace quarryDeal::manager {

class SaveProgressManager;

class GameManager : public platform::EventDispatcher, public IConsoleSession {
public:
    // The start-up steps.
    static constexpr const char* INIT_ASSETS = "initAssets";
    static constexpr const char* INIT_LANGUAGES = "initLanguages";
    static constexpr const char* INIT_REMOTE = "initRemote";
    static constexpr const char* INIT_PAYMENTS = "INIT_PAYMENTS";
    static constexpr const char* INIT_FIRST_SCENE = "initFirstScene";
    // The bus event that carries commands.
    static constexpr const char* UPDATE_GAME_MANAGER = "updateGameManager";
    // Raised on the bus after each resize; every popup takes its place again.
    static constexpr const char* REORGANIZE_ASSETS = "reorganizeAssets";
    static constexpr const char* VERSION = " 15_09_02";
    // Raised on this object once, when step 1 begins.
    static constexpr const char* COMPLETE = "complete";
    // Language keys of the notices that the game's files are broken and
    // that progress cannot be saved.
    static constexpr const char* GAME_FILES_BROKEN_LABEL = "game_files_broken";
    static constexpr const char* PROGRESS_NOT_SAVED_LABEL = "progress_not_saved";

    // Reply event of the refill facade, and of the friend check.
    static constexpr const char* REFILL_RESPONSE = "saveProgressDone_refill";
    static constexpr const char* FRIENDS_RESPONSE = "GetFBGiftFriends";
    // Bus events raised for the loading screen.
    static constexpr const char* COMPLEX_PRELOAD = "complexPreload";
    // Appended to the address of a known language's file.
    static constexpr const char* LANGUAGE_QUERY = "&ab=yzdzjzv";
    // The eight sounds of the "common" group put into "sounds"/"common".
    static const std::vector<std::string>& commonSounds();

    // Seconds on the root clock.
    static constexpr double REFILL_RETRY_SECONDS = 5;
    // How long start-up waits for a Facebook profile before it starts the
    // session of a player who is not logged in.
    static constexpr double PROFILE_WAIT_SECONDS = 10;
    // How often kept level results are sent again, on the root clock.
    static constexpr double RESULT_RESEND_SECONDS = 30;
    // The text key of the notice that the game plays from the device.
    static constexpr const char* OFFLINE_NOTICE_LABEL = "game_offline";

    // The debug console's command that drives the desktop's network.
    static constexpr const char* NETWORK_COMMAND = "network";

    // Log channel of the start-up's own lines.
    static constexpr const char* CHANNEL = "startup";

    // The construction: the five controllers, the endpoints, Facebook, the
    // network watch and the local notifications, the commands. `stage`: the
    // application's stage when none is given.
    explicit GameManager(std::shared_ptr<platform::display::Stage> stage = nullptr);
    ~GameManager() override;
    GameManager(const GameManager&) = delete;
    GameManager& operator=(const GameManager&) = delete;

    // The sound groups "music" and "sounds" ("common", "Map", "Minigame")
    // with their mute ids and recorded mute states.
    void initSoundManager();
    // The command runner starts listening to "updateGameManager".
    void initEventDispatcher();
    // The root view on the stage, the clocks, the stage and lifecycle
    // listeners, the debug console. The root view is reported as created on
    // the next turn of the main loop, which builds the layers and the popup
    // queues and runs step 1.
    void startDisplayEngine();

    // ---- the lives (public for their tables)
    // Moves the lives on by the refill periods that ended by `referenceMs`:
    // at most ENERGY_MAX minus the lives passes, counted by passes, not by
    // lives. Returns the number of passes. A next refill time that is not a
    // number runs none.
    static int catchUpLives(model::Player& player, double referenceMs);

    // ---- IConsoleSession
    SaveProgressManager* sessionFacade() override { return _progressManager.get(); }
    void mergeAccounts() override;
    void refreshSession() override;

    // ---- state
    controller::ControllerFactory& controllerFactory() { return _shell->controllerFactory(); }
    command::CommandFactory& commandFactory() { return _shell->commandFactory(); }
    const std::shared_ptr<view::GameView>& gameView() const { return _shell->rootView(); }
    // The steps run so far, in order (a later session adds its own).
    const std::vector<std::string>& stepsRun() const { return _stepsRun; }
    // An "Init" has been sent and its reply not yet taken.
    bool initPending() const { return _initPending; }
    // Start-up waits for the Facebook profile.
    bool awaitingProfile() const { return _awaitingProfile; }
    // The last accepted Init was answered by the server.
    bool answeredOnline() const { return _answeredOnline; }
    bool replayRunning() const { return _replayFacade != nullptr; }
    bool canGetFriendsTested() const { return _canGetFriendsTested; }
    SaveProgressManager* refillFacade() { return _progressManagerRefill.get(); }

private:
    // ---- steps
    void runStep(const std::string& step);
    void onRootCreated();
    void initAssets();
    void onCommonLoaded();
    void initRemote();
    void initPayments();
    void initFirstScene();

    // ---- session start
    void makeSessionFacades();
    // The seven player fields, and the six of the merge snapshot.
    static platform::Value playerFields();
    static void addSnapshotFields(platform::Value& params);
    void sendInit(bool withSnapshot);
    void onInitReply(const platform::Value& reply);
    void applyInitReply(const platform::Value& res, bool online);
    void checkFriends(bool online);
    void onFriendsReply(const platform::Value& reply);
    void endFriendCheck();
    // Loads the player's language file, then `next`.
    void loadLanguageFile(std::function<void()> next);
    void afterLanguage();
    void openFirstScene();
    void takeErrorPath();
    // The refreshed Init failed too: the game goes on from the device.
    void playFromDevice();
    // The seed of the application folder cannot be read: the game cannot run.
    void takeBrokenSeedPath();
    // Tells the player, once, that progress cannot be saved on this device.
    void onStoreWriteFailure();
    // The error popup's refresh: a new session from "initRemote".
    void restartSession();

    // ---- Facebook profile
    void waitForProfile();
    void onProfileMissing(const std::string& why);
    void onFacebookProfile();

    // ---- online state
    void onNetworkChange(const platform::Value& data);
    void onResetRemoting();
    void resetRemoting();
    void createSession();
    void onSessionReply(const platform::Value& reply);
    void onPingReply(const platform::Value& reply);
    void sendMerge();
    // The replay of offline purchases; `after` runs when it ends (not when
    // a newer session has replaced it).
    void startReplay(std::function<void()> after);
    void replayNext();
    void onReplayReply(const platform::Value& reply);
    void endReplay(const char* why);
    void onMergeReply(const platform::Value& reply);

    // ---- kept level results
    // The ids of the kept results a snapshot carries now.
    static std::vector<std::string> keptResultIds();
    static void resultsDelivered(const std::vector<std::string>& ids);
    void startResultResend();
    void resendKeptResult();

    // ---- lives
    void listenToLivesCountdowns();
    void announceLives();
    void onRefillDue();
    void onRefillReply(const platform::Value& reply);
    void onUnlimitedLivesEnd();

    // ---- lifecycle
    void onResize();
    void onDeactivate();
    void onActivate();
    void onBackKey();

    static model::Player& player();
    // Drops a facade on the next turn, so that one may be let go of from
    // inside its own reply.
    void retire(std::unique_ptr<SaveProgressManager> facade);

    std::shared_ptr<platform::display::Stage> _flashStage;
    // The controllers, the commands and the root view.
    std::unique_ptr<interfaces::IGameShell> _shell;

    // The session facade ("Init", "Ping", "Merge", "TryStopUnlimitedEnergy"
    // and the console's requests), the refill facade (local store only), the
    // replay facade, the friend check's facade and the first level's.
    std::unique_ptr<SaveProgressManager> _progressManager;
    std::unique_ptr<SaveProgressManager> _progressManagerRefill;
    std::unique_ptr<SaveProgressManager> _replayFacade;
    std::unique_ptr<SaveProgressManager> _friendsFacade;
    std::unique_ptr<SaveProgressManager> _startLevelFacade;
    std::unique_ptr<SaveProgressManager> _resultFacade;

    platform::Listener _commonLoadedListener;
    platform::Listener _initListener;
    platform::Listener _sessionListener;
    platform::Listener _pingListener;
    platform::Listener _mergeListener;
    platform::Listener _replayListener;
    platform::Listener _replayErrorListener;
    platform::Listener _friendsListener;
    platform::Listener _refillListener;
    platform::Listener _energyCompleteListener;
    platform::Listener _unlimitedCompleteListener;

    std::vector<std::string> _stepsRun;
    // A failed write waits to be told until the first scene is up.
    bool _saveFailureToTell = false;
    bool _saveFailureTold = false;
    bool _completionSent = false;
    // Bumped by every "initRemote": replies and steps of an older session
    // are ignored.
    int _session = 0;
    bool _initPending = false;
    bool _initWithSnapshot = false;
    bool _initSentOnline = false;
    int _initSends = 0;
    bool _answeredOnline = false;
    // Failures of Inits sent to the server since the last accepted one.
    int _initFailures = 0;
    bool _offlineNoticeShown = false;
    // The kept results carried by the snapshot of the Init, and of the Merge,
    // awaiting their reply.
    std::vector<std::string> _initCarried;
    std::vector<std::string> _mergeCarried;
    std::shared_ptr<platform::anim::DelayedCall> _resendTimer;
    bool _awaitingProfile = false;
    bool _friendCheckPending = false;
    // Counted at each start, so that a late clean-up ends only its own.
    int _replays = 0;
    int _friendChecks = 0;
    bool _canGetFriendsTested = false;
    std::function<void()> _afterReplay;
    bool _networkWatched = false;

    // Ties the application, stage, bus and device listeners and the delayed
    // calls to this object.
    platform::Lifetime _lifetime;
    // Ties the wait for the Facebook profile.
    platform::Lifetime _profileWait;
    // Ties the reply listener of the result being sent again.
    platform::Lifetime _resultWait;
};

}  // namespace quarryDeal::manager
