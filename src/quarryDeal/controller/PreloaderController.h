// Runs the loading screen (view::PreloaderView), which lives for the whole
// run in the preloader layer. Other parts drive it through the bus command
// "managePreloaderCommand".
//
// Progress: one progress run is made of `numPreloads` loads (1 unless a
// "complexPreload" says otherwise); each "preloadProgress" {progress: 0..100}
// shows stacked + int(progress) / numPreloads percent (cut to a whole
// number), where stacked is the share of the loads of the run already
// finished: in a run of more than one load, a progress of 99 or more only
// moves stacked on to int(100 / numPreloads) and shows nothing. hide() ends
// the run: one load, nothing stacked, 0% shown.
#pragma once

#include <memory>

#include "platform/core/Lifetime.h"
#include "quarryDeal/interfaces/IController.h"
#include "quarryDeal/view/preloader/PreloaderView.h"

namespace quarryDeal::controller {

class PreloaderController : public interfaces::IController {
public:
    static constexpr const char* PRELOAD_PROGRESS = "preloadProgress";
    static constexpr const char* COMPLEX_PRELOAD = "complexPreload";

    // Makes the view and listens on the bus to the progress, to
    // "complexPreload" and, until it first comes, "constructScenesPreloader".
    PreloaderController();
    ~PreloaderController() override;

    // Builds the view.
    void init(const platform::Value& data) override;
    std::shared_ptr<platform::display::DisplayObject> currentView() override { return _view; }
    // Stops listening, takes the view off the stage and cleans it.
    void clean() override;

    // Shows the start screen (true) or the scene loading screen.
    void show(bool mainPreloader = false);
    void hide();
    // The loading screen covers the game.
    bool isShown() const { return _view && _view->visible(); }

    int numPreloads() const { return _numPreloads; }
    int stackedPercents() const { return _stackedPercents; }
    const std::shared_ptr<view::PreloaderView>& view() const { return _view; }

private:
    void onProgress(const platform::Value& data);
    void onComplexPreload(const platform::Value& data);

    std::shared_ptr<view::PreloaderView> _view;
    int _numPreloads = 1;
    int _stackedPercents = 0;
    platform::Lifetime _lifetime;
    platform::Lifetime _constructLifetime;
};

}  // namespace quarryDeal::controller
