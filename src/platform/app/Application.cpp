/*
 * Holds the process-wide state that the main loop drives, and turns what happens on the platform
 * into events. The one instance is built on first use; reset() gives it its starting state and
 * serves tests again later. In each frame runFrame() calls the hooks, then moves the root clock on
 * if started, and its result tells the caller whether to draw. A new viewport size goes from
 * setViewportSize() to the stage and then out as an event, and the render scales follow from the
 * two sizes kept on the way.
 */
#include "platform/app/Application.h"

#include <SDL.h>

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/display/Stage.h"

namespace platform::app {

namespace {
const char* const CHANNEL = "APP";
}

Application::Application() { reset(); }

Application& Application::instance() {
    static Application app;
    return app;
}

void Application::resetForTests() { instance().reset(); }

void Application::reset() {
    // The instance stays the same object through a reset, so its listeners have to be dropped
    // explicitly.
    removeEventListeners();
    // The stage takes its real size with the first viewport.
    _stage = std::make_shared<display::Stage>(STAGE_HEIGHT, STAGE_HEIGHT);
    _juggler = std::make_shared<anim::Juggler>("root");
    _tasks.clear();
    _hooks.clear();
    // Zero lets the next setViewportSize() pass its comparison even with the size used before, so
    // the new stage gets its size.
    _viewportWidth = _viewportHeight = 0;
    _stageSize = {};
    _frameRate = DEFAULT_FRAME_RATE;
    _started = true;
    _renderingSuspended = false;
    _active = true;
    _keepAwake = false;
    _fullScreenRequests = 0;
    _normalDisplayRequests = 0;
    _normalDisplayHandler = nullptr;
    _exitRequested = false;
    _frameCount = 0;
    _startGeneration = 0;
    _openedUrls.clear();
    _device = DeviceInfo();
    _appDir = ".";
}

void Application::setViewportSize(int pixelWidth, int pixelHeight) {
    if (pixelWidth == _viewportWidth && pixelHeight == _viewportHeight) return;
    _viewportWidth = pixelWidth;
    _viewportHeight = pixelHeight;
    StageSize s = stageSizeFor(pixelWidth, pixelHeight);
    // Stored before anyone is told, so a listener that asks for stageSize() or the render scales
    // gets the new values.
    _stageSize = s;
    _stage->setStageSize(s.width, s.height);
    dispatchEventWith(RESIZE, false,
                      Value::object({{"width", s.width},
                                     {"height", s.height},
                                     {"viewportWidth", pixelWidth},
                                     {"viewportHeight", pixelHeight}}));
}

double Application::renderScaleX() const {
    return _stageSize.width > 0 ? static_cast<double>(_viewportWidth) / _stageSize.width : 1.0;
}

double Application::renderScaleY() const {
    return _stageSize.height > 0 ? static_cast<double>(_viewportHeight) / _stageSize.height : 1.0;
}

void Application::callLater(std::function<void()> fn, const Lifetime& owner) { _tasks.post(std::move(fn), owner); }

int Application::addFrameHook(FrameHooks::Hook hook, const Lifetime& owner) {
    return _hooks.add(std::move(hook), owner);
}

void Application::removeFrameHook(int id) { _hooks.remove(id); }

void Application::setFrameRate(double fps) { _frameRate = std::max(0.01, fps); }

void Application::start() {
    // Counts real resumptions: a start() while already running leaves the number alone, so the
    // main loop does not restart its frame timing.
    if (!_started || _renderingSuspended) ++_startGeneration;
    _started = true;
    _renderingSuspended = false;
}

void Application::stop(bool suspendRendering) {
    _started = false;
    _renderingSuspended = suspendRendering;
}

bool Application::runFrame(double seconds) {
    ++_frameCount;
    _hooks.run(seconds);
    // Tested after the hooks have run, so a hook that calls stop() holds the clock still in this
    // very frame.
    if (_started) _juggler->advanceTime(seconds);
    return !_renderingSuspended;
}

void Application::deactivate() {
    if (!_active) return;
    _active = false;
    Log::info(CHANNEL, "deactivated");
    dispatchEventWith(DEACTIVATE);
}

void Application::activate() {
    if (_active) return;
    _active = true;
    Log::info(CHANNEL, "activated");
    dispatchEventWith(ACTIVATE);
}

void Application::pressBackKey() { dispatchEventWith(BACK_KEY); }

void Application::pressKey(const std::string& key) {
    dispatchEventWith(KEY_DOWN, false, Value::object({{"key", key}}));
}

void Application::inputText(const std::string& text) {
    if (!text.empty()) dispatchEventWith(TEXT_INPUT, false, Value::object({{"text", text}}));
}

void Application::keepAwake() {
    _keepAwake = true;
    // Before SDL video is up only the flag is kept; Host::init() acts on it later.
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_DisableScreenSaver();
}

void Application::requestNormalDisplay() {
    ++_normalDisplayRequests;
    if (_normalDisplayHandler) _normalDisplayHandler();
}

void Application::openUrl(const std::string& url) {
    _openedUrls.push_back(url);
    // The query may carry tokens: only the address itself goes to the log.
    Log::info(CHANNEL, "open URL (not on the desktop): " + url.substr(0, url.find_first_of("?#")));
}

std::string Application::appPath(const std::string& relative) const {
    if (!relative.empty() && relative[0] == '/') return relative;
    // With the folder "app", "././a.json" becomes "app/a.json".
    std::string rest = relative;
    while (rest.rfind("./", 0) == 0) rest.erase(0, 2);
    return _appDir + "/" + rest;
}

}  // namespace platform::app
