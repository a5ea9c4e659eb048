// The map view without pictures, for tests and headless tools: it keeps
// what the controller asked of it and behaves as the real view does towards
// it (the arrows' reach and gates, the passed friend, the events), with no
// page turn: a turn raises "CHANGE_COUNTRY" at once. The decoration clips
// are ready at once unless holdAnimations() was called; then
// finishAnimations() reports them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Lifetime.h"
#include "platform/events/EventDispatcher.h"
#include "quarryDeal/interfaces/IMapView.h"
#include "quarryDeal/view/BaseView.h"

namespace quarryDeal::testing {

class HeadlessMapView : public interfaces::IMapView {
public:
    HeadlessMapView();
    ~HeadlessMapView() override;

    platform::EventDispatcher& events() override { return _events; }
    std::shared_ptr<platform::display::DisplayObject> display() override { return _root; }
    void loadAnimations() override;
    void createView() override { ++created; }
    void prepareArrows(int shownIndex, int highestIndex) override;
    std::shared_ptr<model::Player> prepareCountryMap(const std::shared_ptr<model::CountryData>& area,
                                                     int currentGlobalLevel, unsigned totalStars) override;
    void switchLevelAfterUnlock() override;
    bool turnPage(int direction) override;
    bool isTurning() const override { return false; }
    int shownCountryId() const override { return _shown; }
    bool takesTouches() const override { return _touchable; }
    void setTakesTouches(bool on) override { _touchable = on; }
    void clean() override;

    // ---- for tests
    void holdAnimations() { _hold = true; }
    void finishAnimations();
    // A tap on the plate of level n of the page.
    void tapLevel(int levelNumber);

    int created = 0;
    int loadCalls = 0;
    bool cleaned = false;
    int highestIndex = 0;
    // The areas of the pages built, in order.
    std::vector<std::string> pages;
    int currentGlobalLevel = 0;
    unsigned totalStars = 0;

private:
    platform::EventDispatcher _events;
    std::shared_ptr<view::BaseView> _root;
    int _shown = -1;
    bool _touchable = true;
    bool _hold = false;
    platform::Lifetime _lifetime;
};

}  // namespace quarryDeal::testing
