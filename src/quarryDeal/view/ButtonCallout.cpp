/*
 * Keeps at most one callout open through a single function-local state that the static methods
 * share. Both show() and showTimed() go through open(), which first closes the current callout,
 * then skins, fills and places a new one, records it and hands it to a popup manager. show() then
 * ties the callout to its origin's events, while showTimed() leaves the closing to a delayed call
 * on the root clock. The listeners on callout and origin share one lifetime, so forgetting the
 * callout drops them together; the timer has its own lifetime and outlives a close.
 */
#include "quarryDeal/view/ButtonCallout.h"

#include "platform/ui/Button.h"
#include "platform/ui/Theme.h"
#include "platform/ui/UiEvents.h"
#include "quarryDeal/view/RootClock.h"

namespace quarryDeal::view {

using platform::Event;
using platform::display::DisplayObjectPtr;
using platform::ui::Callout;
using platform::ui::CalloutPtr;

namespace {

struct State {
    CalloutPtr open;
    platform::Lifetime watch;  // the origin's state changes, the callout's own close
    // Non-null exactly while a timed close is pending; hasTimedClose() reads nothing else.
    std::shared_ptr<platform::anim::DelayedCall> timedClose;
    // Kept apart from watch, because hideCallout() resets watch and must leave a pending timed
    // close running.
    platform::Lifetime timed;
};

State& state() {
    static State s;
    return s;
}

void cancelTimedClose() {
    State& s = state();
    if (s.timedClose) s.timedClose->cancel();
    s.timedClose.reset();
    s.timed.reset();
}

}  // namespace

CalloutPtr ButtonCallout::openCallout() { return state().open; }

bool ButtonCallout::hasTimedClose() { return state().timedClose != nullptr; }

void ButtonCallout::hideCallout() {
    State& s = state();
    // Dropped before close() runs, so the CLOSE listener does not come back into this state during
    // a close made here.
    s.watch.reset();
    // Moved to a local first, so openCallout() already answers null while the callout closes.
    CalloutPtr callout = std::move(s.open);
    s.open.reset();
    if (!callout) return;
    callout->setDisposesContent(true);
    callout->close(true);
    callout->removeEventListeners();
}

CalloutPtr ButtonCallout::open(DisplayObjectPtr content, const DisplayObjectPtr& origin, const std::string& side,
                               bool isModal, const SkinFactory& skin, OverlayFactory overlay) {
    hideCallout();
    auto callout = std::make_shared<Callout>();
    if (skin) {
        skin(*callout);
    } else {
        // The theme's bubble closes by the rules above only, not by a touch
        // elsewhere (pressing another button leaves it open).
        platform::ui::Theme::instance().applyCalloutSkin(*callout);
        callout->setClosesOnTouchBeganOutside(false);
    }
    callout->setDisposesContent(true);
    callout->setContent(std::move(content));
    callout->setOrigin(origin);
    callout->setSide(platform::ui::calloutSideFromName(side));

    State& s = state();
    s.open = callout;
    // A callout that closes by itself (a touch outside it) is forgotten here.
    callout->addEventListener(
        platform::ui::UiEvents::CLOSE,
        [raw = callout.get()](Event&) {
            State& st = state();
            // The raw pointer is only compared, not dereferenced: a close of an earlier callout
            // must not forget the one open now. Capturing the shared pointer instead could keep
            // the callout alive through its own listener.
            if (st.open.get() != raw) return;
            st.watch.reset();
            st.open.reset();
        },
        s.watch);

    // The overlay factory reaches only the layer manager; the static fallback takes none.
    if (auto manager = platform::ui::PopUpManager::getLayerPopupManager(""))
        manager->addPopUp(callout, isModal, false, std::move(overlay));
    else
        platform::ui::PopUpManager::addPopUp(callout, isModal, false);
    callout->validate();
    return callout;
}

CalloutPtr ButtonCallout::show(DisplayObjectPtr content, const DisplayObjectPtr& origin, const std::string& side,
                               bool isModal, const SkinFactory& skin, OverlayFactory overlay) {
    CalloutPtr callout = open(std::move(content), origin, side, isModal, skin, std::move(overlay));
    // Without an origin there is nothing to watch, and the callout stays until something else
    // closes it.
    if (!origin) return callout;
    State& s = state();
    origin->addEventListener(
        platform::ui::UiEvents::STATE_CHANGE,
        [](Event& e) {
            const std::string next = e.data().asString();
            if (next == platform::ui::buttonStateName(platform::ui::ButtonState::Up) ||
                next == platform::ui::buttonStateName(platform::ui::ButtonState::Down))
                hideCallout();
        },
        s.watch);
    origin->addEventListener(
        platform::display::DisplayEvents::REMOVED_FROM_STAGE, [](Event&) { hideCallout(); }, s.watch);
    return callout;
}

CalloutPtr ButtonCallout::showTimed(DisplayObjectPtr content, const DisplayObjectPtr& origin, const std::string& side,
                                    bool isModal, const SkinFactory& skin, OverlayFactory overlay) {
    CalloutPtr callout = open(std::move(content), origin, side, isModal, skin, std::move(overlay));
    // open() does not touch the timer, so the earlier one is cancelled here. Otherwise, with calls
    // at 0 s and 2 s, the first timer would close the second callout at 3 s, after 1 s instead of
    // 3.
    cancelTimedClose();
    State& s = state();
    s.timedClose = rootClock()->delayedCall(
        [] {
            // Cleared first, so hasTimedClose() is already false while the callout closes.
            state().timedClose.reset();
            hideCallout();
        },
        TIMED_CLOSE_DELAY, s.timed);
    return callout;
}

// Unlike hideCallout(), this drops the pointer without calling close() on the callout.
void ButtonCallout::resetForTests() {
    cancelTimedClose();
    State& s = state();
    s.watch.reset();
    s.open.reset();
}

}  // namespace quarryDeal::view
