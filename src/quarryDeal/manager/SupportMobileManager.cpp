/*
 * Turns the bus events for pause, resume and exit into calls on sound, analytics and the
 * application. init hooks the listeners to _lifetime, so they last as long as the one instance
 * held in slot().
 */
#include "quarryDeal/manager/SupportMobileManager.h"

#include <memory>

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/sound/SoundManager.h"
#include "quarryDeal/config/CommandNames.h"
#include "quarryDeal/event/EventNames.h"
#include "quarryDeal/event/GameEventDispatcher.h"
#include "quarryDeal/utils/Analytics.h"

namespace quarryDeal::manager {

using event::EventNames;
using platform::app::Application;

namespace {

// Held by pointer rather than as a plain static, so that resetForTests can destroy the manager and
// the next instance() call builds a fresh one.
std::unique_ptr<SupportMobileManager>& slot() {
    static std::unique_ptr<SupportMobileManager> manager;
    return manager;
}

// A group that does not exist is logged and passed over, so the remaining ones are still handled.
template <class Fn>
void forEachSoundGroup(Fn fn) {
    auto& sounds = platform::sound::SoundManager::instance();
    for (const char* path : SupportMobileManager::SOUND_GROUPS) {
        if (auto* group = sounds.findGroup(path)) fn(*group);
        else platform::Log::debug("sound", std::string("no sound group ") + path);
    }
}

}  // namespace

SupportMobileManager& SupportMobileManager::instance() {
    if (!slot()) slot().reset(new SupportMobileManager());
    return *slot();
}

void SupportMobileManager::resetForTests() { slot().reset(); }

void SupportMobileManager::init() {
    // Without this guard a second call would add the listeners again and each event would be
    // handled twice.
    if (_initialized) return;
    _initialized = true;
    auto& bus = event::GameEventDispatcher::instance();
    bus.addEventListener(
        EventNames::EXIT,
        [](platform::Event&) {
            utils::Analytics::endSession();
            Application::instance().exit();
        },
        _lifetime);
    bus.addEventListener(EventNames::ON_PAUSE, [this](platform::Event&) { onPause(); }, _lifetime);
    bus.addEventListener(EventNames::ON_RESUME, [this](platform::Event&) { onResume(); }, _lifetime);
    utils::Analytics::init();
}

void SupportMobileManager::onPause() {
    utils::Analytics::endSession();
    forEachSoundGroup([](platform::sound::SoundGroup& group) { group.pause(); });
    event::GameEventDispatcher::instance().execute(config::CommandNames::PAUSE_GAME_COMMAND);
    Application& app = Application::instance();
    app.setFrameRate(BACKGROUND_FRAME_RATE);
    app.stop(true);
}

// No command is sent to undo "pauseGameCommand", so a level paused by it is not resumed from here.
// Analytics::init opens again what endSession closed in onPause.
void SupportMobileManager::onResume() {
    forEachSoundGroup([](platform::sound::SoundGroup& group) { group.resume(); });
    Application& app = Application::instance();
    app.start();
    app.setFrameRate(FOREGROUND_FRAME_RATE);
    app.requestFullScreen();
    utils::Analytics::init();
}

}  // namespace quarryDeal::manager
