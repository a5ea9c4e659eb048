/*
 * Runs the program's main loop around the Application. applyOptions() settles device, clock, seed
 * and folders, init() opens a window or a headless canvas with its renderer, and run() repeats
 * turn() until something ends it. A turn moves time on, takes SDL events and script commands, runs
 * the posted tasks and, when a frame is due, advances and draws it. Drawing first records the
 * stage, then paints if the picture needs it. Headless time is counted in turns rather than read
 * from a clock, so it does not depend on the machine's speed.
 */
#include "platform/app/Host.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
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
// Tolerance for comparing times, so that a moment missed by a rounding error still counts as
// reached.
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

// Whether an OpenGL renderer runs on a software rasteriser (no GPU).
bool rasterisesOnTheCpu(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    // The comparison is with the start of the name, so "opengles2" is accepted as well as
    // "opengl".
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::string(info.name).rfind("opengl", 0) != 0)
        return false;
    // glGetString answers only for a context that is current on this thread.
    if (!SDL_GL_GetCurrentContext()) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    // Looked up through SDL at run time, so neither a GL header nor a link to the GL library is
    // needed here.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int GL_RENDERER_NAME = 0x1F01;
    const unsigned char* name = getString ? getString(GL_RENDERER_NAME) : nullptr;
    if (!name) return false;
    const std::string text(reinterpret_cast<const char*>(name));
    for (const char* cpu : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
        if (text.find(cpu) != std::string::npos) return true;
    return false;
}

}  // namespace

// A non-empty environment variable wins. Otherwise the folder is "app" beside the executable:
// /opt/game/run gives /opt/game/app. The link in /proc is preferred to programPath because it
// names the real file even when the program was started by a bare name or through a symbolic link.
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
    // Detection fills every field first, then each option that is not empty replaces its own
    // field. The language option goes through the same parser as LANG, so "de_DE" is accepted and
    // a malformed name becomes "en".
    DeviceInfo device = detectDevice();
    if (!options.deviceMaker.empty()) device.maker = options.deviceMaker;
    if (!options.osName.empty()) device.osName = options.osName;
    if (!options.language.empty()) device.language = languageFromLocale(options.language.c_str());
    app.setDevice(device);

    // Comes before the time zone and the seed, because both may be worked out from
    // Time::deviceNowMs().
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

// Each step checks its own handle, so a host whose init() stopped halfway is taken down correctly
// too.
Host::~Host() {
    _drawer.reset();  // before the SDL renderer: textures forget their copies on it
    // The renderer goes before the canvas or window it draws on.
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_canvas) SDL_FreeSurface(_canvas);
    if (_window) {
        // The handler holds the raw window pointer and the Application outlives this host, so it
        // is cleared before the window is destroyed.
        _app.setNormalDisplayHandler(nullptr);
        SDL_DestroyWindow(_window);
    }
    if (_sdlStarted) {
        IMG_Quit();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

bool Host::init(std::string& error) {
    _initCounter = SDL_GetPerformanceCounter();
    // Commands already given through setScript() take precedence; the file is then not even
    // opened.
    if (!_options.scriptFile.empty() && _script.commands.empty()) {
        // A folder opens as a stream and reads as nothing: it is no script.
        std::error_code ec;
        if (std::filesystem::is_directory(_options.scriptFile, ec)) {
            error = "the script " + _options.scriptFile + " is a folder, not a file";
            return false;
        }
        std::ifstream in(_options.scriptFile, std::ios::binary);
        std::stringstream text;
        if (in) text << in.rdbuf();
        // An empty file is not an error at this point: copying nothing sets the fail bit of the
        // output stream, not that of the file.
        if (!in || in.bad()) {
            error = "cannot read the script " + _options.scriptFile;
            return false;
        }
        InputScript script = parseInputScript(text.str());
        if (!script.ok()) {
            // The first lines in error are enough to find the fault.
            constexpr std::size_t SHOWN = 20;
            error = "bad script " + _options.scriptFile + ":";
            for (std::size_t i = 0; i < script.errors.size() && i < SHOWN; ++i) error += "\n  " + script.errors[i];
            if (script.errors.size() > SHOWN)
                error += "\n  ... and " + std::to_string(script.errors.size() - SHOWN) + " more bad lines";
            return false;
        }
        _script = std::move(script);
    }

    // The override priority makes this win over an SDL_VIDEODRIVER set in the environment, so a
    // headless run opens no window on any machine.
    if (_options.headless) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("SDL video could not start: ") + SDL_GetError();
        // Set only when a window was wanted; a headless failure is reported through the error text
        // alone.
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
        // If the canvas could not be made, the renderer stays null and the common check further
        // down reports it.
        if (_canvas) _renderer = SDL_CreateSoftwareRenderer(_canvas);
    } else {
        _window = SDL_CreateWindow("quarryDeal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, _options.width,
                                   _options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!_window) {
            error = std::string("no window: ") + SDL_GetError();
            _windowFailed = true;
            return false;
        }
        // The pointer is copied into the handler, which does nothing when the window is already a
        // normal one.
        _app.setNormalDisplayHandler([window = _window] {
            if (SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP))
                SDL_SetWindowFullscreen(window, 0);
        });
        _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED);
        if (_renderer && rasterisesOnTheCpu(_renderer)) {
            // Without a GPU, SDL's own software renderer draws the same for
            // less, keeps the window's pixels between frames (so only what
            // changed is drawn again) and needs no copy of every texture.
            SDL_DestroyRenderer(_renderer);
            _renderer = nullptr;
        }
        // Reached in two cases: no accelerated renderer could be made, or the one made was just
        // given up because it ran on the CPU.
        if (!_renderer) {
            // The window's own pixels, not a texture of them shown through
            // the (CPU-rasterised) GPU renderer on every present.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
        }
        SDL_StartTextInput();  // typed text arrives as "textInput"
    }
    if (!_renderer) {
        error = std::string("no renderer: ") + SDL_GetError();
        return false;
    }
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    if (SDL_RendererInfo info; SDL_GetRendererInfo(_renderer, &info) == 0 && info.name)
        Log::info(CHANNEL, std::string("renderer ") + info.name);
    _drawer = std::make_unique<display::Renderer>(_renderer);
    if (_app.keepsAwake()) SDL_DisableScreenSaver();
    // Window time counts from here, so the time spent in init() is not game time. The counter
    // taken at the top of init() does include it and is used for the first-paint message.
    _startCounter = SDL_GetPerformanceCounter();
    // Gives the stage its real size before the first turn, so that scenes built between init() and
    // run() can lay themselves out.
    updateViewport();
    return true;
}

void Host::setScript(InputScript script) {
    _script = std::move(script);
    _scriptPos = 0;
}

double Host::now() const {
    // Time is worked out anew from the whole number of turns, so rounding errors do not add up. At
    // 60 steps per second, turn 90 would be at exactly 1.5 s, however long the turns really took.
    if (_options.headless) return static_cast<double>(_steps) / HEADLESS_STEPS_PER_SECOND;
    return static_cast<double>(SDL_GetPerformanceCounter() - _startCounter) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

double Host::elapsedSeconds() const { return _lastNow; }

void Host::updateViewport() {
    int w = _options.width, h = _options.height;
    // Asks for pixels, not window units: on a high-density display a window 800 wide may have an
    // output 1600 wide.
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
    _stats.startCounter = SDL_GetPerformanceCounter();
    while (turn()) {
    }
    // Taken after the last turn, so it shows the stage as the run left it. A failure turns the
    // exit code to 1 even if the run itself went well.
    if (!_options.screenshot.empty() && !saveScreenshot(_options.screenshot)) _exitCode = 1;
    if (_options.frameStats) logFrameStats();
    return _exitCode != 0 ? _exitCode : _app.exitCode();
}

bool Host::turn() {
    // Read once, so that the clock, the script and the frame timing of this turn all work with the
    // same moment.
    const double t = now();
    // Moves on before input and tasks run, since these may read the time. The factor turns seconds
    // into milliseconds.
    Time::advance((t - _lastNow) * 1000.0);
    _lastNow = t;

    if (!_options.headless) pollSdlEvents();
    playScript();
    _app.runTasks();

    const double fps = _app.frameRate();
    // The application was started again since the last turn. Counting from now means that at 60
    // frames per second the next frame comes about 16.7 ms later and carries only that time.
    if (_app.startGeneration() != _startGeneration) {
        _startGeneration = _app.startGeneration();
        _frames.restart(t);
    }
    // Frames come after input and tasks, so what those changed is already in the picture drawn in
    // this turn.
    if (_frames.due(t, fps)) {
        double dt = _frames.take(t, fps);
        if (_app.runFrame(dt)) drawFrame();
    }

    // The script is over when its last command is taken, no tap waits for its release and the last
    // wait has passed. A script ending in a wait of 2 seconds therefore holds the run open for
    // those 2 seconds.
    const bool scriptDone = _scriptPos >= _script.commands.size() && !_tapUpPending && t + EPSILON >= _waitUntil;
    const bool timed = _options.headless || _options.runSeconds > 0;
    if (_quit || _app.exitRequested() || _app.quitRequested()) return false;
    // A timed run needs both the script and the set time to be over: 5 seconds with a script of 8
    // last 8. At least one frame must have run too, so a headless run of 0 seconds still produces
    // a picture.
    if (timed && scriptDone && t + EPSILON >= _options.runSeconds && _app.frameCount() > 0) return false;

    if (_options.headless) {
        // This is the only step that moves headless time, and it comes last so that the time stays
        // fixed during a turn.
        ++_steps;
    } else if (!_app.hasPendingTasks()) {
        // Reached only with no task waiting, as a posted task should run without delay. The clock
        // is read again because the turn itself took time. The loop sleeps until the next frame or
        // the end of the script's wait, whichever is sooner.
        double wait = _frames.secondsToNext(now(), _app.frameRate());
        if (_scriptPos < _script.commands.size()) wait = std::min(wait, std::max(0.0, _waitUntil - now()));
        // With a null event SDL leaves what arrives in the queue for pollSdlEvents(). Rounding up,
        // 12.3 ms to 13, avoids waking just before the frame is due and turning idly; waits of
        // half a millisecond or less are not worth a sleep.
        if (wait > 0.0005) SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(wait * 1000.0)));
    }
    return true;
}

void Host::pollSdlEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Any event counts, even one not handled below: it makes the next frame walk the stage
        // instead of resting.
        _inputSinceWalk = true;
        switch (e.type) {
            case SDL_QUIT: _quit = true; break;
            case SDL_APP_DIDENTERBACKGROUND: _app.deactivate(); break;
            case SDL_APP_DIDENTERFOREGROUND: _app.activate(); break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_MINIMIZED: _app.deactivate(); break;
                    // Maximising a window that is already active raises nothing, because
                    // activate() ignores repeats.
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED: _app.activate(); break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        updateViewport();
                        // Makes the next drawn frame paint and present the whole window even if
                        // the stage itself has not changed.
                        _exposed = true;
                        break;
                    case SDL_WINDOWEVENT_EXPOSED: _exposed = true; break;
                    default: break;
                }
                break;
            case SDL_KEYDOWN:
                // Holding the key down gives one "backKey" only, whereas the named keys below do
                // repeat.
                if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
                    _app.pressBackKey();
                if (const char* name = keyName(e.key.keysym.sym)) _app.pressKey(name);
                break;
            case SDL_TEXTINPUT: _app.inputText(e.text.text); break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_MOUSEMOTION: {
                // Mouse positions come in window units, so they are scaled by the window's size
                // and not by its pixels. In a window 1000 wide over a stage 500 wide, x = 600
                // becomes 300. The starting value and the lower bound of 1 prevent a division by
                // zero.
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
    // A tap takes two turns: the press in one and the release in the next, before any further
    // command. This gives the application a chance to react to the press in between.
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
                // Counted from this turn's time: a wait of 1.5 met at 2.0 s holds the script until
                // 3.5 s. The loop's own condition then ends it for this turn.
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
                // The script goes on after a failed picture; the failure shows in the exit code at
                // the end.
                if (!saveScreenshot(c.file)) _exitCode = 1;
                break;
        }
        return;  // one input command per turn, so that frames pass between them
    }
}

void Host::deliverTouch(TouchPhase phase, double x, double y) {
    // The real mouse and the script share this flag, which decides whether a later movement counts
    // as a drag or a hover. It is set before the stage hears of the touch. Positions must be in
    // stage units here.
    if (phase == TouchPhase::Began) _mouseDown = true;
    if (phase == TouchPhase::Ended) _mouseDown = false;
    _app.stage()->processTouch(0, phase, x, y);
}

namespace {
double secondsSince(unsigned long long counter) {
    return static_cast<double>(SDL_GetPerformanceCounter() - counter) / static_cast<double>(SDL_GetPerformanceFrequency());
}
}  // namespace

// Works in two stages: recordStage() walks the stage and finds out whether the picture changed,
// and paint() runs only if there is something new to show. While resting, the counter goes up on
// each call, so an even count walks the stage and an odd one returns at once.
void Host::drawFrame() {
    // One scale for both axes: the stage's width is cut to whole units, so
    // its last fraction of a unit stays blank at the right edge.
    // A window that has shown the same picture for a second looks for
    // changes every other frame until something changes or input arrives.
    if (_window && !_exposed && !_inputSinceWalk && _stillWalks >= STILL_WALKS_BEFORE_RESTING &&
        (_stillWalks++ % 2) == 1)
        return;
    const unsigned long long start = SDL_GetPerformanceCounter();
    _drawer->setPixelScale(_app.renderScaleY());
    _drawer->recordStage(*_app.stage());
    // Cleared only once the stage has been walked, so input that came before a skipped or
    // suspended frame is not lost.
    _inputSinceWalk = false;
    ++_stats.walked;
    _stats.walkSeconds += secondsSince(start);
    if (_options.headless && !_options.drawEveryFrame) return;  // only captured frames are drawn
    if (_window && !_exposed && !_drawer->changed()) {
        // Stops at the threshold; from there the resting test at the top does the counting.
        if (_stillWalks < STILL_WALKS_BEFORE_RESTING) ++_stillWalks;
        return;  // the window still shows this picture
    }
    _stillWalks = 0;
    paint(nullptr);
}

void Host::paint(SDL_Surface* capture) {
    // A capture surface must be at least as large as the renderer's output, because the whole
    // output is read into it. The time measured includes that reading and the presenting.
    const unsigned long long start = SDL_GetPerformanceCounter();
    // A GPU window's buffer is not kept once presented, so it is drawn whole;
    // the software renderer's window keeps its pixels.
    _drawer->drawRecorded(_options.wholeFrames || (_window && !display::detail::isSoftwareRenderer(_renderer)));
    // Has to come before presenting, after which the back buffer's content is no longer defined.
    if (capture) SDL_RenderReadPixels(_renderer, nullptr, capture->format->format, capture->pixels, capture->pitch);
    const auto& areas = _drawer->areasDrawn();
    if (_window && !_exposed && !areas.empty() && display::detail::isSoftwareRenderer(_renderer)) {
        // The software renderer draws into the window's pixels, which are
        // kept: only the areas drawn again go to the screen.
        SDL_RenderFlush(_renderer);
        SDL_UpdateWindowSurfaceRects(_window, areas.data(), static_cast<int>(areas.size()));
    } else if (_window) {
        SDL_RenderPresent(_renderer);
    } else {
        // Headless there is nothing to present, but SDL may hold draw commands back in a batch;
        // flushing brings them onto the canvas.
        SDL_RenderFlush(_renderer);
    }
    _exposed = false;
    // A paint without draw calls is an empty stage and does not count as the first picture.
    if (_window && !_firstPaintLogged && _drawer->drawCalls() > 0) {
        _firstPaintLogged = true;
        std::ostringstream line;
        line.precision(3);
        line << std::fixed << "first paint " << secondsSince(_initCounter) << " s after start";
        Log::info(CHANNEL, line.str());
    }
    const double took = secondsSince(start);
    ++_stats.drawn;
    _stats.drawSeconds += took;
    _stats.maxDrawSeconds = std::max(_stats.maxDrawSeconds, took);
    _stats.pixels += _drawer->pixelsDrawn();
}

void Host::logFrameStats() const {
    // Gives 0 when nothing was counted, as with the drawn frames of a headless run without
    // screenshots.
    auto ms = [](double seconds, long long n) { return n > 0 ? 1000.0 * seconds / static_cast<double>(n) : 0.0; };
    std::ostringstream line;
    line.precision(3);
    line << std::fixed << "frame stats: " << _app.frameCount() << " frames in " << _lastNow << " s of game time, "
         << secondsSince(_stats.startCounter) << " s of wall time; walked " << _stats.walked << " (mean "
         << ms(_stats.walkSeconds, _stats.walked) << " ms), drawn " << _stats.drawn << " (mean "
         << ms(_stats.drawSeconds, _stats.drawn) << " ms, max " << 1000.0 * _stats.maxDrawSeconds << " ms, "
         << (_stats.drawn > 0 ? _stats.pixels / _stats.drawn : 0) << " pixels per drawn frame)";
    Log::info(CHANNEL, line.str());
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
    // The stage is recorded afresh, since it may have changed after the last frame and headless
    // frames are usually not painted at all. In a window, the paint below also brings this picture
    // to the screen.
    _drawer->setPixelScale(_app.renderScaleY());
    _drawer->recordStage(*_app.stage());
    paint(shot);
    std::error_code ec;
    auto parent = std::filesystem::path(file).parent_path();
    // A failure here is not reported separately: the save that follows then fails and is logged.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    bool ok = IMG_SavePNG(shot, file.c_str()) == 0;
    SDL_FreeSurface(shot);
    if (ok) Log::info(CHANNEL, "screenshot written to " + file);
    else Log::error(CHANNEL, "screenshot " + file + " not written: " + IMG_GetError());
    return ok;
}

}  // namespace platform::app
