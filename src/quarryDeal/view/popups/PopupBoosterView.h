// One pre-level booster slot of the level intro popup, bound to the group
// "booster_<index>" of its layout: the booster's picture ("iconContainer"),
// a toggle placed in "active" and the price tag "inactive" (its
// "costTextField" and "currency" sign).
//
// A tap switches the booster on when the player can pay: the price is taken
// at once (PurchaseManager.purchaseLocal) and the tag hidden; a second tap
// gives it back (refundLocal). A player who cannot pay gets NOT_ENOUTH.
// refund() gives an active slot's price back without changing its look;
// the slot is then no longer active, so nothing is refunded twice.
#pragma once

#include <memory>
#include <optional>

#include "platform/core/Lifetime.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/events/EventDispatcher.h"
#include "platform/ui/Button.h"
#include "quarryDeal/model/Price.h"

namespace quarryDeal::view {

class PopupBoosterView : public platform::EventDispatcher {
public:
    static constexpr const char* NOT_ENOUTH = "NOT_ENOUTH";

    PopupBoosterView(std::shared_ptr<platform::display::DisplayObjectContainer> group, model::Price price, int index);
    ~PopupBoosterView() override;

    int index() const { return _index; }
    const model::Price& price() const { return _price; }
    bool active() const { return _active; }
    bool enabled() const { return _enabled; }
    // False disables the toggle for good (grey, taps ignored); true changes nothing.
    void setEnabled(bool on);
    void refund();
    void clean();

    const std::shared_ptr<platform::ui::ToggleButton>& toggle() const { return _toggle; }
    // The toggle rule, as a tap runs it.
    void onTap();

private:
    std::string itemName() const;
    void showActive(bool on);

    std::shared_ptr<platform::display::DisplayObjectContainer> _group;
    std::shared_ptr<platform::display::DisplayObjectContainer> _priceTag;
    std::shared_ptr<platform::ui::ToggleButton> _toggle;
    model::Price _price;
    int _index;
    bool _active = false, _enabled = true;
    platform::Lifetime _lifetime;
};

}  // namespace quarryDeal::view
