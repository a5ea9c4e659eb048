#include "platform/app/Host.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/store/Store.h"

#include "platform/display/RenderSupport.h"
#include "platform/display/Stage.h"
#include "platform/display/Touch.h"

namespace platform::app {

namespace {

const char* const CHANNEL = "APP";
constexpr double EPSILON = 1e-9;
using display::TouchPhase;

// The name "keyDown" reports for a key, or nullptr for keys that only type text.
const char* keyName(SDL_Keycode key) {
    switch (key) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyNames::ENTER;
        case SDLK_BACKSPACE: return KeyNames::BACKSPACE;
        case SDLK_UP: return KeyNames::UP;
        case SDLK_DOWN: return KeyNames::DOWN;
        case SDLK_PAGEUP: return KeyNames::PAGE_UP;
        case SDLK_PAGEDOWN: return KeyNames::PAGE_DOWN;
        case SDLK_TAB: return KeyNames::TAB;
        default: return nullptr;
    }
}

}  // namespace

std::string defaultAppDirectory(const std::string& programPath) {
    if (const char* env = std::getenv("QD_APP_DIR"); env && *env) return env;
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) exe = fs::absolute(programPath, ec);
    return (exe.parent_path() / "app").string();
}

void applyOptions(const Options& options, const std::string& programPath) {
    Application& app = Application::instance();
    DeviceInfo device = detectDevice();
    if (!options.deviceMaker.empty()) device.maker = options.deviceMaker;
    if (!options.osName.empty()) device.osName = options.osName;
    if (!options.language.empty()) device.language = languageFromLocale(options.language.c_str());
    app.setDevice(device);

    if (options.deviceTimeMs) Time::setDeviceNowMs(*options.deviceTimeMs);
    Time::setTimezoneOffsetMinutes(options.timezoneOffsetMinutes ? *options.timezoneOffsetMinutes
                                                                 : localTimezoneOffsetMinutes(Time::deviceNowMs()));
    // Headless runs repeat exactly: without --seed they keep the fixed
    // default seed. A window without --seed gets a new game each start; the
    // seed is logged so that a run can be repeated.
    if (options.seed) Random::instance().seed(*options.seed);
    else if (!options.headless) Random::instance().seed(static_cast<std::uint64_t>(Time::deviceNowMs()));
    Log::info(CHANNEL, "random seed " + std::to_string(Random::instance().seedValue()));

    store::Stores::instance().setDataDirectory(options.dataDir.empty() ? store::Stores::defaultDataDirectory()
                                                                       : options.dataDir);
    app.setAppDirectory(options.appDir.empty() ? defaultAppDirectory(programPath) : options.appDir);
}

Host::Host(Options options) : _options(std::move(options)), _app(Application::instance()) {}

Host::~Host() {
    _drawer.reset();  // before the SDL renderer: textures forget their copies on it
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_canvas) SDL_FreeSurface(_canvas);
    if (_window) {
        _app.setNormalDisplayHandler(nullptr);
        SDL_DestroyWindow(_window);
    }
    if (_sdlStarted) {
        IMG_Quit();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

bool Host::init(std::string& error) {
    if (!_options.scriptFile.empty() && _script.commands.empty()) {
        std::ifstream in(_options.scriptFile, std::ios::binary);
        if (!in) {
            error = "cannot read the script " + _options.scriptFile;
            return false;
        }
        std::stringstream text;
        text << in.rdbuf();
        InputScript script = parseInputScript(text.str());
        if (!script.ok()) {
            error = "bad script " + _options.scriptFile + ":";
            for (const auto& e : script.errors) error += "\n  " + e;
            return false;
        }
        _script = std::move(script);
    }

    if (_options.headless) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("SDL video could not start: ") + SDL_GetError();
        _windowFailed = !_options.headless;
        return false;
    }
    _sdlStarted = true;
    IMG_Init(IMG_INIT_PNG);
    if (!_options.headless) {
        // Without a display SDL falls back to drivers that show nothing; a
        // window is only real on another one, or when asked for by name.
        const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        const char* asked = std::getenv("SDL_VIDEODRIVER");
        if ((driver == "offscreen" || driver == "dummy") && !(asked && *asked)) {
            error = "no display to open a window on (SDL video driver \"" + driver + "\")";
            _windowFailed = true;
            return false;
        }
    }

    if (_options.headless) {
        _canvas = SDL_CreateRGBSurfaceWithFormat(0, _options.width, _options.height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (_canvas) _renderer = SDL_CreateSoftwareRenderer(_canvas);
    } else {
        _window = SDL_CreateWindow("quarryDeal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, _options.width,
                                   _options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!_window) {
            error = std::string("no window: ") + SDL_GetError();
            _windowFailed = true;
            return false;
        }
        _app.setNormalDisplayHandler([window = _window] {
            if (SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP))
                SDL_SetWindowFullscreen(window, 0);
        });
        _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED);
        if (!_renderer) _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
        SDL_StartTextInput();  // typed text arrives as "textInput"
    }
    if (!_renderer) {
        error = std::string("no renderer: ") + SDL_GetError();
        return false;
    }
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    _drawer = std::make_unique<display::Renderer>(_renderer);
    if (_app.keepsAwake()) SDL_DisableScreenSaver();
    _startCounter = SDL_GetPerformanceCounter();
    updateViewport();
    return true;
}

void Host::setScript(InputScript script) {
    _script = std::move(script);
    _scriptPos = 0;
}

double Host::now() const {
    if (_options.headless) return static_cast<double>(_steps) / HEADLESS_STEPS_PER_SECOND;
    return static_cast<double>(SDL_GetPerformanceCounter() - _startCounter) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

double Host::elapsedSeconds() const { return _lastNow; }

void Host::updateViewport() {
    int w = _options.width, h = _options.height;
    if (_window) SDL_GetRendererOutputSize(_renderer, &w, &h);
    _app.setViewportSize(w, h);
}

int Host::run() {
    if (!_renderer) {
        Log::error(CHANNEL, "run() without a successful init()");
        return 1;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    Log::info(CHANNEL, std::string(_options.headless ? "headless" : "window") + " run, stage " +
                           std::to_string(_app.stageSize().width) + "x" + std::to_string(_app.stageSize().height) +
                           ", video driver " + (driver ? driver : "none"));
    while (turn()) {
    }
    if (!_options.screenshot.empty() && !saveScreenshot(_options.screenshot)) _exitCode = 1;
    return _exitCode;
}

bool Host::turn() {
    const double t = now();
    Time::advance((t - _lastNow) * 1000.0);
    _lastNow = t;

    if (!_options.headless) pollSdlEvents();
    playScript();
    _app.runTasks();

    const double fps = _app.frameRate();
    if (_app.startGeneration() != _startGeneration) {
        _startGeneration = _app.startGeneration();
        _frames.restart(t);
    }
    if (_frames.due(t, fps)) {
        double dt = _frames.take(t, fps);
        // Headless, nobody sees a frame: pictures are drawn for screenshots only.
        if (_app.runFrame(dt) && !_options.headless) drawFrame(nullptr);
    }

    const bool scriptDone = _scriptPos >= _script.commands.size() && !_tapUpPending && t + EPSILON >= _waitUntil;
    const bool timed = _options.headless || _options.runSeconds > 0;
    if (_quit || _app.exitRequested()) return false;
    if (timed && scriptDone && t + EPSILON >= _options.runSeconds && _app.frameCount() > 0) return false;

    if (_options.headless) {
        ++_steps;
    } else if (!_app.hasPendingTasks()) {
        double wait = _frames.secondsToNext(now(), _app.frameRate());
        if (_scriptPos < _script.commands.size()) wait = std::min(wait, std::max(0.0, _waitUntil - now()));
        if (wait > 0.0005) SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(wait * 1000.0)));
    }
    return true;
}

void Host::pollSdlEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: _quit = true; break;
            case SDL_APP_DIDENTERBACKGROUND: _app.deactivate(); break;
            case SDL_APP_DIDENTERFOREGROUND: _app.activate(); break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_MINIMIZED: _app.deactivate(); break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED: _app.activate(); break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED: updateViewport(); break;
                    default: break;
                }
                break;
            case SDL_KEYDOWN:
                if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
                    _app.pressBackKey();
                if (const char* name = keyName(e.key.keysym.sym)) _app.pressKey(name);
                break;
            case SDL_TEXTINPUT: _app.inputText(e.text.text); break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_MOUSEMOTION: {
                int ww = 1, wh = 1;
                SDL_GetWindowSize(_window, &ww, &wh);
                const double sx = static_cast<double>(_app.stageSize().width) / std::max(1, ww);
                const double sy = static_cast<double>(_app.stageSize().height) / std::max(1, wh);
                if (e.type == SDL_MOUSEMOTION) {
                    deliverTouch(_mouseDown ? TouchPhase::Moved : TouchPhase::Hover, e.motion.x * sx, e.motion.y * sy);
                } else if (e.button.button == SDL_BUTTON_LEFT) {
                    deliverTouch(e.type == SDL_MOUSEBUTTONDOWN ? TouchPhase::Began : TouchPhase::Ended, e.button.x * sx,
                                 e.button.y * sy);
                }
                break;
            }
            default: break;
        }
    }
}

void Host::playScript() {
    using Kind = ScriptCommand::Kind;
    if (_tapUpPending) {
        _tapUpPending = false;
        deliverTouch(TouchPhase::Ended, _tapX, _tapY);
        return;
    }
    const double t = _lastNow;
    while (_scriptPos < _script.commands.size() && t + EPSILON >= _waitUntil) {
        const ScriptCommand& c = _script.commands[_scriptPos++];
        switch (c.kind) {
            case Kind::Wait:
                _waitUntil = t + c.seconds;
                continue;  // a wait of 0 goes straight on
            case Kind::Tap:
                deliverTouch(TouchPhase::Began, c.x, c.y);
                _tapUpPending = true;
                _tapX = c.x;
                _tapY = c.y;
                break;
            case Kind::Down: deliverTouch(TouchPhase::Began, c.x, c.y); break;
            case Kind::Move: deliverTouch(_mouseDown ? TouchPhase::Moved : TouchPhase::Hover, c.x, c.y); break;
            case Kind::Up: deliverTouch(TouchPhase::Ended, c.x, c.y); break;
            case Kind::BackKey: _app.pressBackKey(); break;
            case Kind::Key: _app.pressKey(c.text); break;
            case Kind::Type: _app.inputText(c.text); break;
            case Kind::Deactivate: _app.deactivate(); break;
            case Kind::Activate: _app.activate(); break;
            case Kind::Screenshot:
                if (!saveScreenshot(c.file)) _exitCode = 1;
                break;
        }
        return;  // one input command per turn, so that frames pass between them
    }
}

void Host::deliverTouch(TouchPhase phase, double x, double y) {
    if (phase == TouchPhase::Began) _mouseDown = true;
    if (phase == TouchPhase::Ended) _mouseDown = false;
    _app.stage()->processTouch(0, phase, x, y);
}

void Host::drawFrame(SDL_Surface* capture) {
    // One scale for both axes: the stage's width is cut to whole units, so
    // its last fraction of a unit stays blank at the right edge.
    _drawer->setPixelScale(_app.renderScaleY());
    _drawer->renderStage(*_app.stage());
    if (capture) SDL_RenderReadPixels(_renderer, nullptr, capture->format->format, capture->pixels, capture->pitch);
    SDL_RenderPresent(_renderer);
}

bool Host::saveScreenshot(const std::string& file) {
    if (!_renderer) return false;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) {
        Log::error(CHANNEL, std::string("screenshot failed: ") + SDL_GetError());
        return false;
    }
    drawFrame(shot);
    std::error_code ec;
    auto parent = std::filesystem::path(file).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    bool ok = IMG_SavePNG(shot, file.c_str()) == 0;
    SDL_FreeSurface(shot);
    if (ok) Log::info(CHANNEL, "screenshot written to " + file);
    else Log::error(CHANNEL, "screenshot " + file + " not written: " + IMG_GetError());
    return ok;
}

}  // namespace platform::app
