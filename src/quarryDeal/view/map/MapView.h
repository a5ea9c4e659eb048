// The view of the map scene: the background, the book ("mapScene") with an
// arrow on each side, the area's title and star count under it, and one area
// page ("area" + N + "Map": 800 × 768 stage units, the book's spine at
// x = 400) with its level buttons (MapLevel), friends' faces, chests and
// decoration clips.
//
// An arrow turns the book: the shown page is captured into a texture and
// cut at the spine, "CHANGE_COUNTRY" asks the controller for the next page,
// and the halves of both pages turn about the spine with perspective in
// 0.8 s (linear, on the root clock). The arrows take no touches while the
// book turns and always take them again when it ends; the gate's trigger
// (switchLevelAfterUnlock) waits for a running turn.
//
// The five decoration clips are converted once per run from the bundles of
// the "mapScene" group by the timeline player (scaled 1.28) and kept; a
// bundle that fails to convert counts as done and its decoration is left
// out. The clips' textures are their own, so they outlive the group.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Lifetime.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/TurningImage.h"
#include "platform/display/RenderTexture.h"
#include "platform/timeline/TimelinePlayer.h"
#include "platform/ui/Button.h"
#include "quarryDeal/interfaces/IMapView.h"
#include "quarryDeal/manager/SceneAssetManager.h"
#include "quarryDeal/view/BaseView.h"
#include "quarryDeal/view/map/MapLevel.h"
#include "quarryDeal/view/map/MysteryChestView.h"

namespace quarryDeal::view {

class MapView : public BaseView, public interfaces::IMapView {
public:
    static constexpr double TURN_SECONDS = 0.8;
    // Of the turn's time, the share the new page's fade-in takes.
    static constexpr double FADE_IN_SHARE = 0.8;
    static constexpr double FADED_ALPHA = 0.1;
    // Stage units: the page's width and its spine; where the book stands in the view.
    static constexpr double PAGE_WIDTH = 800;
    static constexpr double SPINE_X = 400;
    static constexpr double BOOK_X = DESIGN_WIDTH / 2 - SPINE_X;
    static constexpr double BOOK_LIFT = 13;
    static constexpr double FACE_SCALE = 0.8;
    static constexpr const char* BRAMBLE = "brambleHovering";
    static constexpr const char* FISH = "fishAnimation";
    static constexpr const char* BUTTERFLY = "butterflyFlight";
    static constexpr const char* WHIRL = "whirlLastLevel";
    static constexpr const char* FROG = "frogJumpAnimation";
    static const std::vector<std::string>& clipNames();

    // The area on the page, kept across visits (cleared by clean).
    static const std::shared_ptr<model::CountryData>& currentCountryData() { return _currentCountryData; }
    // The converted clips by name (those that converted).
    static const std::map<std::string, platform::timeline::TimelineClipPtr>& clips() { return _clips; }
    static bool animationsConverted() { return _converted; }
    // Where the bundles' bytes come from; none: the "mapScene" asset group.
    static std::function<manager::ZipBytes(const std::string& name)>& bundleSource();
    // Clips and flags dropped.
    static void resetForTests();

    MapView();
    ~MapView() override;

    // ---- IMapView
    platform::EventDispatcher& events() override { return *this; }
    std::shared_ptr<platform::display::DisplayObject> display() override { return shared_from_this(); }
    void loadAnimations() override;
    void createView() override;
    void prepareArrows(int shownIndex, int highestIndex) override;
    std::shared_ptr<model::Player> prepareCountryMap(const std::shared_ptr<model::CountryData>& area,
                                                     int currentGlobalLevel, unsigned totalStars) override;
    void switchLevelAfterUnlock() override;
    bool turnPage(int direction) override;
    bool isTurning() const override { return _turning; }
    int shownCountryId() const override;
    bool takesTouches() const override;
    void setTakesTouches(bool on) override { setTouchable(on); }
    void clean() override;

    // Title and star count of the shown area.
    void updateAreaInfo();

    // ---- parts, for tests
    const std::shared_ptr<platform::display::DisplayObjectContainer>& book() const { return _book; }
    const std::shared_ptr<platform::display::DisplayObjectContainer>& page() const { return _page; }
    const std::shared_ptr<platform::ui::Button>& leftArrow() const { return _left; }
    const std::shared_ptr<platform::ui::Button>& rightArrow() const { return _right; }
    const std::vector<MapLevelPtr>& levels() const { return _levels; }
    // The chests of the page (opened ones stay until the page is rebuilt).
    const std::vector<std::shared_ptr<MysteryChestView>>& chests() const { return _chests; }
    double copyRatio() const { return _copyRatio; }
    // The four turning halves while the book turns.
    const std::vector<std::shared_ptr<platform::display::TurningImage>>& turningHalves() const { return _halves; }
    int pendingConversions() const { return _pending; }

private:
    struct Capture {
        platform::display::RenderTexturePtr texture;
        std::shared_ptr<platform::display::TurningImage> left, right;
    };
    Capture copyAsBitmapData(platform::display::DisplayObject& page);
    void onArrow(int direction);
    void setArrowsFor(int target);
    void setArrowsTouchable(bool on);
    void startTurn();
    void endTurn();
    void dropTurn();
    void placeDecorations(int currentGlobalLevel, const platform::display::Point* currentLevelAt);
    void takeOffDecorations(bool keepBramble);
    void brambleOnTop();
    void cleanPage();

    std::shared_ptr<platform::display::DisplayObjectContainer> _book;
    std::shared_ptr<platform::display::DisplayObjectContainer> _page;
    std::shared_ptr<platform::ui::Button> _left, _right;
    std::vector<MapLevelPtr> _levels;
    std::vector<std::shared_ptr<MysteryChestView>> _chests;
    int _highest = 0;
    int _pending = 0;
    double _copyRatio = 0.5;
    // A turn: the old page's halves, its direction, the new page's capture.
    bool _turning = false;
    bool _pageRequested = false;
    int _direction = 1;
    bool _unlockTurnWaiting = false;
    Capture _old, _new;
    std::vector<std::shared_ptr<platform::display::TurningImage>> _halves;
    platform::Lifetime _lifetime;

    static std::shared_ptr<model::CountryData> _currentCountryData;
    static std::map<std::string, platform::timeline::TimelineClipPtr> _clips;
    static bool _converted;
};

}  // namespace quarryDeal::view
