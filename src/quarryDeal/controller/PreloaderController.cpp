/*
 * Turns bus events into calls on the loading view. A run's load count and stacked share are set by
 * complexPreload, read and advanced by each progress event, and put back by hide.
 */
#include "quarryDeal/controller/PreloaderController.h"

#include <cmath>

#include "platform/core/Log.h"
#include "quarryDeal/event/EventNames.h"
#include "quarryDeal/event/GameEventDispatcher.h"

namespace quarryDeal::controller {

using platform::Event;
using platform::Value;

PreloaderController::PreloaderController() : _view(std::make_shared<view::PreloaderView>()) {
    auto& bus = event::GameEventDispatcher::instance();
    bus.addEventListener(PRELOAD_PROGRESS, [this](Event& e) { onProgress(e.data()); }, _lifetime);
    bus.addEventListener(COMPLEX_PRELOAD, [this](Event& e) { onComplexPreload(e.data()); }, _lifetime);
    // Has a lifetime of its own so that it can be dropped while the other two listeners stay.
    bus.addEventListener(
        event::EventNames::CONSTRUCT_SCENES_PRELOADER,
        [this](Event&) {
            // Dropped before building, so the scenes preloader is built once.
            _constructLifetime.reset();
            _view->constructScenesPreloader();
        },
        _constructLifetime);
}

PreloaderController::~PreloaderController() = default;

void PreloaderController::init(const Value&) { _view->createView(); }

void PreloaderController::clean() {
    // Listeners go first, so no event reaches a cleaned view.
    _lifetime.reset();
    _constructLifetime.reset();
    _view->removeFromParent();
    _view->clean();
}

void PreloaderController::show(bool mainPreloader) {
    if (!_view->isCreated()) _view->createView();
    _view->showPreloader(mainPreloader);
}

void PreloaderController::hide() {
    _view->hidePreloader();
    _numPreloads = 1;
    _stackedPercents = 0;
    _view->updateProgress(0);
}

void PreloaderController::onComplexPreload(const Value& data) {
    // The lower limit of 1 also keeps the divisions in onProgress from dividing by zero.
    const auto count = data.get("numPreloads").asInt(1);
    if (count < 1) platform::Log::warn("preloader", "complexPreload with " + std::to_string(count) + " loads counts as one");
    _numPreloads = count < 1 ? 1 : static_cast<int>(count);
    _stackedPercents = 0;
}

void PreloaderController::onProgress(const Value& data) {
    const double progress = data.get("progress").asNumber(0);
    if (!std::isfinite(progress)) return;
    const double whole = std::trunc(progress);
    if (_numPreloads > 1 && whole >= 99) {
        // With two loads this stacks 50; a progress of 40 in the second then shows 50 + 20 = 70.
        _stackedPercents = 100 / _numPreloads;
        return;
    }
    _view->updateProgress(static_cast<int>(std::trunc(_stackedPercents + whole / _numPreloads)));
}

}  // namespace quarryDeal::controller
