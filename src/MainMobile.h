// The start-up class of the program. run() reads the command line, puts the
// device facts, the network's start state, the Facebook extension and the
// HTTP client in place, starts the application shell (window or headless)
// and makes the one MainMobile, whose set-up starts the game:
//
//  1. the stage takes touches as single points, unscaled, top-left aligned
//     (the shell's stage already is so);
//  2. the GameManager is made; its completion (step 1 begins) is passed on
//     as this object's own "complete";
//  3. on a device whose maker's text contains "Android": the system bars
//     hidden (else full-screen display), the sticky immersive mode (else the
//     bars hidden), and on every return the bars hidden again while the
//     immersive mode cannot be entered;
//  4. the device kept awake;
//  5. the sound groups, the command bus, the display-engine start;
//  6. the background handling (SupportMobileManager);
//  7. where the advertising service reports Android only: the service
//     started with the ad app id and signature (settings) and one
//     interstitial cached for the end of a level.
//
// --demo-scene render-test shows the render test scene instead of the game.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Lifetime.h"
#include "platform/events/EventDispatcher.h"

namespace platform::app {
class Application;
struct Options;
}  // namespace platform::app

namespace quarryDeal::manager {
class GameManager;
}

class MainMobile : public platform::EventDispatcher {
public:
    static constexpr const char* COMPLETE = "complete";
    // Settings read from the environment: the advertising service's app id
    // and signature (empty by default: the service then refuses to start),
    // and the network's start state ("1" or "true": unreachable).
    static constexpr const char* AD_APP_ID_VARIABLE = "QD_AD_APP_ID";
    static constexpr const char* AD_APP_SIGNATURE_VARIABLE = "QD_AD_APP_SIGNATURE";
    static constexpr const char* START_OFFLINE_VARIABLE = "QD_START_OFFLINE";

    // The whole program; returns its exit code.
    static int run(int argc, char** argv);

    // Puts the command line's platform choices in place (network start
    // state, Facebook extension, HTTP client and its trusted roots, the
    // board view the levels show). False, with a reason, when the Facebook
    // choice cannot be used.
    static bool preparePlatform(const platform::app::Options& options, bool headless, std::string& error);

    // Runs the set-up on the application's stage at once.
    explicit MainMobile(platform::app::Application& app);
    ~MainMobile() override;
    MainMobile(const MainMobile&) = delete;
    MainMobile& operator=(const MainMobile&) = delete;

    quarryDeal::manager::GameManager& gameManager() { return *_gameManager; }

private:
    void setUp();
    void onInvokeOrActivate();

    platform::app::Application& _app;
    std::unique_ptr<quarryDeal::manager::GameManager> _gameManager;
    platform::Lifetime _lifetime;
};
