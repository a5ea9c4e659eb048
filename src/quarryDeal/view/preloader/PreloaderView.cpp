/*
 * Switches one view between two child containers, one for the start screen and one for scene
 * loading, by making one visible and hiding the other. The containers exist from construction on;
 * createView and constructScenesPreloader fill them, each behind its own flag. One layout places
 * whatever parts exist, so it runs after each building step, on reaching the stage and when assets
 * are reorganised. Progress changes just the percent text and the clip rectangle over the fill.
 * The store page table is shared by all instances.
 */
#include "quarryDeal/view/preloader/PreloaderView.h"

#include <algorithm>
#include <map>

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/display/Image.h"
#include "platform/display/Stage.h"
#include "platform/display/Touch.h"
#include "quarryDeal/config/SceneNames.h"
#include "quarryDeal/manager/MainAssetManager.h"
#include "quarryDeal/view/preloader/PreloaderGraphics.h"

namespace quarryDeal::view {

using platform::display::DisplayObjectPtr;
using platform::display::Image;
using platform::display::Point;
using platform::display::Quad;
using platform::display::Sprite;

namespace {

const char* LOG_CHANNEL = "preloader";

// Kept apart from the changeable table so that a reset can copy the defaults back.
const std::map<std::string, std::string>& defaultStorePages() {
    static const std::map<std::string, std::string> pages = {
        {"Android", "market://details?id=com.quarrydeal.game"},
        {"iOS", "https://quarrydeal.example/ios-store-page"},
    };
    return pages;
}

// Filled from the defaults on first use; later calls return the same map, so a change through the
// setter holds for every view.
std::map<std::string, std::string>& storePages() {
    static std::map<std::string, std::string> pages = defaultStorePages();
    return pages;
}

std::shared_ptr<platform::ui::Scale3Image> barOf(const char* name, double width) {
    auto texture = PreloaderGraphics::texture(name);
    if (!texture) return nullptr;
    // The ends may not overlap on a narrow picture: one 30 wide gives ends of 10 and a middle of
    // 10, one 12 wide gives ends of 6 and a middle of 0.
    auto ends = std::min(PreloaderView::BAR_END_WIDTH, texture->width() / 2);
    auto bar = std::make_shared<platform::ui::Scale3Image>(texture, ends, texture->width() - 2 * ends);
    bar->setWidth(width);
    return bar;
}

// The splash, 1024 x 768, drawn at the splash size.
DisplayObjectPtr splashImage(const platform::display::TexturePtr& splash) {
    auto image = std::make_shared<Image>(splash);
    // The scale is derived from the picture's real size, so a splash 2048 wide gets 0.5 and still
    // covers 1024 units.
    image->setScaleX(PreloaderView::SPLASH_WIDTH / splash->width());
    image->setScaleY(PreloaderView::SPLASH_HEIGHT / splash->height());
    return image;
}

}  // namespace

PreloaderView::PreloaderView()
    : _appPreloader(std::make_shared<Sprite>()), _scenesPreloader(std::make_shared<Sprite>()) {
    _appPreloader->setName("appPreloader");
    _scenesPreloader->setName("scenesPreloader");
}

void PreloaderView::createView() {
    if (_created) return;
    _created = true;
    PreloaderGraphics::load();

    // One unit square for now; layout stretches it over the stage.
    _appBackground = std::make_shared<Quad>(1, 1, START_COLOR);
    _appPreloader->addChild(_appBackground);
    if (auto splash = PreloaderGraphics::texture(PreloaderGraphics::SPLASH)) {
        _splash = splashImage(splash);
        _appPreloader->addChild(_splash);
    }
    _barTrack = barOf(PreloaderGraphics::TRACK, BAR_WIDTH);
    _barFill = barOf(PreloaderGraphics::FILL, BAR_WIDTH);
    // Without the track picture the percent text still needs a box height, so 28 stands in for it.
    const double barHeight = _barTrack ? _barTrack->height() : 28;
    if (_barTrack) _appPreloader->addChild(_barTrack);
    // Made even when the fill picture is missing, so progress is still recorded in its clip
    // rectangle. It is added after the track and before the text, which keeps the fill between the
    // two.
    _fillClip = std::make_shared<ClippedSprite>();
    if (_barFill) _fillClip->addChild(_barFill);
    _appPreloader->addChild(_fillClip);
    _percentText = std::make_shared<platform::display::TextField>(BAR_WIDTH, barHeight, "0%", PreloaderGraphics::FONT,
                                                                  0, 0xFFFFFF);
    _percentText->setTouchable(false);
    _appPreloader->addChild(_percentText);
    _appPreloader->addEventListener(
        platform::display::DisplayEvents::TOUCH, [this](platform::Event& e) { onStartScreenTouch(e); }, _lifetime);

    addChild(_appPreloader);
    addChild(_scenesPreloader);
    _scenesPreloader->setVisible(false);
    // Clips the fill to zero width; otherwise the bar would start with no progress set on it.
    updateProgress(0);
    layout();

    auto onStage = [this](platform::Event& e) {
        // Skips events whose target is another object, such as a child.
        if (e.target() != this) return;
        layout();
        // Later arrivals on the stage are laid out again but keep the face they had; showing the
        // start screen again would replace the scene loading screen.
        if (_shownOnStage) return;
        _shownOnStage = true;
        showPreloader(true);
    };
    addEventListener(platform::display::DisplayEvents::ADDED_TO_STAGE, onStage, _lifetime);
    // A view that is already on the stage has had its arrival before the listener was added, so it
    // is shown at once.
    if (stage()) {
        _shownOnStage = true;
        showPreloader(true);
    }
}

void PreloaderView::constructScenesPreloader() {
    if (_scenesBuilt) return;
    _scenesBuilt = true;
    _scenesBackground = std::make_shared<Quad>(1, 1, SCENES_COLOR);
    _scenesPreloader->addChild(_scenesBackground);
    _circle = std::make_shared<LoadingCircle>();
    _scenesPreloader->addChild(_circle);
    auto& assets = manager::MainAssetManager::instance();
    // The flag is already set here, so a picture missing now is not looked for again by a second
    // call; the circle then turns alone.
    if (assets.hasTexture(LOADING_PICTURE, config::SceneNames::COMMON)) {
        auto picture = std::make_shared<Image>(assets.getTexture(LOADING_PICTURE, config::SceneNames::COMMON));
        picture->setPivot(picture->width() / 2, picture->height() / 2);
        _loadingPicture = picture;
        _scenesPreloader->addChild(_loadingPicture);
    } else {
        platform::Log::warn(LOG_CHANNEL, std::string("no picture \"") + LOADING_PICTURE + "\" in the common group");
    }
    // The new backdrop is still one unit square and the circle and picture are not yet centred.
    layout();
}

void PreloaderView::layout() {
    const auto& appStage = platform::app::Application::instance().stage();
    // Before the view is on a stage, the application's stage gives the size; with neither, the
    // design size is used.
    const platform::display::Stage* s = stage() ? stage() : appStage.get();
    const double w = s ? s->stageWidth() : DESIGN_WIDTH, h = s ? s->stageHeight() : SPLASH_HEIGHT;
    // The stage corners are turned into this view's own coordinates, so the covers reach the stage
    // edges even when the view is shifted or scaled.
    const Point a = globalToLocal({0, 0}), b = globalToLocal({w, h});
    const double cx = (a.x + b.x) / 2, cy = (a.y + b.y) / 2;
    for (const auto& cover : {_appBackground, _scenesBackground}) {
        if (!cover) continue;
        cover->setPosition(a.x, a.y);
        cover->setSize(b.x - a.x, b.y - a.y);
    }
    if (_splash) _splash->setPosition(cx - SPLASH_WIDTH / 2, cy - SPLASH_HEIGHT / 2);
    // On an unshifted stage of 1024 x 768 the bar starts at 512 - 200 + 10 = 322 and its top is at
    // 768 - 92 = 676.
    const double barX = cx - BAR_WIDTH / 2 + BAR_SHIFT, barY = b.y - BAR_BOTTOM_DISTANCE;
    if (_barTrack) _barTrack->setPosition(barX, barY);
    if (_fillClip) _fillClip->setPosition(barX, barY);
    if (_percentText) _percentText->setPosition(barX, barY);
    if (_circle) _circle->setPosition(cx, cy);
    if (_loadingPicture) _loadingPicture->setPosition(cx, cy);
}

void PreloaderView::reorganizeAssets() {
    BaseView::reorganizeAssets();
    layout();
}

void PreloaderView::showPreloader(bool mainPreloader) {
    setVisible(true);
    _appPreloader->setVisible(mainPreloader);
    _scenesPreloader->setVisible(!mainPreloader);
    // The circle belongs to the other face, so it must not go on turning while hidden.
    if (mainPreloader) {
        if (_circle) _circle->stopTurn();
        return;
    }
    if (!_scenesBuilt)
        platform::Log::warn(LOG_CHANNEL, "the scene loading screen is shown before it was built; it stays empty");
    if (_circle) _circle->startTurn();
}

void PreloaderView::hidePreloader() {
    if (_circle) _circle->stopTurn();
    setVisible(false);
}

void PreloaderView::updateProgress(int percent) {
    if (_percentText) _percentText->setText(std::to_string(percent) + "%");
    if (!_fillClip) return;
    // Limits the bar but not the text: 25 shows 100 units, while 130 shows the full 400 under the
    // text "130%".
    const double shown = BAR_WIDTH * std::clamp(percent, 0, 100) / 100.0;
    _fillClip->setClipRect({0, 0, shown, _barFill ? _barFill->height() : 0});
}

void PreloaderView::onStartScreenTouch(platform::Event& event) {
    auto* touches = dynamic_cast<platform::display::TouchEvent*>(&event);
    if (!touches || !touches->getTouch(_appPreloader.get(), platform::display::TouchPhase::Began)) return;
    auto& app = platform::app::Application::instance();
    const std::string url = storePageUrlFor(app.device().maker);
    if (!url.empty()) app.openUrl(url);
}

void PreloaderView::clean() {
    // The touch and stage listeners were registered with this lifetime, so it is reset before the
    // parts they use are taken down.
    _lifetime.reset();
    if (_circle) _circle->stopTurn();
    // Empties the two containers but keeps them, since they are made in the constructor and not by
    // createView.
    _appPreloader->removeChildren(0, -1, true);
    _scenesPreloader->removeChildren(0, -1, true);
    BaseView::clean();
    _appBackground.reset();
    _scenesBackground.reset();
    _splash.reset();
    _loadingPicture.reset();
    _barTrack.reset();
    _barFill.reset();
    _fillClip.reset();
    _percentText.reset();
    _circle.reset();
    // Both building steps may run again after this.
    _created = _scenesBuilt = false;
}

std::string PreloaderView::storePageUrlFor(const std::string& deviceMaker) {
    const auto& pages = storePages();
    auto it = pages.find(deviceMaker);
    return it == pages.end() ? "" : it->second;
}

void PreloaderView::setStorePageUrl(const std::string& deviceMaker, std::string url) {
    if (url.empty()) storePages().erase(deviceMaker);
    else storePages()[deviceMaker] = std::move(url);
}

void PreloaderView::resetStorePageUrls() { storePages() = defaultStorePages(); }

}  // namespace quarryDeal::view
