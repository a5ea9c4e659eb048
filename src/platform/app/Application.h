// The application object: what a phone's application runtime gives a game.
// One per process, reached through instance(). It raises
//   "activate", "deactivate"  the application comes back / goes to the background
//   "backKey"                 the back key (Escape, or the Android back key)
//   "resize"                  the viewport changed; data {width, height} of the
//                             stage and {viewportWidth, viewportHeight} in pixels
//   "keyDown"                 a key of KeyNames was pressed (or repeats); data {key}
//   "textInput"               text was typed; data {text}, UTF-8
// and holds the stage, the root animation clock, the frame rate, the render
// flag, the task queue and the frame hooks of the main loop. The main loop
// itself (window or headless) is Host; tests drive an Application directly
// through runTasks(), runFrame() and the lifecycle calls.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/Juggler.h"
#include "platform/app/DeviceInfo.h"
#include "platform/app/StageSize.h"
#include "platform/app/TaskQueue.h"
#include "platform/core/Lifetime.h"
#include "platform/events/EventDispatcher.h"

namespace platform::display {
class Stage;
}

namespace platform::app {

// The keys that "keyDown" reports, by name; other keys arrive only as text.
struct KeyNames {
    static constexpr const char* ENTER = "enter";
    static constexpr const char* BACKSPACE = "backspace";
    static constexpr const char* UP = "up";
    static constexpr const char* DOWN = "down";
    static constexpr const char* PAGE_UP = "pageUp";
    static constexpr const char* PAGE_DOWN = "pageDown";
    static constexpr const char* TAB = "tab";
};

class Application : public EventDispatcher {
public:
    static constexpr const char* ACTIVATE = "activate";
    static constexpr const char* DEACTIVATE = "deactivate";
    static constexpr const char* BACK_KEY = "backKey";
    static constexpr const char* RESIZE = "resize";
    static constexpr const char* KEY_DOWN = "keyDown";
    static constexpr const char* TEXT_INPUT = "textInput";
    static constexpr double DEFAULT_FRAME_RATE = 60.0;

    static Application& instance();
    // A fresh application: new stage and root clock, 60 frames per second,
    // started, active, an empty task queue.
    static void resetForTests();

    // ------------------------------------------------------------ stage
    const std::shared_ptr<display::Stage>& stage() const { return _stage; }
    // Sets the viewport in device pixels; the stage becomes
    // stageSizeFor(width, height) and raises its own "resize", then the
    // application raises "resize". Nothing happens when nothing changed.
    void setViewportSize(int pixelWidth, int pixelHeight);
    int viewportWidth() const { return _viewportWidth; }
    int viewportHeight() const { return _viewportHeight; }
    StageSize stageSize() const { return _stageSize; }
    // Device pixels per stage unit.
    double renderScaleX() const;
    double renderScaleY() const;

    // ------------------------------------------------------------ clocks and main loop
    // The root clock, advanced by the frame's time while the application is started.
    const std::shared_ptr<anim::Juggler>& juggler() const { return _juggler; }
    // Runs `fn` in a later turn of the main loop, unless `owner` is reset or gone first.
    void callLater(std::function<void()> fn, const Lifetime& owner);
    // Called every frame with the frame's time, started or not.
    int addFrameHook(FrameHooks::Hook hook, const Lifetime& owner);
    void removeFrameHook(int id);

    // Frames per second; at least 0.01.
    void setFrameRate(double fps);
    double frameRate() const { return _frameRate; }
    // Stopped, the root clock stands still; with suspendRendering nothing is
    // drawn either. start() goes on from where the clocks stood.
    void start();
    void stop(bool suspendRendering = false);
    bool isStarted() const { return _started; }
    bool isRenderingSuspended() const { return _renderingSuspended; }

    // One turn of the main loop, as Host runs it: the tasks posted before
    // this call; then, when a frame is due, runFrame().
    std::size_t runTasks() { return _tasks.runPending(); }
    bool hasPendingTasks() const { return !_tasks.empty(); }
    // The frame hooks, then (while started) the root clock. Returns whether
    // the frame is to be drawn.
    bool runFrame(double seconds);
    // Counts frames run (for tests and the frame clock).
    long long frameCount() const { return _frameCount; }
    // Bumped by start(): the main loop restarts its frame timing from then,
    // so the time spent stopped never reaches the clocks.
    int startGeneration() const { return _startGeneration; }

    // ------------------------------------------------------------ lifecycle
    bool isActive() const { return _active; }
    // Raise "deactivate" / "activate" on a change of state; repeats are ignored.
    void deactivate();
    void activate();
    // Raises "backKey". On the desktop there is no default action to prevent.
    void pressBackKey();
    // Raise "keyDown" {key} (a name of KeyNames) and "textInput" {text}.
    void pressKey(const std::string& key);
    void inputText(const std::string& text);

    // Keeps the screen from dimming while the application runs.
    void keepAwake();
    bool keepsAwake() const { return _keepAwake; }
    // Full-screen display of the stage. A desktop window stays as the player
    // sized it; the request is only counted.
    void requestFullScreen() { ++_fullScreenRequests; }
    int fullScreenRequests() const { return _fullScreenRequests; }
    // The normal (not full-screen) display state, asked for before anything
    // leaves the game's screen (a share dialog): the host puts a full-screen
    // window back into a normal one. Counted too.
    void requestNormalDisplay();
    int normalDisplayRequests() const { return _normalDisplayRequests; }
    void setNormalDisplayHandler(std::function<void()> handler) { _normalDisplayHandler = std::move(handler); }
    // Ends the program: the main loop stops after this turn and the program
    // closes down as when its window is closed.
    void exit() { _exitRequested = true; }
    bool exitRequested() const { return _exitRequested; }
    // Opening addresses is left to the device; the desktop only logs them.
    void openUrl(const std::string& url);
    const std::vector<std::string>& openedUrls() const { return _openedUrls; }

    // ------------------------------------------------------------ device and files
    const DeviceInfo& device() const { return _device; }
    void setDevice(DeviceInfo d) { _device = std::move(d); }
    // The application folder; appPath("./assets/x.json") resolves a path in it.
    const std::string& appDirectory() const { return _appDir; }
    void setAppDirectory(std::string dir) { _appDir = std::move(dir); }
    std::string appPath(const std::string& relative) const;

private:
    Application();
    void reset();

    std::shared_ptr<display::Stage> _stage;
    std::shared_ptr<anim::Juggler> _juggler;
    TaskQueue _tasks;
    FrameHooks _hooks;
    int _viewportWidth = 0, _viewportHeight = 0;
    StageSize _stageSize;
    double _frameRate = DEFAULT_FRAME_RATE;
    bool _started = true;
    bool _renderingSuspended = false;
    bool _active = true;
    bool _keepAwake = false;
    int _fullScreenRequests = 0;
    int _normalDisplayRequests = 0;
    std::function<void()> _normalDisplayHandler;
    bool _exitRequested = false;
    long long _frameCount = 0;
    int _startGeneration = 0;
    std::vector<std::string> _openedUrls;
    DeviceInfo _device;
    std::string _appDir = ".";
};

}  // namespace platform::app
