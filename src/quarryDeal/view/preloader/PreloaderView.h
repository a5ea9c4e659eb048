// The loading screen, with two faces in one view (a BaseView in the
// preloader layer):
//  - the start screen, shown while the application starts: a fill of
//    0x5195FF over the whole stage, the splash picture centred on it, and
//    near the bottom a progress bar (a three-slice track and fill, 400 units
//    wide, centred and moved 10 units right; the fill clipped to its leftmost
//    400 x percent / 100 units) with the percent text over it;
//  - the scene loading screen, built once the "common" group is loaded: a
//    black backdrop over the whole stage, the turning "loading_circle" and
//    the picture "cat_pic_loading" over it, both centred on the stage.
// A touch that begins on the start screen opens the application's store
// page where the device has one (a setting per device maker; the desktop has
// none).
#pragma once

#include <memory>
#include <string>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Quad.h"
#include "platform/display/TextField.h"
#include "platform/ui/Scale9Image.h"
#include "quarryDeal/view/BaseView.h"
#include "quarryDeal/view/preloader/ClippedSprite.h"
#include "quarryDeal/view/preloader/LoadingCircle.h"

namespace quarryDeal::view {

class PreloaderView : public BaseView {
public:
    static constexpr std::uint32_t START_COLOR = 0x5195FF;
    static constexpr std::uint32_t SCENES_COLOR = 0x000000;
    static constexpr double SPLASH_WIDTH = 1024, SPLASH_HEIGHT = 768;
    static constexpr double BAR_WIDTH = 400;
    static constexpr double BAR_SHIFT = 10;            // to the right of the centre
    static constexpr double BAR_BOTTOM_DISTANCE = 92;  // from the stage's bottom to the bar's top
    static constexpr double BAR_END_WIDTH = 10;        // the unstretched ends of the bar pictures
    static constexpr const char* LOADING_PICTURE = "cat_pic_loading";

    PreloaderView();

    // Builds the start screen and the still empty scene loading screen; the
    // start screen shows once the view reaches the stage. Once only.
    void createView();
    // Builds the scene loading screen from the "common" group. Once only.
    void constructScenesPreloader();
    // Shows the view with the start screen (true) or the scene loading
    // screen (false), whose circle then turns from 0 degrees.
    void showPreloader(bool mainPreloader);
    // Stops the circle (back at 0 degrees) and hides the view.
    void hidePreloader();
    // Shows "v%" and lets the fill show its leftmost 400 x v / 100 units.
    void updateProgress(int percent);

    // Takes the shift again and covers the stage anew.
    void reorganizeAssets() override;
    void clean() override;

    // ---- state
    bool isCreated() const { return _created; }
    bool isScenesPreloaderBuilt() const { return _scenesBuilt; }
    const std::shared_ptr<platform::display::Sprite>& appPreloader() const { return _appPreloader; }
    const std::shared_ptr<platform::display::Sprite>& scenesPreloader() const { return _scenesPreloader; }
    const std::shared_ptr<LoadingCircle>& circle() const { return _circle; }
    const std::shared_ptr<platform::display::TextField>& percentText() const { return _percentText; }
    // How much of the fill shows, in units.
    double fillWidth() const { return _fillClip ? _fillClip->clipRect().width : 0; }
    const std::shared_ptr<platform::ui::Scale3Image>& barTrack() const { return _barTrack; }

    // The store page address for a device maker ("Android", "iOS"); "" for
    // a device without one.
    static std::string storePageUrlFor(const std::string& deviceMaker);
    // Changes the setting; an empty address takes the page away.
    static void setStorePageUrl(const std::string& deviceMaker, std::string url);
    static void resetStorePageUrls();

private:
    void layout();
    void onStartScreenTouch(platform::Event& event);

    bool _created = false, _scenesBuilt = false, _shownOnStage = false;
    std::shared_ptr<platform::display::Sprite> _appPreloader, _scenesPreloader;
    std::shared_ptr<platform::display::Quad> _appBackground, _scenesBackground;
    platform::display::DisplayObjectPtr _splash, _loadingPicture;
    std::shared_ptr<platform::ui::Scale3Image> _barTrack, _barFill;
    std::shared_ptr<ClippedSprite> _fillClip;
    std::shared_ptr<platform::display::TextField> _percentText;
    std::shared_ptr<LoadingCircle> _circle;
    platform::Lifetime _lifetime;
};

}  // namespace quarryDeal::view
