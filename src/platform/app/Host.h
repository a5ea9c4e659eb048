// The main loop around the Application: an SDL window, or (headless) SDL's
// dummy video driver with its software renderer on an off-screen surface,
// drawn by the same code. One turn of the loop: input (SDL events, or the
// input script's commands that are due), the task queue, and when a frame is
// due the frame hooks, the root clock and the drawing of the stage.
//
// Drawing: every frame walks the stage and keeps what it would draw; the
// pixels are drawn only where that differs from the picture already there.
// A window whose stage is unchanged is not drawn again nor presented (and,
// once still for a second, is walked every other frame until it changes or
// an event arrives); a headless run draws only the frames it captures (screenshots), which come
// out as they would if every frame had been drawn.
//
// Time: headless runs advance virtual time in fixed steps of 1/60 s, as fast
// as they can, so a run repeats exactly; a window uses the measured time of
// each turn. Either way the time reaches the program through platform::Time.
#pragma once

#include <memory>
#include <string>

#include "platform/app/FrameClock.h"
#include "platform/app/InputScript.h"
#include "platform/app/Options.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace platform::display {
class Renderer;
enum class TouchPhase;
}  // namespace platform::display

namespace platform::app {

class Application;

// Puts the command line's device facts, clock, seed and folders into the
// process: Application::instance(), platform::Time, platform::Random and the
// stores. Needs no SDL.
void applyOptions(const Options& options, const std::string& programPath);

// The default application folder: $QD_APP_DIR, else "app" next to the program.
std::string defaultAppDirectory(const std::string& programPath);

class Host {
public:
    static constexpr int HEADLESS_STEPS_PER_SECOND = 60;

    explicit Host(Options options);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Starts SDL and makes the window or the off-screen canvas; sets the
    // application's viewport. False with a reason when that fails.
    bool init(std::string& error);
    // After a failed init(): whether it was the window (no display) that failed.
    bool windowFailed() const { return _windowFailed; }
    // Plays these commands (instead of --script's file).
    void setScript(InputScript script);
    // Runs until the window is closed, or, when a run time is set or in a
    // headless run, until the script has ended and the run time has passed.
    // Returns the process exit code.
    int run();

    // Draws the stage now and writes it as PNG. False with a log line on failure.
    bool saveScreenshot(const std::string& file);
    SDL_Renderer* renderer() const { return _renderer; }
    // Game time elapsed in the loop, in seconds.
    double elapsedSeconds() const;

private:
    bool turn();  // one turn of the loop; false to end
    void pollSdlEvents();
    void playScript();
    void deliverTouch(display::TouchPhase phase, double x, double y);
    // A frame is due: the stage is walked; drawn and shown when needed.
    void drawFrame();
    // Brings the target up to the walked stage, copies it into `capture`
    // when given, and shows it.
    void paint(SDL_Surface* capture);
    void logFrameStats() const;
    void updateViewport();
    double now() const;

    Options _options;
    Application& _app;
    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    SDL_Surface* _canvas = nullptr;  // headless
    std::unique_ptr<display::Renderer> _drawer;
    bool _sdlStarted = false;
    bool _windowFailed = false;
    bool _quit = false;
    int _exitCode = 0;

    FrameClock _frames;
    int _startGeneration = 0;
    long long _steps = 0;            // headless: virtual time in 1/60 s steps
    unsigned long long _startCounter = 0;  // window: performance counter at start
    double _lastNow = 0;

    InputScript _script;
    std::size_t _scriptPos = 0;
    double _waitUntil = 0;
    bool _tapUpPending = false;
    double _tapX = 0, _tapY = 0;
    bool _mouseDown = false;

    bool _exposed = true;  // window: what it shows must be drawn again
    bool _firstPaintLogged = false;
    static constexpr int STILL_WALKS_BEFORE_RESTING = 60;
    int _stillWalks = 0;  // window: walks in a row that found the picture unchanged
    bool _inputSinceWalk = false;
    unsigned long long _initCounter = 0;
    struct FrameStats {
        long long walked = 0, drawn = 0;
        double walkSeconds = 0, drawSeconds = 0, maxDrawSeconds = 0;
        long long pixels = 0;
        unsigned long long startCounter = 0;
    } _stats;
};

}  // namespace platform::app
