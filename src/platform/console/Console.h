// The debug console of development builds: a log window over the top of the
// display with a command line. It shows the last lines of platform::Log with
// their channel, filtered by channel or not, and scrolls back through them;
// a line typed on the command line runs the slash command of its first word
// ("/name rest of the line", the slash optional) with the rest of the line as
// one text. It starts hidden and is opened and closed by typing its access
// sequence (one character, a build setting) or by show()/hide().
//
// Input comes from the application: "textInput" types, and "keyDown" runs
// the line (enter), deletes (backspace), recalls earlier lines (up, down),
// scrolls (pageUp, pageDown) and moves the channel filter on (tab); keys and
// text other than the access sequence are ignored while the console is
// hidden. A touch on the channel name moves the filter on too, and a touch
// dragged over the window scrolls it.
//
// The console lives on the stage in an overlay that it keeps above every
// other child of the stage; the overlay takes touches only on the visible
// window and on what the game adds to it (overlay()). Every line it shows is
// also written to stderr while trace output is on: Log prints the lines at
// or above its stderr level, the console the others.
//
// The release build has no console: this header declares nothing there and
// the layer's sources compile to nothing.
#pragma once

#ifndef QD_RELEASE_BUILD

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Lifetime.h"
#include "platform/core/Log.h"

namespace platform {
class Event;
}

namespace platform::display {
class Quad;
class Sprite;
class Stage;
class TextField;
}  // namespace platform::display

namespace platform::console {

class Console {
public:
    // The channel of the console's own lines.
    static constexpr const char* CHANNEL = "CONSOLE";
    static constexpr double DEFAULT_HEIGHT = 200;
    static constexpr double DEFAULT_BACKGROUND_ALPHA = 0.8;
    static constexpr double DEFAULT_FONT_SIZE = 12;
    static constexpr std::size_t DEFAULT_MAX_LINES = 5000;
    static constexpr std::size_t HISTORY_SIZE = 50;
    // The name of the overlay on the stage.
    static constexpr const char* OVERLAY_NAME = "debugConsole";

    using Handler = std::function<void(const std::string& argument)>;

    static Console& instance();
    // Stopped, hidden, no lines, commands, channels or settings.
    static void resetForTests();
    // The access sequence the build sets (QD_CONSOLE_ACCESS_KEY).
    static std::string defaultAccessSequence();

    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // Puts the overlay on the stage, hidden, and starts taking log lines and
    // the application's key and text events. A second start moves it to the
    // given stage.
    void start(const std::shared_ptr<display::Stage>& stage);
    bool isStarted() const { return _sinkId != 0; }
    // Takes the overlay off the stage and lets go of the log and the application.
    void stop();

    // ---- looks
    // Opacity of the window's backdrop, 0..1.
    void setBackgroundAlpha(double alpha);
    double backgroundAlpha() const { return _backgroundAlpha; }
    // Stage units; a width of 0 or less follows the stage's width.
    void setHeight(double height);
    void setWidth(double width);
    double height() const { return _height; }
    double width() const;
    void setFontName(std::string name);
    void setFontSize(double size);
    // How many log lines are kept (the oldest go first); at least 1.
    void setMaxLines(std::size_t count);
    // Shows and allows the command line, or hides it and ignores typing.
    void setCommandLineEnabled(bool enabled);
    bool commandLineEnabled() const { return _commandLineEnabled; }
    void setTraceOutput(bool on) { _traceOutput = on; }
    bool traceOutput() const { return _traceOutput; }
    // Typed text equal to this opens and closes the console; empty: never.
    void setAccessSequence(std::string sequence) { _accessSequence = std::move(sequence); }
    const std::string& accessSequence() const { return _accessSequence; }

    // ---- showing
    void show();
    void hide();
    void toggle();
    bool isVisible() const { return _visible; }
    // The container on the stage that holds the window; what the game adds
    // here stays above everything else on the stage too.
    const std::shared_ptr<display::Sprite>& overlay() const { return _overlay; }
    const std::shared_ptr<display::Sprite>& window() const { return _window; }
    // Lays the window out now (it is laid out every frame while something changed).
    void refresh();

    // ---- commands
    // A later registration of the same name replaces the handler.
    void registerCommand(const std::string& name, Handler handler);
    void unregisterCommand(const std::string& name) { _commands.erase(name); }
    bool hasCommand(const std::string& name) const { return _commands.count(name) > 0; }
    std::vector<std::string> commandNames() const;
    // Echoes the line to the log, keeps it for recall and runs its command;
    // an unknown command is logged.
    void runCommandLine(const std::string& line);

    // ---- the command line
    const std::string& commandLine() const { return _commandLine; }
    // As typed text and pressed keys arrive from the application.
    void typeText(const std::string& text);
    void pressKey(const std::string& key);

    // ---- the log
    const std::deque<LogLine>& lines() const { return _lines; }
    // Channels in the order they were added or first seen.
    const std::vector<std::string>& channels() const { return _channels; }
    void addChannel(const std::string& channel);
    // Shows only that channel's lines; empty: every line.
    void setChannelFilter(const std::string& channel);
    const std::string& channelFilter() const { return _channelFilter; }
    // Every line, then each channel in turn, then every line again.
    void cycleChannelFilter();
    // How many lines fit in the window.
    int rowCount() const;
    // Lines back from the newest line of the filter; 0 follows the log.
    int scrollOffset() const { return _scrollOffset; }
    // Positive: back to older lines. Kept within the lines there are.
    void scrollBy(int lines);
    // The lines the window shows now, oldest first.
    std::vector<const LogLine*> visibleLines() const;
    // Every kept line as "[CHANNEL] text", one a line.
    std::string logText() const;
    static std::string lineText(const LogLine& line);

    // Copies logText() to the system clipboard (when the video system runs)
    // and keeps it, for runs without one.
    void copyToClipboard();
    const std::string& clipboardText() const { return _clipboardText; }

private:
    Console();
    void build();
    void reset();
    void take(const LogLine& line);
    bool passesFilter(const LogLine& line) const;
    int filteredCount() const;
    void keepOnTop();
    void onWindowTouch(Event& event);
    void onChannelTouch(Event& event);
    double lineHeight() const;
    void changed() { _dirty = true; }

    std::weak_ptr<display::Stage> _stage;
    std::shared_ptr<display::Sprite> _overlay, _window;
    std::shared_ptr<display::Quad> _backdrop;
    std::shared_ptr<display::TextField> _channelLabel, _input;
    std::vector<std::shared_ptr<display::TextField>> _rows;

    std::deque<LogLine> _lines;
    std::size_t _maxLines = DEFAULT_MAX_LINES;
    std::vector<std::string> _channels;
    std::string _channelFilter;
    int _scrollOffset = 0;
    double _dragRemainder = 0;

    std::map<std::string, Handler> _commands;
    std::string _commandLine;
    std::vector<std::string> _history;
    std::size_t _historyPos = 0;

    double _width = 0, _height = DEFAULT_HEIGHT;
    double _backgroundAlpha = DEFAULT_BACKGROUND_ALPHA;
    std::string _fontName;
    double _fontSize = DEFAULT_FONT_SIZE;
    bool _visible = false;
    bool _commandLineEnabled = true;
    bool _traceOutput = true;
    bool _dirty = true;
    std::string _accessSequence;
    std::string _clipboardText;

    int _sinkId = 0;
    // Ties the window's own listeners.
    Lifetime _lifetime;
    // Ties what start() connects to the application and the stage.
    Lifetime _running;
};

}  // namespace platform::console

#endif  // QD_RELEASE_BUILD
