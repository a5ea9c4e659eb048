// The game's one tooltip: a callout beside a button, at most one open at a
// time.
//
// show() opens a tooltip that closes when its origin button next changes to
// its up or its down state, or leaves the stage. showTimed() opens one that
// ignores its button and closes 3 s later on the root clock; that timed
// close closes whatever tooltip is open then (also one opened later by
// show()), and only a later showTimed() cancels it. Both close the open
// tooltip first. Closing, by any route (including a touch outside a skin
// that closes so), stops watching the origin, takes the tooltip off the
// popup facade and disposes it with its content.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/Callout.h"
#include "platform/ui/PopUpManager.h"

namespace quarryDeal::view {

class ButtonCallout {
public:
    ButtonCallout() = delete;

    static constexpr double TIMED_CLOSE_DELAY = 3.0;  // seconds, root clock

    using SkinFactory = platform::ui::Callout::SkinFactory;
    using OverlayFactory = platform::ui::LayerPopUpManager::OverlayFactory;

    // `side`: "any" (the side that fits best), "up", "down", "left" or
    // "right". Without a skin factory the theme's callout skin is used.
    static platform::ui::CalloutPtr show(platform::display::DisplayObjectPtr content,
                                         const platform::display::DisplayObjectPtr& origin,
                                         const std::string& side = "any", bool isModal = true,
                                         const SkinFactory& skin = nullptr, OverlayFactory overlay = nullptr);
    static platform::ui::CalloutPtr showTimed(platform::display::DisplayObjectPtr content,
                                              const platform::display::DisplayObjectPtr& origin,
                                              const std::string& side = "any", bool isModal = true,
                                              const SkinFactory& skin = nullptr, OverlayFactory overlay = nullptr);
    // Closes the open tooltip, if any.
    static void hideCallout();

    // The open tooltip, or null.
    static platform::ui::CalloutPtr openCallout();
    // Whether a timed close is pending.
    static bool hasTimedClose();
    // Nothing open, nothing pending.
    static void resetForTests();

private:
    static platform::ui::CalloutPtr open(platform::display::DisplayObjectPtr content,
                                         const platform::display::DisplayObjectPtr& origin, const std::string& side,
                                         bool isModal, const SkinFactory& skin, OverlayFactory overlay);
};

}  // namespace quarryDeal::view
