// The game's debug console: the platform console set up over the stage with
// the game's information lines, a hidden button at the top-left corner and
// fourteen slash commands that change coins, lives and progress, end a
// level, go on- and offline and open any popup.
//
// Development builds only. In the release build startDebugConsole() does
// nothing and nothing else of this file exists: the commands that change
// the player's account on the server are not in that program at all.
#pragma once

#ifndef QD_RELEASE_BUILD
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Lifetime.h"
#endif

namespace quarryDeal::manager {

class SaveProgressManager;

// What the console's commands need of the session logic of start-up.
class IConsoleSession {
public:
    virtual ~IConsoleSession() = default;
    // The session facade the console's requests go through; nullptr while
    // start-up has made none yet (those commands then do nothing).
    virtual SaveProgressManager* sessionFacade() = 0;
    // The late-login path without its Facebook test, without the HUD reset
    // and without clearing the popup queues: loading screen, merge snapshot,
    // REMOTE set, "RESET_REMOTING", "Init" with the snapshot, and on its
    // reply the whole Init application.
    virtual void mergeAccounts() = 0;
    // "Ping"; with a session id the Merge and the replay of offline
    // purchases follow, without one the game goes offline again.
    virtual void refreshSession() = 0;
};

#ifdef QD_RELEASE_BUILD

inline void startDebugConsole(IConsoleSession&) {}

#else

// Sets the console up over the application's stage (not in the "live"
// environment). A second call sets it up again with the new session.
void startDebugConsole(IConsoleSession& session);

}  // namespace quarryDeal::manager

namespace platform {
class Event;
}
namespace platform::console {
class Console;
}
namespace platform::display {
class Quad;
class Stage;
}  // namespace platform::display

namespace quarryDeal::manager {

class DebugConsoleCommands {
public:
    // The game's version as the console shows it.
    static constexpr const char* VERSION = " 15_09_02";
    // Design units, times GlobalConfig::SCALE_FACTOR on the stage.
    static constexpr double CONSOLE_HEIGHT = 220;
    static constexpr double BACKGROUND_ALPHA = 0.7;
    static constexpr double FONT_SIZE = 12;
    // The hidden button, stage units, and how long it must be held.
    static constexpr double HIDDEN_BUTTON_WIDTH = 50;
    static constexpr double HIDDEN_BUTTON_HEIGHT = 25;
    static constexpr double LONG_PRESS_MS = 1000;
    static constexpr const char* HIDDEN_BUTTON_NAME = "consoleButton";
    static constexpr const char* COPIED_TO_CLIPBOARD = "Copied to clipboard";
    // One day and one second, the stored last login's lead on the game clock.
    static constexpr std::int64_t NEXT_DAY_SECONDS = 86401;
    static constexpr int UNLOCK_POINTS = 10;

    static constexpr const char* END_GAME = "endGame";
    static constexpr const char* END_GAME_WITH_STARS = "endGameWithStars";
    static constexpr const char* ADD_SOFT_CURRENCY = "addSoftCurrency";
    static constexpr const char* ADD_HARD_CURRENCY = "addHardCurrency";
    static constexpr const char* ADD_POINTS = "addPoints";
    static constexpr const char* UNLOCK_ALL_LEVELS = "unlockAllLevels";
    static constexpr const char* DELETE_ACCOUNT = "deleteAccount";
    static constexpr const char* ADD_LIVES = "addLives";
    static constexpr const char* UPDATE_CURRENT_DAY = "updateCurrentDay";
    static constexpr const char* MERGE_ACCOUNTS = "mergeAccounts";
    static constexpr const char* OFFLINE = "offline";
    static constexpr const char* ONLINE = "online";
    static constexpr const char* SHOW_POPUP = "showPopup";
    static constexpr const char* OFFLINE_PURCHASE = "offlinePurchase";

    // The first two words of a command's argument; blanks before, between
    // and after them are skipped. Missing words are empty.
    struct Arguments {
        std::string first;
        std::string second;
    };
    static Arguments splitArguments(std::string_view text);
    // A whole word as a 32-bit integer ("-12", "+3"); nothing for anything else.
    static std::optional<std::int32_t> parseInteger(const std::string& word);

    DebugConsoleCommands(IConsoleSession& session, platform::console::Console& console);
    ~DebugConsoleCommands();
    DebugConsoleCommands(const DebugConsoleCommands&) = delete;
    DebugConsoleCommands& operator=(const DebugConsoleCommands&) = delete;

    // Starts the console on the stage, hidden, registers the commands, logs
    // the information lines and puts the hidden button on top.
    void setUp(const std::shared_ptr<platform::display::Stage>& stage);
    // Unregisters the commands, removes the hidden button and the listeners.
    void clean();

    const std::shared_ptr<platform::display::Quad>& hiddenButton() const { return _hiddenButton; }

private:
    void registerCommands();
    void logInformation();
    void addHiddenButton();
    void onHiddenButtonTouch(platform::Event& event);
    // The session facade, or nullptr with a log line naming the command.
    SaveProgressManager* facade(const char* command);

    void endGame(const std::string& argument);
    void endGameWithStars(const std::string& argument);
    void addSoftCurrency(const std::string& argument);
    void addHardCurrency(const std::string& argument);
    void addPoints(const std::string& argument);
    void unlockAllLevels(const std::string& argument);
    void deleteAccount(const std::string& argument);
    void addLives(const std::string& argument);
    void updateCurrentDay(const std::string& argument);
    void mergeAccounts(const std::string& argument);
    void offline(const std::string& argument);
    void online(const std::string& argument);
    void showPopup(const std::string& argument);
    void offlinePurchase(const std::string& argument);

    IConsoleSession& _session;
    platform::console::Console& _console;
    std::shared_ptr<platform::display::Quad> _hiddenButton;
    // Monotonic ms at which the touch on the hidden button began; none
    // between touches.
    std::optional<double> _beginStamp;
    std::vector<std::string> _registered;
    platform::Lifetime _lifetime;
};

#endif  // QD_RELEASE_BUILD

}  // namespace quarryDeal::manager
