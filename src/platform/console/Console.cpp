/*
 * Gathers log lines through a sink on Log and shows a slice of them in text fields on the stage.
 * Key, text and touch events change plain state (filter, scroll offset, typed text) and mark it
 * dirty; the frame hook added by start() then lays out a visible window through refresh().
 * Scrolling and drawing both depend on rowCount() and passesFilter(), so the two must stay in
 * step. Listeners belong to two lifetimes: _lifetime for the window's own touches, _running for
 * what start() connects and stop() ends.
 */
#ifndef QD_RELEASE_BUILD

#include "platform/console/Console.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/app/Application.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/display/Touch.h"

namespace platform::console {

namespace {

using display::TouchPhase;

constexpr double PADDING = 4;
constexpr double LINE_SPACING = 1.3;
constexpr std::uint32_t BACKDROP_COLOR = 0x000000;
constexpr std::uint32_t LABEL_COLOR = 0x99CCFF;
constexpr std::uint32_t INPUT_COLOR = 0xFFFFFF;
constexpr const char* ALL_CHANNELS = "ALL";

std::uint32_t levelColor(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return 0xAAAAAA;
        case LogLevel::Info: return 0xFFFFFF;
        case LogLevel::Warning: return 0xFFCC44;
        case LogLevel::Error: return 0xFF6666;
    }
    return 0xFFFFFF;
}

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "";
}

// One row of the window: control characters (line breaks of long lines) as blanks.
std::string rowText(const LogLine& line) {
    std::string text = Console::lineText(line);
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    return text;
}

// Size and font are placeholders until refresh() sets them. Fields start untouchable; build()
// turns touch back on for the channel label, the one field with a listener of its own.
std::shared_ptr<display::TextField> makeField(double width, double height, std::uint32_t color) {
    auto field = std::make_shared<display::TextField>(width, height, "", "", 0, color);
    field->setHAlign(display::HAlign::Left);
    field->setVAlign(display::VAlign::Top);
    field->setWordWrap(false);
    field->setTouchable(false);
    return field;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

Console& Console::instance() {
    // Never destroyed: the log and the application may outlive any order of
    // static destruction.
    static Console* console = new Console();
    return *console;
}

void Console::resetForTests() { instance().reset(); }

std::string Console::defaultAccessSequence() {
    // The string is read up to the first zero byte, so the list must contain one.
    static constexpr char bytes[] = {QD_CONSOLE_ACCESS_BYTES};
    return std::string(bytes);
}

Console::Console() {
    _accessSequence = defaultAccessSequence();
    build();
}

// Creates the display objects without touching a stage; start() attaches the overlay. The command
// line is added last because refresh() inserts the rows just before it.
void Console::build() {
    _overlay = std::make_shared<display::Sprite>();
    _overlay->setName(OVERLAY_NAME);
    _window = std::make_shared<display::Sprite>();
    _window->setName("window");
    _window->setVisible(false);
    _backdrop = std::make_shared<display::Quad>(1, 1, BACKDROP_COLOR);
    _window->addChild(_backdrop);
    _channelLabel = makeField(1, 1, LABEL_COLOR);
    _channelLabel->setHAlign(display::HAlign::Right);
    _channelLabel->setTouchable(true);
    _channelLabel->setName("channel");
    _channelLabel->addEventListener(
        display::DisplayEvents::TOUCH, [this](Event& e) { onChannelTouch(e); }, _lifetime);
    _window->addChild(_channelLabel);
    _input = makeField(1, 1, INPUT_COLOR);
    _input->setName("commandLine");
    _window->addChild(_input);
    _window->addEventListener(
        display::DisplayEvents::TOUCH, [this](Event& e) { onWindowTouch(e); }, _lifetime);
    _overlay->addChild(_window);
}

// The order matters: stop() detaches the old overlay while it still exists, resetting _lifetime
// cuts the old window's listeners, and build() then makes new objects. A copy of overlay() or
// window() taken earlier still refers to the discarded ones, and commands must be registered
// again.
void Console::reset() {
    stop();
    _lifetime.reset();
    _rows.clear();
    if (_overlay) _overlay->dispose();
    _lines.clear();
    _maxLines = DEFAULT_MAX_LINES;
    _channels.clear();
    _channelFilter.clear();
    _scrollOffset = 0;
    _dragRemainder = 0;
    _commands.clear();
    _commandLine.clear();
    _history.clear();
    _historyPos = 0;
    _width = 0;
    _height = DEFAULT_HEIGHT;
    _backgroundAlpha = DEFAULT_BACKGROUND_ALPHA;
    _fontName.clear();
    _fontSize = DEFAULT_FONT_SIZE;
    _visible = false;
    _commandLineEnabled = true;
    _traceOutput = true;
    _dirty = true;
    _accessSequence = defaultAccessSequence();
    _clipboardText.clear();
    build();
}

// ---------------------------------------------------------------- start and stop

void Console::start(const std::shared_ptr<display::Stage>& stage) {
    // Without this a second start would add a second sink and take each line twice. It also means
    // that a start with a null stage leaves the console stopped.
    stop();
    if (!stage) {
        Log::error(CHANNEL, "start without a stage");
        return;
    }
    _stage = stage;
    stage->addChild(_overlay);
    stage->addEventListener(display::DisplayEvents::RESIZE, [this](Event&) { changed(); }, _running);
    _sinkId = Log::addSink([this](const LogLine& line) { take(line); });

    auto& app = app::Application::instance();
    app.addEventListener(
        app::Application::TEXT_INPUT, [this](Event& e) { typeText(e.data().get("text").asString()); }, _running);
    app.addEventListener(
        app::Application::KEY_DOWN, [this](Event& e) { pressKey(e.data().get("key").asString()); }, _running);
    // However many changes arrive between two frames, they cost one layout here. While the window
    // is hidden the dirty flag just stays set.
    app.addFrameHook(
        [this](double) {
            keepOnTop();
            if (_dirty && _visible) refresh();
        },
        _running);
    changed();
}

// Also works on a console that was never started: a sink id of 0 is skipped and the empty stage
// pointer does not lock. Lines, commands and settings are kept for the next start.
void Console::stop() {
    if (_sinkId) Log::removeSink(_sinkId);
    _sinkId = 0;
    _running.reset();  // the listeners on the application and the stage, the frame hook
    if (auto stage = _stage.lock()) stage->removeChild(_overlay);
    _stage.reset();
}

void Console::keepOnTop() {
    auto stage = _stage.lock();
    // The overlay may have been taken off the stage or moved elsewhere by other code; its index is
    // changed only while it is a direct child.
    if (!stage || _overlay->parent() != stage.get()) return;
    stage->setChildIndex(_overlay.get(), stage->numChildren() - 1);
}

// ---------------------------------------------------------------- looks

void Console::setBackgroundAlpha(double alpha) {
    _backgroundAlpha = std::clamp(alpha, 0.0, 1.0);
    changed();
}

void Console::setHeight(double height) {
    _height = std::max(0.0, height);
    changed();
}

void Console::setWidth(double width) {
    _width = width;
    changed();
}

// Gives 0 when no width is set and there is no stage, which is why refresh() holds the text boxes
// to a width of at least 1.
double Console::width() const {
    if (_width > 0) return _width;
    auto stage = _stage.lock();
    return stage ? stage->stageWidth() : 0;
}

void Console::setFontName(std::string name) {
    _fontName = std::move(name);
    changed();
}

void Console::setFontSize(double size) {
    // Keeps lineHeight() above zero, as rowCount() and onWindowTouch() divide by it.
    _fontSize = size > 0 ? size : DEFAULT_FONT_SIZE;
    changed();
}

void Console::setMaxLines(std::size_t count) {
    _maxLines = std::max<std::size_t>(1, count);
    while (_lines.size() > _maxLines) _lines.pop_front();
    // Moves nowhere, but clamps the scroll offset again now that there may be fewer lines.
    scrollBy(0);
    changed();
}

void Console::setCommandLineEnabled(bool enabled) {
    _commandLineEnabled = enabled;
    changed();
}

double Console::lineHeight() const { return _fontSize * LINE_SPACING; }

int Console::rowCount() const {
    // A header row for the channel, the rows, the command line.
    const double free = _height - 2 * PADDING - lineHeight() * (_commandLineEnabled ? 2 : 1);
    return std::max(1, static_cast<int>(std::floor(free / lineHeight())));
}

// ---------------------------------------------------------------- showing

void Console::show() {
    _visible = true;
    _window->setVisible(true);
    keepOnTop();
    // Laid out at once, so the window does not appear with stale contents and also works before
    // start().
    refresh();
}

void Console::hide() {
    _visible = false;
    _window->setVisible(false);
}

void Console::toggle() {
    if (_visible) hide();
    else show();
}

void Console::refresh() {
    _dirty = false;
    const double w = width(), h = _height, lh = lineHeight();
    _backdrop->setSize(w, h);
    _backdrop->setAlpha(_backgroundAlpha);

    _channelLabel->setFontName(_fontName);
    _channelLabel->setFontSize(_fontSize);
    _channelLabel->setBoxSize(std::max(1.0, w / 3), lh);
    _channelLabel->setPosition(w - PADDING - _channelLabel->boxWidth(), PADDING);
    _channelLabel->setText(std::string("channel: ") + (_channelFilter.empty() ? ALL_CHANNELS : _channelFilter) +
                           " [tab]");

    // Fields are reused between layouts; only the difference in number is removed or created. New
    // ones go in just before the command line, so it stays the last child.
    const int rows = rowCount();
    while (static_cast<int>(_rows.size()) > rows) {
        _window->removeChild(_rows.back(), true);
        _rows.pop_back();
    }
    while (static_cast<int>(_rows.size()) < rows) {
        _rows.push_back(makeField(1, 1, INPUT_COLOR));
        _window->addChildAt(_rows.back(), _window->getChildIndex(_input.get()));
    }
    const auto shown = visibleLines();
    for (int i = 0; i < rows; ++i) {
        auto& row = _rows[i];
        row->setFontName(_fontName);
        row->setFontSize(_fontSize);
        row->setBoxSize(std::max(1.0, w - 2 * PADDING), lh);
        // Row 0 sits one line down, below the channel label. With the defaults the tenth row ends
        // at 4 + 15.6 * 11 = 175.6 and the command line starts at 200 - 4 - 15.6 = 180.4.
        row->setPosition(PADDING, PADDING + lh * (i + 1));
        // With fewer lines than rows the spare rows are blanked, or they would keep text from an
        // earlier layout.
        const bool has = i < static_cast<int>(shown.size());
        row->setText(has ? rowText(*shown[i]) : "");
        row->setColor(has ? levelColor(shown[i]->level) : INPUT_COLOR);
    }

    _input->setVisible(_commandLineEnabled);
    _input->setFontName(_fontName);
    _input->setFontSize(_fontSize);
    _input->setBoxSize(std::max(1.0, w - 2 * PADDING), lh);
    _input->setPosition(PADDING, h - PADDING - lh);
    _input->setText("> " + _commandLine + "_");
}

// ---------------------------------------------------------------- touches

void Console::onWindowTouch(Event& event) {
    auto* touchEvent = dynamic_cast<display::TouchEvent*>(&event);
    if (!touchEvent) return;
    const display::Touch* touch = touchEvent->getTouch(_window.get(), TouchPhase::Moved);
    if (!touch) {
        if (touchEvent->getTouch(_window.get(), TouchPhase::Began)) _dragRemainder = 0;
        return;
    }
    // Dragging down brings older lines into view.
    _dragRemainder += touch->getMovement(_window.get()).y / lineHeight();
    // Only whole lines scroll and the fraction waits for the next move: 40 units at a line height
    // of 15.6 are 2.56 lines, so 2 are scrolled and 0.56 is kept. The cast cuts toward zero, so
    // dragging up works the same way with negative values. A new touch starts again from 0.
    const int whole = static_cast<int>(_dragRemainder);
    if (whole != 0) {
        _dragRemainder -= whole;
        scrollBy(whole);
    }
}

void Console::onChannelTouch(Event& event) {
    auto* touchEvent = dynamic_cast<display::TouchEvent*>(&event);
    // Acts when the touch ends, so one tap moves the filter one step.
    if (touchEvent && touchEvent->getTouch(_channelLabel.get(), TouchPhase::Ended)) cycleChannelFilter();
}

// ---------------------------------------------------------------- commands

void Console::registerCommand(const std::string& name, Handler handler) {
    // An empty std::function would throw when called, and an empty name is what a lone "/" parses
    // to.
    if (name.empty() || !handler) {
        Log::warn(CHANNEL, "a command needs a name and a handler");
        return;
    }
    _commands[name] = std::move(handler);
}

// The names come out sorted, as the map orders its keys.
std::vector<std::string> Console::commandNames() const {
    std::vector<std::string> names;
    for (const auto& [name, handler] : _commands) names.push_back(name);
    return names;
}

void Console::runCommandLine(const std::string& line) {
    std::size_t pos = 0;
    while (pos < line.size() && isBlank(line[pos])) ++pos;
    if (pos == line.size()) return;
    // The line is kept as typed, leading blanks included, and a repeat of the last one is not
    // stored twice. The recall position then points one past the newest entry, so the next "up"
    // gives this line.
    if (_history.empty() || _history.back() != line) _history.push_back(line);
    if (_history.size() > HISTORY_SIZE) _history.erase(_history.begin());
    _historyPos = _history.size();
    // Echoed before the handler runs, so whatever the handler logs follows its command.
    Log::info(CHANNEL, "> " + line);

    if (line[pos] == '/') ++pos;
    std::size_t end = pos;
    while (end < line.size() && !isBlank(line[end])) ++end;
    // For "  /give gold 5" the name is "give" and the handler gets " gold 5", with the blank after
    // the name still in front.
    const std::string name = line.substr(pos, end - pos);
    auto it = _commands.find(name);
    if (it == _commands.end()) {
        Log::warn(CHANNEL, "unknown command \"" + name + "\"");
        return;
    }
    // The handler may register or replace commands: call a copy.
    Handler handler = it->second;
    handler(line.substr(end));
}

// ---------------------------------------------------------------- the command line

void Console::typeText(const std::string& text) {
    // Compared before the visibility test, since it must also open a hidden console. The whole
    // text of one event has to match, and a match is never added to the command line.
    if (!_accessSequence.empty() && text == _accessSequence) {
        toggle();
        return;
    }
    if (!_visible || !_commandLineEnabled) return;
    // The cast matters where char is signed: bytes of 0x80 and above belong to UTF-8 characters
    // and must pass, while control characters and DEL are dropped.
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) _commandLine += c;
    changed();
}

void Console::pressKey(const std::string& key) {
    if (!_visible) return;
    using app::KeyNames;
    if (key == KeyNames::PAGE_UP) scrollBy(rowCount());
    else if (key == KeyNames::PAGE_DOWN) scrollBy(-rowCount());
    else if (key == KeyNames::TAB) cycleChannelFilter();
    // Paging and the channel filter come before this test, so they still work with the command
    // line switched off.
    if (!_commandLineEnabled) return;
    if (key == KeyNames::ENTER) {
        // Copied and cleared before running, so the handler finds an empty command line and
        // anything it types there survives.
        const std::string line = _commandLine;
        _commandLine.clear();
        changed();
        runCommandLine(line);
    } else if (key == KeyNames::BACKSPACE) {
        // One whole UTF-8 character.
        while (!_commandLine.empty() && (static_cast<unsigned char>(_commandLine.back()) & 0xC0) == 0x80)
            _commandLine.pop_back();
        if (!_commandLine.empty()) _commandLine.pop_back();
        changed();
    } else if (key == KeyNames::UP) {
        // Stops at the oldest entry. "Down" may step one past the newest, which shows an empty
        // line. Either key replaces text typed but not entered.
        if (_historyPos > 0) _commandLine = _history[--_historyPos];
        changed();
    } else if (key == KeyNames::DOWN) {
        if (_historyPos < _history.size()) ++_historyPos;
        _commandLine = _historyPos < _history.size() ? _history[_historyPos] : "";
        changed();
    }
}

// ---------------------------------------------------------------- the log

void Console::take(const LogLine& line) {
    if (_traceOutput && line.level < Log::stderrLevel())
        std::fprintf(stderr, "[%s] %s: %s\n", line.channel.c_str(), levelName(line.level), line.text.c_str());
    // The line must be stored and the log trimmed before scrollBy() below, which clamps against
    // the current count of lines.
    _lines.push_back(line);
    if (_lines.size() > _maxLines) _lines.pop_front();
    addChannel(line.channel);
    // A window scrolled back keeps showing the same lines.
    if (_scrollOffset > 0 && passesFilter(line)) scrollBy(1);
    changed();
}

void Console::addChannel(const std::string& channel) {
    // An empty name stands for "no filter", so it must never enter the list that
    // cycleChannelFilter() walks.
    if (channel.empty() || std::find(_channels.begin(), _channels.end(), channel) != _channels.end()) return;
    _channels.push_back(channel);
    changed();
}

void Console::setChannelFilter(const std::string& channel) {
    _channelFilter = channel;
    // The offset counted lines of the old filter and means nothing under the new one.
    _scrollOffset = 0;
    addChannel(channel);
    changed();
}

// With channels A and B the filter goes from empty to A, to B and back to empty. The names passed
// on are references into _channels; that holds because addChannel() finds them there and does not
// grow the list.
void Console::cycleChannelFilter() {
    if (_channels.empty()) return setChannelFilter("");
    auto it = std::find(_channels.begin(), _channels.end(), _channelFilter);
    if (_channelFilter.empty()) setChannelFilter(_channels.front());
    else if (it == _channels.end() || it + 1 == _channels.end()) setChannelFilter("");
    else setChannelFilter(*(it + 1));
}

bool Console::passesFilter(const LogLine& line) const {
    return _channelFilter.empty() || line.channel == _channelFilter;
}

int Console::filteredCount() const {
    if (_channelFilter.empty()) return static_cast<int>(_lines.size());
    return static_cast<int>(std::count_if(_lines.begin(), _lines.end(),
                                          [this](const LogLine& l) { return passesFilter(l); }));
}

void Console::scrollBy(int lines) {
    // The offset stops where the oldest line reaches the top row: 25 matching lines and 10 rows
    // allow 0 to 15. When all lines fit, only 0 is left.
    const int most = std::max(0, filteredCount() - rowCount());
    _scrollOffset = std::clamp(_scrollOffset + lines, 0, most);
    changed();
}

// Walks from the newest line back, passes over as many matching lines as the scroll offset says,
// collects up to a window full and turns them round. The pointers lead into _lines, so use them
// before lines are added or dropped.
std::vector<const LogLine*> Console::visibleLines() const {
    std::vector<const LogLine*> shown;
    const int rows = rowCount();
    int skip = _scrollOffset;
    for (auto it = _lines.rbegin(); it != _lines.rend() && static_cast<int>(shown.size()) < rows; ++it) {
        if (!passesFilter(*it)) continue;
        if (skip > 0) {
            --skip;
            continue;
        }
        shown.push_back(&*it);
    }
    std::reverse(shown.begin(), shown.end());
    return shown;
}

std::string Console::lineText(const LogLine& line) { return "[" + line.channel + "] " + line.text; }

std::string Console::logText() const {
    std::string text;
    for (const auto& line : _lines) text += lineText(line) + "\n";
    return text;
}

void Console::copyToClipboard() {
    // Stored before SDL is asked, so clipboardText() is right even when there is no video system
    // or the copy fails. The warning below is logged after the text was taken and is not part of
    // it.
    _clipboardText = logText();
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (SDL_SetClipboardText(_clipboardText.c_str()) != 0)
        Log::warn(CHANNEL, std::string("the clipboard took no text: ") + SDL_GetError());
}

}  // namespace platform::console

#endif  // QD_RELEASE_BUILD
