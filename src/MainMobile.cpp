#include "MainMobile.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/ads/AdvertisingService.h"
#include "platform/app/Application.h"
#include "platform/app/DemoScenes.h"
#include "platform/app/Host.h"
#include "platform/app/Options.h"
#include "platform/core/Log.h"
#include "platform/device/DeviceExtension.h"
#include "platform/facebook/FakeFacebookExtension.h"
#include "platform/pictures/PictureLoader.h"
#include "platform/net/HttpClient.h"
#include "platform/purchases/AppStoreService.h"
#include "platform/purchases/BillingService.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/controller/MapController.h"
#include "quarryDeal/controller/MinigameController.h"
#include "quarryDeal/controller/TopHudController.h"
#include "quarryDeal/manager/AndroidPaymentsManager.h"
#include "quarryDeal/manager/GameManager.h"
#include "quarryDeal/manager/IOSPaymentsManager.h"
#include "quarryDeal/manager/MobilePaymentsManager.h"
#include "quarryDeal/manager/SupportMobileManager.h"
#include "quarryDeal/manager/TutorialManager.h"
#include "quarryDeal/view/hud/TopHudView.h"
#include "quarryDeal/view/map/MapView.h"
#include "quarryDeal/view/minigame/MinigameView.h"

using platform::Log;
using platform::Value;
using platform::app::Application;
using platform::device::DeviceExtension;
using quarryDeal::manager::GameManager;

namespace {

const char* const CHANNEL = "startup";

// Tells tools/play.sh that no window could be opened, so it runs headless.
constexpr int EXIT_NO_WINDOW = 3;

// While a headless run waits on a transfer, each frame gives the network up
// to this long, so that virtual time cannot race ahead of real replies.
constexpr int HEADLESS_NETWORK_WAIT_MS = 20;

// What is wrong with the application folder, or "" when the game can start
// from it: without its fonts and start screen it would show a blank screen.
std::string appFolderProblem(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return "the application folder " + dir + " is missing or not a folder";
    for (const char* file : {"assets/fonts/atlas1.xml", "assets_mobile/preloader/preloaderAtlas.xml"})
        if (!fs::is_regular_file(fs::path(dir) / file, ec))
            return "the application folder " + dir + " is broken: " + file + " is missing";
    return "";
}

std::string setting(const char* variable) {
    const char* value = std::getenv(variable);
    return value ? value : "";
}

bool truthySetting(const char* variable) {
    const std::string v = setting(variable);
    return v == "1" || v == "true" || v == "yes";
}

#ifndef QD_RELEASE_BUILD
// The scriptable Facebook of development runs, from a JSON file:
//   {"supported": true, "loggedIn": true,
//    "user": {"id": "100001", "accessToken": "..."},
//    "profile": {"id", "name", "gender", "locale"},
//    "grantedPermissions": ["publish_actions"], "refusedPermissions": [...],
//    "pictureHost": "https://...", "pictureFolder": "DIR"}
// Its answers arrive on the main loop's next turns. With "pictureFolder",
// people's pictures are read from files of that folder (named after the
// address's path) instead of being fetched; "pictureHost" is the picture
// service's address the game builds and accepts picture addresses with.
bool useFakeFacebook(const std::string& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read the Facebook script " + file;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    bool ok = false;
    const Value script = Value::parse(text.str(), &ok);
    if (!ok || !script.isObject()) {
        error = "the Facebook script " + file + " is not a JSON object";
        return false;
    }
    using platform::facebook::FakeFacebookExtension;
    auto fake = std::make_shared<FakeFacebookExtension>();
    fake->setSupported(script.get("supported").asBool(true));
    const Value& user = script.get("user");
    if (user.isObject())
        fake->setUser(user.get("id").asString("10001"), user.get("accessToken").asString("fake-access-token"));
    if (script.get("profile").isObject())
        fake->setProfile(platform::facebook::FacebookProfile::fromValue(script.get("profile")));
    auto texts = [&script](const char* key) {
        std::vector<std::string> out;
        if (auto list = script.get(key).arrayPtr())
            for (const auto& item : *list) out.push_back(item.asString());
        return out;
    };
    fake->setGrantedPermissions(texts("grantedPermissions"));
    fake->setRefusedPermissions(texts("refusedPermissions"));
    fake->setLoggedIn(script.get("loggedIn").asBool(false));
    if (script.get("pictureHost").isString()) fake->setPictureHost(script.get("pictureHost").asString());
    if (script.get("pictureFolder").isString())
        platform::pictures::PictureLoader::instance().setSource(
            std::make_shared<platform::pictures::FilePictureSource>(script.get("pictureFolder").asString()));
    fake->deferred().setForwarder(
        [](platform::facebook::DeferredCalls::Call call) { Application::instance().callLater(std::move(call), platform::Lifetime::wholeRun()); });
    platform::facebook::FacebookExtension::setInstance(fake);
    Log::info(CHANNEL, "the scripted Facebook of " + file + " is in use");
    return true;
}

// The scripted phone store of development runs (see platform/purchases): the
// billing service on a device whose maker says "Android", the iOS purchase
// service on one that says "iOS". Its answers arrive on the main loop's
// next turns.
bool useScriptedStore(const std::string& option, const std::string& deviceMaker, std::string& error) {
    const std::string prefix = "fake:";
    if (option.rfind(prefix, 0) != 0) {
        error = "--store takes fake:FILE";
        return false;
    }
    const Value script = platform::purchases::readScript(option.substr(prefix.size()), error);
    if (!script.isObject()) return false;
    auto toMainLoop = [](platform::facebook::DeferredCalls::Call call) {
        Application::instance().callLater(std::move(call), platform::Lifetime::wholeRun());
    };
    using quarryDeal::manager::MobilePaymentsManager;
    const int platformOf = MobilePaymentsManager::platformOf(deviceMaker.empty() ? "Linux" : deviceMaker);
    if (platformOf == MobilePaymentsManager::ANDROID_PLATFORM) {
        auto billing = std::make_shared<platform::purchases::BillingService>(script);
        billing->deliveries().setForwarder(toMainLoop);
        platform::purchases::BillingService::setInstance(billing);
    } else if (platformOf == MobilePaymentsManager::IOS_PLATFORM) {
        auto appStore = std::make_shared<platform::purchases::AppStoreService>(script);
        appStore->deliveries().setForwarder(toMainLoop);
        platform::purchases::AppStoreService::setInstance(appStore);
    } else {
        error = "--store needs --device-maker Android or iOS";
        return false;
    }
    Log::info(CHANNEL, "the scripted store of " + option.substr(prefix.size()) + " is in use");
    return true;
}
#endif

}  // namespace

bool MainMobile::preparePlatform(const platform::app::Options& options, bool headless, std::string& error) {
    DeviceExtension::instance().setStartReachable(!options.offline && !truthySetting(START_OFFLINE_VARIABLE));

    if (!options.facebook.empty()) {
#ifndef QD_RELEASE_BUILD
        const std::string prefix = "fake:";
        if (options.facebook.rfind(prefix, 0) != 0) {
            error = "--facebook takes fake:FILE";
            return false;
        }
        if (!useFakeFacebook(options.facebook.substr(prefix.size()), error)) return false;
#else
        (void)error;
#endif
    }

#ifndef QD_RELEASE_BUILD
    if (!options.store.empty() && !useScriptedStore(options.store, options.deviceMaker, error)) return false;
#endif
    // The store links of the phones, over the platform's store services.
    quarryDeal::manager::MobilePaymentsManager::setLinkMaker(
        [](int platformOf) -> std::unique_ptr<quarryDeal::interfaces::IPaymentsController> {
            using quarryDeal::manager::MobilePaymentsManager;
            if (platformOf == MobilePaymentsManager::ANDROID_PLATFORM)
                return std::make_unique<quarryDeal::manager::AndroidPaymentsManager>(
                    platform::purchases::BillingService::instance());
            if (platformOf == MobilePaymentsManager::IOS_PLATFORM)
                return std::make_unique<quarryDeal::manager::IOSPaymentsManager>(
                    platform::purchases::AppStoreService::instance());
            return nullptr;
        });

    auto& http = platform::net::HttpClient::instance();
    if (!quarryDeal::config::GlobalConfig::CA_FILE.empty()) http.setCaFile(quarryDeal::config::GlobalConfig::CA_FILE);
    auto poll = platform::net::HttpClient::frameHook();
    if (headless) {
        Application::instance().addFrameHook([poll](double seconds) {
            auto& client = platform::net::HttpClient::instance();
            if (client.activeCount() > 0) client.waitForActivity(HEADLESS_NETWORK_WAIT_MS);
            poll(seconds);
        }, platform::Lifetime::wholeRun());
    } else {
        Application::instance().addFrameHook(poll, platform::Lifetime::wholeRun());
    }

    // The levels show their board, and the top bar is on screen.
    quarryDeal::controller::MinigameController::services().makeView = [] {
        return std::make_shared<quarryDeal::view::MinigameView>();
    };
    quarryDeal::controller::TopHudController::services().makeView = [] {
        return std::make_shared<quarryDeal::view::hud::TopHudView>();
    };
    // ... and run the tutorial of the levels that have one.
    quarryDeal::controller::MinigameController::services().tutorial = quarryDeal::manager::TutorialManager::shared();
    // The map shows its book.
    quarryDeal::controller::MapController::services().makeView = [] {
        return std::make_shared<quarryDeal::view::MapView>();
    };
    return true;
}

MainMobile::MainMobile(Application& app) : _app(app) { setUp(); }

MainMobile::~MainMobile() = default;

void MainMobile::setUp() {
    // 1. The shell's stage is unscaled, top-left aligned, and takes touches
    // as single points.
    // 2.
    _gameManager = std::make_unique<GameManager>(_app.stage());
    _gameManager->addEventListener(
        GameManager::COMPLETE,
        [this](platform::Event&) {
            _gameManager->removeEventListeners(GameManager::COMPLETE);
            dispatchEventWith(COMPLETE);
        },
        _lifetime);

    // 3. Android only.
    DeviceExtension& device = DeviceExtension::instance();
    if (device.isAndroid()) {
        if (!device.hideSystemBars()) _app.requestFullScreen();
        _app.addEventListener(Application::ACTIVATE, [this](platform::Event&) { onInvokeOrActivate(); }, _lifetime);
        if (!device.enterImmersiveMode()) device.hideSystemBars();
    }

    // 4.
    _app.keepAwake();

    // 5.
    _gameManager->initSoundManager();
    _gameManager->initEventDispatcher();
    _gameManager->startDisplayEngine();

    // 6.
    quarryDeal::manager::SupportMobileManager::instance().init();

    // 7. Never on the desktop.
    auto& ads = platform::ads::AdvertisingService::instance();
    if (ads.isAndroid() &&
        ads.start(setting(AD_APP_ID_VARIABLE), setting(AD_APP_SIGNATURE_VARIABLE)))
        ads.cacheInterstitial(platform::ads::AdvertisingService::LEVEL_COMPLETE);
}

void MainMobile::onInvokeOrActivate() {
    DeviceExtension& device = DeviceExtension::instance();
    if (device.isAndroid() && !device.enterImmersiveMode()) device.hideSystemBars();
}

int MainMobile::run(int argc, char** argv) {
    platform::app::Options options;
    std::string error;
    const std::string program = argc > 0 ? argv[0] : "quarry-deal";
    if (!platform::app::parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "%s\n%s", error.c_str(), platform::app::usageText(program).c_str());
        return 2;
    }
    if (options.help) {
        std::printf("%s", platform::app::usageText(program).c_str());
        return 0;
    }
    platform::app::applyOptions(options, program);

    platform::app::Host host(options);
    if (!host.init(error)) {
        Log::error("APP", error);
        return host.windowFailed() ? EXIT_NO_WINDOW : 2;
    }
    Application& app = Application::instance();
    if (options.demoScene == "render-test") {
        app.keepAwake();
        platform::app::showRenderTestScene(app);
        return host.run();
    }
    if (const std::string problem = appFolderProblem(app.appDirectory()); !problem.empty()) {
        Log::error("APP", problem + "; the game cannot run");
        return Application::EXIT_CANNOT_RUN;
    }
    if (!preparePlatform(options, options.headless, error)) {
        Log::error("APP", error);
        return 2;
    }
    MainMobile game(app);
    game.addEventListener(
        COMPLETE, [](platform::Event&) { Log::info(CHANNEL, "start-up: the game's set-up is complete"); },
        platform::Lifetime::wholeRun());
    const int code = host.run();
    return code;
}
