/*
 * Sets up the in-game console and gives it commands that change the player, the running level or
 * the session; a build that defines QD_RELEASE_BUILD contains none of it. startDebugConsole()
 * keeps one command object, whose setUp() starts the console, registers the commands and adds an
 * unseen button that opens it on a long press. A command receives the rest of its line as text,
 * splits it into words, checks what it needs and logs a warning when something is lacking. Its
 * effect then goes out over the event bus, to the local progress store or through the session's
 * facade.
 */
#ifndef QD_RELEASE_BUILD

#include "quarryDeal/manager/DebugConsoleCommands.h"

#include <charconv>
#include <ctime>

#include "platform/app/Application.h"
#include "platform/console/Console.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/display/Touch.h"
#include "quarryDeal/config/CommandNames.h"
#include "quarryDeal/config/ConsoleChannelNames.h"
#include "quarryDeal/config/FontNames.h"
#include "quarryDeal/config/GameSettings.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/config/LayerNames.h"
#include "quarryDeal/config/RequestNames.h"
#include "quarryDeal/event/EventNames.h"
#include "quarryDeal/event/GameEventDispatcher.h"
#include "quarryDeal/interfaces/IPopups.h"
#include "quarryDeal/manager/OfflineProgressManager.h"
#include "quarryDeal/manager/SaveProgressManager.h"
#include "quarryDeal/model/CountryData.h"
#include "quarryDeal/model/MapData.h"
#include "quarryDeal/model/Player.h"

namespace quarryDeal::manager {

namespace {

using platform::Log;
using platform::Value;
using platform::console::Console;
using config::GlobalConfig;
using config::RequestNames;

constexpr const char* LOG = Console::CHANNEL;
constexpr const char* POST = "POST";

event::GameEventDispatcher& bus() { return event::GameEventDispatcher::instance(); }

// Only spaces and tabs separate words; another control character would stay part of the word.
bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The device clock in local time, "2026-01-31 18:05:09".
std::string deviceDateTime() {
    const std::int64_t ms = platform::Time::deviceNowMs();
    // Adds the zone offset to the seconds so that gmtime_r, which applies no zone, prints local
    // time. With an offset of 60 minutes, 17:05:09 UTC becomes 18:05:09.
    std::time_t seconds = static_cast<std::time_t>(ms / 1000) + platform::Time::timezoneOffsetMinutes() * 60;
    std::tm parts{};
    // gmtime_r returns null when the year does not fit its field; parts would then hold nothing
    // worth printing.
    if (!gmtime_r(&seconds, &parts)) return "?";
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

// The argument's first word as a whole number, or nothing with a log line.
std::optional<std::int32_t> amountOf(const char* command, const std::string& argument) {
    // Words after the first are ignored, so "50 x" counts as 50, while "50x" is refused. A
    // negative number is accepted and lowers the amount.
    const auto word = DebugConsoleCommands::splitArguments(argument).first;
    auto n = DebugConsoleCommands::parseInteger(word);
    if (!n) Log::warn(LOG, std::string(command) + " needs a whole number, not \"" + word + "\"; nothing changed");
    return n;
}

// The pointer is borrowed from GlobalConfig, which goes on owning the player; use it within the
// command and do not store it.
model::Player* playerFor(const char* command) {
    if (!GlobalConfig::player) Log::warn(LOG, std::string(command) + ": there is no player yet");
    return GlobalConfig::player.get();
}

// "SavePlayer" handed straight to the local progress store, which keeps
// e, sC, hC and lL and sends no reply.
void saveToLocalStore(Value fields) {
    OfflineProgressManager::getInstance().getData(RequestNames::SAVE_PLAYER, POST, fields);
}

void resetRemoting() { bus().dispatchEventWith(event::EventNames::RESET_REMOTING); }

}  // namespace

void startDebugConsole(IConsoleSession& session) {
    // Lives for the whole run, like the console it sets up (never destroyed,
    // so static destruction never reaches into the display tree).
    static auto* commands = new std::unique_ptr<DebugConsoleCommands>();
    // Tested before anything is built, so in the "live" environment a build that contains this
    // code still registers no command and adds no button.
    if (GlobalConfig::ENVIRONMENT == "live") return;
    // Destroying the earlier object runs its clean(), so its commands and its button are gone
    // before the new one registers the same names. The session is called later by the commands and
    // has to outlive the object.
    commands->reset();
    *commands = std::make_unique<DebugConsoleCommands>(session, Console::instance());
    (*commands)->setUp(platform::app::Application::instance().stage());
}

// ---------------------------------------------------------------- arguments

DebugConsoleCommands::Arguments DebugConsoleCommands::splitArguments(std::string_view text) {
    // Takes at most two words and drops the rest; a missing word is an empty string. " a  2 b"
    // gives "a" and "2".
    Arguments out;
    std::size_t pos = 0;
    auto nextWord = [&]() {
        while (pos < text.size() && isBlank(text[pos])) ++pos;
        const std::size_t begin = pos;
        while (pos < text.size() && !isBlank(text[pos])) ++pos;
        return std::string(text.substr(begin, pos - begin));
    };
    out.first = nextWord();
    out.second = nextWord();
    return out;
}

// Accepts the word only if the whole of it is a number that fits 32 bits. "12" and "-7" pass;
// "12a" stops before its end, "3000000000" is out of range and a lone "+" leaves no digits, so all
// three give nothing.
std::optional<std::int32_t> DebugConsoleCommands::parseInteger(const std::string& word) {
    std::string_view digits = word;
    // from_chars takes a leading minus but no plus, so the plus is removed first.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

// ---------------------------------------------------------------- set-up

DebugConsoleCommands::DebugConsoleCommands(IConsoleSession& session, Console& console)
    : _session(session), _console(console) {}

// The registered commands and the listeners hold a plain this pointer, so they must not outlast
// the object.
DebugConsoleCommands::~DebugConsoleCommands() { clean(); }


void DebugConsoleCommands::setUp(const std::shared_ptr<platform::display::Stage>& stage) {
    // Makes a second call possible: without it the commands would be registered twice and another
    // button would be added.
    clean();
    // 1. Looks, the stage and the access sequence (the build's).
    _console.setBackgroundAlpha(BACKGROUND_ALPHA);
    _console.setFontName(config::FontNames::MAIN_FONT);
    _console.setFontSize(FONT_SIZE);
    _console.start(stage);
    // 2. Hidden, with the command line and trace output.
    _console.hide();
    _console.setCommandLineEnabled(true);
    _console.setTraceOutput(true);
    // 3. Size: the whole width of the stage, also after a resize.
    _console.setHeight(CONSOLE_HEIGHT * GlobalConfig::SCALE_FACTOR);
    if (stage) {
        _console.setWidth(stage->stageWidth());
        // The listener is held by the stage itself; a shared pointer in it would make the stage
        // keep itself alive.
        std::weak_ptr<platform::display::Stage> weakStage = stage;
        stage->addEventListener(
            platform::display::DisplayEvents::RESIZE,
            [this, weakStage](platform::Event&) {
                if (auto s = weakStage.lock()) _console.setWidth(s->stageWidth());
            },
            _lifetime);
    }
    for (const char* channel : {config::ConsoleChannelNames::REMOTE_CHANNEL, config::ConsoleChannelNames::PAYMENTS_CHANNEL,
                                config::ConsoleChannelNames::REFILL, config::ConsoleChannelNames::ASSETS_CHANNEL})
        _console.addChannel(channel);
    // 4. - 6.
    registerCommands();
    logInformation();
    addHiddenButton();
}

// Undoes setUp() and may run at any time, also before the first set-up or twice in a row: the list
// of names is then empty and the button null. Dropping the time stamp makes a press that was under
// way count for nothing.
void DebugConsoleCommands::clean() {
    _lifetime.reset();
    for (const auto& name : _registered) _console.unregisterCommand(name);
    _registered.clear();
    if (_hiddenButton) _hiddenButton->removeFromParent(true);
    _hiddenButton.reset();
    _beginStamp.reset();
}

void DebugConsoleCommands::registerCommands() {
    using Command = void (DebugConsoleCommands::*)(const std::string&);
    // One row per command. A new command needs its row here; the loop below then registers it and
    // notes its name for clean().
    static const std::pair<const char*, Command> commands[] = {
        {END_GAME, &DebugConsoleCommands::endGame},
        {END_GAME_WITH_STARS, &DebugConsoleCommands::endGameWithStars},
        {ADD_SOFT_CURRENCY, &DebugConsoleCommands::addSoftCurrency},
        {ADD_HARD_CURRENCY, &DebugConsoleCommands::addHardCurrency},
        {ADD_POINTS, &DebugConsoleCommands::addPoints},
        {UNLOCK_ALL_LEVELS, &DebugConsoleCommands::unlockAllLevels},
        {DELETE_ACCOUNT, &DebugConsoleCommands::deleteAccount},
        {ADD_LIVES, &DebugConsoleCommands::addLives},
        {UPDATE_CURRENT_DAY, &DebugConsoleCommands::updateCurrentDay},
        {MERGE_ACCOUNTS, &DebugConsoleCommands::mergeAccounts},
        {OFFLINE, &DebugConsoleCommands::offline},
        {ONLINE, &DebugConsoleCommands::online},
        {SHOW_POPUP, &DebugConsoleCommands::showPopup},
        {OFFLINE_PURCHASE, &DebugConsoleCommands::offlinePurchase},
    };
    for (const auto& [name, run] : commands) {
        // The init capture gives the lambda its own copy of the member pointer; before C++20 a
        // structured binding cannot be captured by its plain name.
        _console.registerCommand(name, [this, run = run](const std::string& argument) { (this->*run)(argument); });
        _registered.push_back(name);
    }
}

void DebugConsoleCommands::logInformation() {
    const std::string& environment = GlobalConfig::ENVIRONMENT;
    Log::info(LOG, deviceDateTime());
    Log::info(LOG, environment == "local" ? "Build: local" : "Build: remote");
    Log::info(LOG, "Version " + environment + VERSION);
    Log::info(LOG, "CONFIG::WEB false");
    Log::info(LOG, "CONFIG::MOBILE true");
    Log::info(LOG, "CONFIG::ENV " + environment);
    Log::info(LOG, "Asset path " + GlobalConfig::ASSETS_URL);
}

void DebugConsoleCommands::addHiddenButton() {
    _hiddenButton = std::make_shared<platform::display::Quad>(HIDDEN_BUTTON_WIDTH, HIDDEN_BUTTON_HEIGHT);
    _hiddenButton->setName(HIDDEN_BUTTON_NAME);
    // Alpha 0 keeps the button unseen. It has to receive touches while the console is hidden too,
    // because that press is what opens it.
    _hiddenButton->setAlpha(0);
    _hiddenButton->addEventListener(
        platform::display::DisplayEvents::TOUCH, [this](platform::Event& e) { onHiddenButtonTouch(e); }, _lifetime);
    _console.overlay()->addChild(_hiddenButton);
}

void DebugConsoleCommands::onHiddenButtonTouch(platform::Event& event) {
    using platform::display::TouchPhase;
    auto* touches = dynamic_cast<platform::display::TouchEvent*>(&event);
    if (!touches) return;
    if (touches->getTouch(_hiddenButton.get(), TouchPhase::Began)) {
        // The monotonic clock is used so that a change of the device's time during the press
        // cannot lengthen or shorten it.
        _beginStamp = platform::Time::monotonicMs();
        return;
    }
    // Only the end of a touch that began here counts (a hovering mouse
    // leaving the button also reports an end).
    if (!touches->getTouch(_hiddenButton.get(), TouchPhase::Ended) || !_beginStamp) return;
    const double held = platform::Time::monotonicMs() - *_beginStamp;
    // Cleared before the length is judged, so that after a short press a stray end cannot be
    // measured from the old start.
    _beginStamp.reset();
    // A press of exactly LONG_PRESS_MS is still too short. A longer one shows a hidden console; on
    // a visible one it copies the text and leaves the console open.
    if (held <= LONG_PRESS_MS) return;
    if (_console.isVisible()) {
        _console.copyToClipboard();
        Log::info(LOG, COPIED_TO_CLIPBOARD);
    } else {
        _console.show();
    }
}

// Commands that send through the session ask here first and stop on null, for which the warning is
// already logged.
SaveProgressManager* DebugConsoleCommands::facade(const char* command) {
    SaveProgressManager* f = _session.sessionFacade();
    if (!f) Log::warn(LOG, std::string(command) + ": there is no session yet; nothing sent");
    return f;
}

// ---------------------------------------------------------------- the commands

void DebugConsoleCommands::endGame(const std::string& argument) {
    _console.hide();
    // The word is passed on as typed, even when it is empty; judging it is left to the listeners
    // of the event.
    bus().dispatchEventWith(event::EventNames::CHEAT_END_GAME, false,
                            Value::object({{"result", splitArguments(argument).first}}));
}

void DebugConsoleCommands::endGameWithStars(const std::string& argument) {
    const Arguments words = splitArguments(argument);
    // Without a second word one star is meant: "a" gives 1, "a 3" gives 3. A second word that is
    // no number ends the command instead of falling back to 1.
    const auto stars = words.second.empty() ? std::optional<std::int32_t>(1) : parseInteger(words.second);
    if (!stars) {
        Log::warn(LOG, std::string(END_GAME_WITH_STARS) + ": the stars must be a whole number, not \"" +
                           words.second + "\"; the level goes on");
        return;
    }
    // Hidden only after the check, so that a warning about the stars stays in view.
    _console.hide();
    bus().dispatchEventWith(event::EventNames::CHEAT_END_GAME, false,
                            Value::object({{"result", words.first}, {"stars", *stars}}));
}

void DebugConsoleCommands::addSoftCurrency(const std::string& argument) {
    const auto n = amountOf(ADD_SOFT_CURRENCY, argument);
    // The player is looked up only for a valid number, so a failed command logs one reason and not
    // two.
    model::Player* player = n ? playerFor(ADD_SOFT_CURRENCY) : nullptr;
    if (!player) return;
    player->setSoftCurrency(player->softCurrency() + *n);
    // The amount is read back from the player after the change, so the event and the store receive
    // what the record now holds. Both get the new total, not the difference: 50 added to 120 is
    // sent as 170.
    bus().dispatchEventWith(OfflineProgressManager::UPDATE_SOFT_CURRENCY, false, Value(player->softCurrency()));
    saveToLocalStore(Value::object({{"sC", player->softCurrency()}}));
}

void DebugConsoleCommands::addHardCurrency(const std::string& argument) {
    const auto n = amountOf(ADD_HARD_CURRENCY, argument);
    model::Player* player = n ? playerFor(ADD_HARD_CURRENCY) : nullptr;
    // The session is checked before the player is touched. Unlike soft currency, this amount is
    // saved through the session, and without one nothing may change.
    SaveProgressManager* session = player ? facade(ADD_HARD_CURRENCY) : nullptr;
    if (!session) return;
    player->setHardCurrency(player->hardCurrency() + *n);
    bus().dispatchEventWith(OfflineProgressManager::UPDATE_HARD_CURRENCY, false, Value(player->hardCurrency()));
    session->getData(RequestNames::SAVE_PLAYER, POST, Value::object({{"hC", player->hardCurrency()}}));
}

void DebugConsoleCommands::addPoints(const std::string& argument) {
    // Needs neither player nor session; the number goes out on the bus and this command saves
    // nothing.
    if (const auto n = amountOf(ADD_POINTS, argument))
        bus().dispatchEventWith(event::EventNames::CHEAT_ADD_POINTS, false, Value(*n));
}

void DebugConsoleCommands::unlockAllLevels(const std::string&) {
    SaveProgressManager* session = facade(UNLOCK_ALL_LEVELS);
    if (!session) return;
    if (!GlobalConfig::mapData) {
        Log::warn(LOG, std::string(UNLOCK_ALL_LEVELS) + ": there is no map progress yet");
        return;
    }
    // Sends one request for each level not yet played, with the same points and stars for all. The
    // loop does not mark the levels itself, so what a second call sends depends on whether they
    // count as played by then.
    for (const auto& area : GlobalConfig::mapData->countries()) {
        if (!area) continue;
        for (const auto& level : area->levels()) {
            if (!level || level->wasPlayed()) continue;
            session->getData(RequestNames::LEVEL_FINISHED, POST,
                             Value::object({{"country_id", area->countryName()},
                                            {"level_id", level->levelName()},
                                            {"points", UNLOCK_POINTS},
                                            {"_f", true},
                                            {"stars", Value::array({1, 1, 1})},
                                            {"tip", 0}}));
        }
    }
}

void DebugConsoleCommands::deleteAccount(const std::string&) {
    model::Player* player = playerFor(DELETE_ACCOUNT);
    SaveProgressManager* session = player ? facade(DELETE_ACCOUNT) : nullptr;
    if (!session) return;
    // Sent before the local record is deleted, as the request needs the player's id. The deletion
    // follows at once and does not wait for an answer.
    session->getData(RequestNames::UNREGISTER, POST, Value::object({{"fb_id", player->fbId()}}));
    OfflineProgressManager::getInstance().deletePlayer();
}

void DebugConsoleCommands::addLives(const std::string&) {
    model::Player* player = playerFor(ADD_LIVES);
    if (!player) return;
    // The player record keeps the lives at ENERGY_MAX at the most.
    player->setLives(static_cast<std::int64_t>(player->lives()) + config::GameSettings::ENERGY_MAX);
    saveToLocalStore(Value::object({{"e", config::GameSettings::ENERGY_MAX}}));
    bus().execute(config::CommandNames::UPDATE_LIVES_COMMAND, Value::object({{"lives", player->lives()}}));
}

void DebugConsoleCommands::updateCurrentDay(const std::string&) {
    // GlobalConfig::time is divided by 1000 and cut to whole seconds, the unit NEXT_DAY_SECONDS is
    // added in. Only the stored "lL" moves; the running game's clock is not changed.
    const auto referenceSeconds = static_cast<std::int64_t>(GlobalConfig::time / 1000);
    saveToLocalStore(Value::object({{"lL", referenceSeconds + NEXT_DAY_SECONDS}}));
}

void DebugConsoleCommands::mergeAccounts(const std::string&) { _session.mergeAccounts(); }

void DebugConsoleCommands::offline(const std::string&) {
    // Set before the event goes out, so that listeners which rebuild their connection find the
    // flag already in place.
    GlobalConfig::TEMPORAY_OFFLINE = true;
    resetRemoting();
}

void DebugConsoleCommands::online(const std::string&) {
    // Sets REMOTE as well as clearing the temporary flag, so it does more than reverse the offline
    // command. The session is refreshed last, after remoting has been reset with both flags in
    // force.
    GlobalConfig::REMOTE = true;
    GlobalConfig::TEMPORAY_OFFLINE = false;
    resetRemoting();
    _session.refreshSession();
}

void DebugConsoleCommands::showPopup(const std::string& argument) {
    const std::string name = splitArguments(argument).first;
    if (name.empty()) {
        Log::warn(LOG, std::string(SHOW_POPUP) + " needs a popup name");
        return;
    }
    // The popup gets an empty object as its data, so one that depends on values from its caller
    // opens without them. A false result is only logged.
    if (!interfaces::popups().openPopup(name, Value::object(), config::LayerNames::DEFAULT_POPUP_LAYER))
        Log::warn(LOG, std::string(SHOW_POPUP) + ": no popup \"" + name + "\" opened");
}

void DebugConsoleCommands::offlinePurchase(const std::string& argument) {
    const auto n = amountOf(OFFLINE_PURCHASE, argument);
    SaveProgressManager* session = n ? facade(OFFLINE_PURCHASE) : nullptr;
    // The key here is "hc", which differs in case from the "hC" of a player save; the two must not
    // be swapped. The player's own amount is not changed by this command.
    if (session) session->getData(RequestNames::SAVE_ORDER, POST, Value::object({{"hc", *n}}));
}

}  // namespace quarryDeal::manager

#endif  // QD_RELEASE_BUILD
