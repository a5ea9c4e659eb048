/*
 * Answers the map controller without drawing: it stores what it is told and turns taps and page
 * turns into IMapView events. The shown area and the highest index, set by prepareArrows() and
 * prepareCountryMap(), decide where an arrow may lead. A turn only asks for the change by event;
 * the shown area moves when the controller prepares the new page.
 */
#include "quarryDeal/testing/HeadlessMapView.h"

#include "quarryDeal/model/CountryData.h"
#include "quarryDeal/model/Player.h"
#include "quarryDeal/view/map/MapNavigation.h"

namespace quarryDeal::testing {

using interfaces::IMapView;
using platform::Value;
namespace nav = view::map_navigation;

HeadlessMapView::HeadlessMapView() : _root(std::make_shared<view::BaseView>()) {}

HeadlessMapView::~HeadlessMapView() { _lifetime.reset(); }

void HeadlessMapView::loadAnimations() {
    // Counted even when the animations are held, so a test can see the request before
    // finishAnimations() answers it.
    ++loadCalls;
    if (!_hold) _events.dispatchEventWith(IMapView::ANIMATIONS_LOADED);
}

void HeadlessMapView::finishAnimations() {
    _hold = false;
    if (!cleaned) _events.dispatchEventWith(IMapView::ANIMATIONS_LOADED);
}

void HeadlessMapView::prepareArrows(int shownIndex, int highest) {
    _shown = shownIndex;
    highestIndex = highest;
}

std::shared_ptr<model::Player> HeadlessMapView::prepareCountryMap(const std::shared_ptr<model::CountryData>& area,
                                                                  int current, unsigned stars) {
    // Returns before touching anything, so a null area leaves the previous page's data in place.
    if (!area) return nullptr;
    _shown = static_cast<int>(area->countryID());
    pages.push_back(area->countryName());
    currentGlobalLevel = current;
    totalStars = stars;
    return nav::passedFriend(*area, current);
}

void HeadlessMapView::switchLevelAfterUnlock() {
    // Direction 1 is one page forward. A negative target means there is no such page, and then
    // nothing happens.
    if (nav::arrowTarget(_shown, 1, highestIndex) >= 0) turnPage(1);
}

// True only when CHANGE_COUNTRY was raised. A gated target opens its popup and returns false; the
// popup's callback tries the turn again through switchLevelAfterUnlock(), which checks the gate
// afresh.
bool HeadlessMapView::turnPage(int direction) {
    const int target = nav::arrowTarget(_shown, direction, highestIndex);
    if (target < 0 || cleaned) return false;
    if (nav::isGated(target)) {
        nav::openGatePopup(target, [this] { switchLevelAfterUnlock(); }, _lifetime);
        return false;
    }
    _events.dispatchEventWith(IMapView::CHANGE_COUNTRY, false, Value::object({{"countryId", target}}));
    return true;
}

void HeadlessMapView::tapLevel(int levelNumber) {
    if (!cleaned) _events.dispatchEventWith(IMapView::START_MINIGAME, false, Value(levelNumber));
}

void HeadlessMapView::clean() {
    // Set first, so that taps, turns and finishAnimations() raise nothing from here on.
    cleaned = true;
    _lifetime.reset();
    _root->clean();
}

}  // namespace quarryDeal::testing
