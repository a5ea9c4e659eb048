// One booster slot of the top bar over a level, over two groups of the
// layout: the slot's card ("boostContainer_" + N, with "buttonContainer" and
// "iconContainer") and its count ("boostAmount_" + N, with "buyButton",
// "deselectButton" and the text "innerTextField").
//
// States: ready (a count above 0: a tap arms or uses the booster), armed
// (selected, the red deselect ribbon shows; a tap on either disarms), empty
// (count 0: the purple buy ribbon shows and taps on the slot count for
// nothing) and buying (the buy ribbon locked until the purchase answers).
// While the level's input is locked (touchable(false)) the slot button and
// the buy ribbon take no touches; the deselect ribbon still does.
//
// The slot raises TAPPED for a tap on its button or its deselect ribbon and
// BUY for a tap on its buy ribbon; the top bar turns them into bus events.
// It hears "update" + its booster name {value} itself: the count shows and
// the slot is deselected. A long press shows a tooltip for 3 s (the booster's
// name and text on the slot, its price on the buy ribbon) and counts as no tap.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/core/Lifetime.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/events/EventDispatcher.h"
#include "platform/ui/Button.h"
#include "quarryDeal/model/Price.h"

namespace quarryDeal::view::hud {

class BoosterView : public platform::EventDispatcher {
public:
    static constexpr const char* TAPPED = "boosterTapped";
    static constexpr const char* BUY = "BUY";
    static constexpr const char* BACKGROUND = "ingame_boost_background";
    static constexpr const char* BACKGROUND_SELECTED = "ingame_boost_background_selected";
    static constexpr const char* BACKGROUND_OVER = "ingame_boost_background_over";
    static constexpr const char* CLICK_SOUND = "permBoostClicked_01";
    // The count group's move to the right, in stage units.
    static constexpr double COUNT_SHIFT_X = 25;
    // The slot icon's side as a share of the slot's.
    static constexpr double ICON_SHARE = 0.8;

    // `price`: what one purchase costs, shown by the buy ribbon's tooltip.
    BoosterView(std::shared_ptr<platform::display::DisplayObjectContainer> cardGroup,
                std::shared_ptr<platform::display::DisplayObjectContainer> countGroup, int slot,
                std::optional<model::Price> price);
    ~BoosterView() override;
    BoosterView(const BoosterView&) = delete;
    BoosterView& operator=(const BoosterView&) = delete;

    int slot() const { return _slot; }
    const std::string& boosterName() const { return _name; }
    // Named with the booster name.
    const std::shared_ptr<platform::ui::ToggleButton>& boosterButton() const { return _button; }
    const std::shared_ptr<platform::ui::Button>& buyButton() const { return _buy; }
    const std::shared_ptr<platform::ui::Button>& deselectButton() const { return _deselect; }
    const std::shared_ptr<platform::display::TextField>& countText() const { return _count; }

    void select();
    bool selected() const;
    void deSelect();
    void lockBuyButton(bool lock);
    bool buyLocked() const { return _buy && !_buy->isEnabled(); }
    void touchable(bool value);
    // The count last heard (0 before any).
    int value() const { return _value; }
    // Shows a count as "update" + the booster name does.
    void updateValue(int value);
    void clean();

    // New untouchable images of a booster's slot icon and big picture; null
    // for a name that is no in-level booster.
    static std::shared_ptr<platform::display::Image> getIconByBoosterName(const std::string& name);
    static std::shared_ptr<platform::display::Image> getBigIconByBoosterName(const std::string& name);
    static std::string iconTextureOf(const std::string& name);
    static std::string bigIconTextureOf(const std::string& name);

private:
    void showTooltip();
    void showPriceTooltip();
    void applyTouchable();

    std::shared_ptr<platform::display::DisplayObjectContainer> _card, _countGroup;
    int _slot;
    std::string _name;
    std::optional<model::Price> _price;
    std::shared_ptr<platform::ui::ToggleButton> _button;
    std::shared_ptr<platform::ui::Button> _buy, _deselect;
    std::shared_ptr<platform::display::TextField> _count;
    int _value = 0;
    bool _touchable = true;
    platform::Lifetime _lifetime;
};

}  // namespace quarryDeal::view::hud
