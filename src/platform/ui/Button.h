// Buttons and toggle buttons.
//
// A button shows one skin for its state (up, hover, down, disabled; a look
// without a skin of its own shows the default skin), stretched to the
// button's size, an optional icon (with a hover icon) and an optional label
// in a bitmap font. Without an explicit size the button takes its default
// skin's size, or, with no skin, the size of its label and icon.
//
// Touches: a touch that begins on the button presses it (down). While held,
// the button is down when the touch is over it (or always, with
// keepDownStateOnRollOut) and up otherwise. When the touch ends over the
// button it triggers ("triggered", after its click sound), unless a long
// press fired meanwhile; ending elsewhere only brings it up. A hovering
// pointer gives the hover state. Every change of state raises "stateChange"
// with the new state's name. Long press ("longPress"), when enabled, fires
// once the touch has been held on the button for the long-press time
// (default 0.5 s) on the button's clock (the application's root clock unless
// set); it is called off when the touch leaves the button.
//
// The click sound is a sound of a sound group (default "sounds") and its
// subgroup (default "common"), both changeable at any time.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/Juggler.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "platform/display/Touch.h"
#include "platform/ui/Control.h"
#include "platform/ui/Layouts.h"

namespace platform::ui {

enum class ButtonState { Up, Hover, Down, Disabled };
const char* buttonStateName(ButtonState state);

enum class IconPosition { Left, Right, Top, Bottom, Manual };

class Button : public Control {
public:
    static constexpr double DEFAULT_LONG_PRESS_DURATION = 0.5;
    static constexpr const char* DEFAULT_SOUND_GROUP = "sounds";
    static constexpr const char* DEFAULT_SOUND_SUBGROUP = "common";

    Button();
    ~Button() override;

    // ---- skins (a texture becomes an image of it)
    void setDefaultSkin(display::DisplayObjectPtr skin) { setSkin(Look::Up, std::move(skin)); }
    void setDefaultSkin(const display::TexturePtr& texture) { setSkin(Look::Up, imageOf(texture)); }
    void setHoverSkin(display::DisplayObjectPtr skin) { setSkin(Look::Hover, std::move(skin)); }
    void setHoverSkin(const display::TexturePtr& texture) { setSkin(Look::Hover, imageOf(texture)); }
    void setDownSkin(display::DisplayObjectPtr skin) { setSkin(Look::Down, std::move(skin)); }
    void setDownSkin(const display::TexturePtr& texture) { setSkin(Look::Down, imageOf(texture)); }
    void setDisabledSkin(display::DisplayObjectPtr skin) { setSkin(Look::Disabled, std::move(skin)); }
    void setDisabledSkin(const display::TexturePtr& texture) { setSkin(Look::Disabled, imageOf(texture)); }
    const display::DisplayObjectPtr& defaultSkin() const { return _skins[int(Look::Up)].object; }
    // The skin shown now (after validation).
    const display::DisplayObjectPtr& currentSkin() const { return _shownSkin; }

    // ---- label
    const std::string& label() const { return _label; }
    void setLabel(std::string text);
    // A bitmap font by name (see display::FontRegistry); size 0: the font's own.
    void setLabelFont(std::string fontName, double size = 0, std::uint32_t color = 0xFFFFFF);
    void setLabelFontSize(double size);
    void setLabelColor(std::uint32_t color);
    void setLabelOffset(double x, double y);
    // Shrink the label's text until it fits the room beside the icon (on by default).
    void setShrinkLabelToFit(bool on);
    // The label's text field; nullptr while the label is empty.
    display::TextField* labelField() const { return _labelField.get(); }

    // ---- icon
    void setIcon(display::DisplayObjectPtr icon) { setIconFor(IconLook::Default, std::move(icon)); }
    void setIcon(const display::TexturePtr& texture) { setIconFor(IconLook::Default, imageOf(texture)); }
    void setHoverIcon(display::DisplayObjectPtr icon) { setIconFor(IconLook::Hover, std::move(icon)); }
    void setHoverIcon(const display::TexturePtr& texture) { setIconFor(IconLook::Hover, imageOf(texture)); }
    const display::DisplayObjectPtr& icon() const { return _icons[int(IconLook::Default)]; }
    // Where the icon stands beside the label, `gap` apart; the icon and the
    // label are centred together. Manual: the icon's top-left corner at the
    // icon offset from the button's, the label centred on its own.
    void setIconPosition(IconPosition p);
    void setGap(double gap);
    void setIconOffset(double x, double y);
    void setPadding(double all) { setPaddings(all, all, all, all); }
    void setPaddings(double top, double right, double bottom, double left);
    // Moves icon and label while the button is down (a pressed look).
    void setDownOffset(double x, double y);

    // ---- state
    ButtonState state() const { return _state; }
    bool isEnabled() const { return _enabled; }
    void setEnabled(bool on);
    bool keepDownStateOnRollOut() const { return _keepDown; }
    void setKeepDownStateOnRollOut(bool on) { _keepDown = on; }

    // ---- long press
    bool isLongPressEnabled() const { return _longPressEnabled; }
    void setLongPressEnabled(bool on) { _longPressEnabled = on; }
    double longPressDuration() const { return _longPressDuration; }
    void setLongPressDuration(double seconds) { _longPressDuration = seconds; }
    // The clock long presses are timed on; nullptr: the application's root clock.
    void setLongPressClock(std::shared_ptr<anim::Juggler> clock) { _clock = std::move(clock); }

    // ---- click sound ("" for none)
    const std::string& clickSound() const { return _clickSound; }
    void setClickSound(std::string soundName) { _clickSound = std::move(soundName); }
    const std::string& clickSoundGroup() const { return _soundSubgroup; }
    void setClickSoundGroup(std::string subgroup) { _soundSubgroup = std::move(subgroup); }
    const std::string& clickSoundTopGroup() const { return _soundGroup; }
    void setClickSoundTopGroup(std::string group) { _soundGroup = std::move(group); }

    // ---- theme
    // Skins the button with a named style of the theme (logged when unknown).
    void setStyleName(const std::string& name);
    const std::string& styleName() const { return _styleName; }

    // Forgets the touch it follows, without triggering (a list that starts
    // scrolling under a finger calls it).
    void cancelTouch();

    // The whole rectangle of the button takes touches; the parts inside it never do.
    display::DisplayObject* hitTest(const display::Point& localPoint) override;
    void dispose() override;

protected:
    enum class Look { Up = 0, Hover, Down, Disabled, Selected, SelectedHover, Count };
    enum class IconLook { Default = 0, Hover, Selected, Count };

    void setSkin(Look look, display::DisplayObjectPtr skin);
    const display::DisplayObjectPtr& skin(Look look) const { return _skins[int(look)].object; }
    void setIconFor(IconLook look, display::DisplayObjectPtr icon);
    const display::DisplayObjectPtr& iconFor(IconLook look) const { return _icons[int(look)]; }
    static display::DisplayObjectPtr imageOf(const display::TexturePtr& texture);

    // What to show for the present state; subclasses add looks.
    virtual Look lookForState() const;
    virtual display::DisplayObjectPtr iconForState() const;

    // Touch handling; subclasses with their own rules override it.
    virtual void handleTouch(display::TouchEvent& event);
    // Sets the state, raising "stateChange" when it changes (or always, when asked).
    void setState(ButtonState state, bool announceAlways = false);
    // Plays the click sound and raises "triggered".
    virtual void trigger();
    void playClickSound();
    // The object the stage finds under the touch is this button or lies in it.
    bool isTouchInside(const display::Touch& touch) const;
    void startLongPress();
    void stopLongPress();

    void update() override;

    int _touchId = -1;          // the touch followed, -1 for none
    bool _longPressed = false;  // a long press fired during the followed touch

private:
    struct SkinSlot {
        display::DisplayObjectPtr object;
        double naturalWidth = 0, naturalHeight = 0;
    };
    void show(display::DisplayObjectPtr& shown, const display::DisplayObjectPtr& wanted, int index);
    display::Point naturalSize() const;
    void layoutContent(double w, double h);

    std::array<SkinSlot, int(Look::Count)> _skins;
    std::array<display::DisplayObjectPtr, int(IconLook::Count)> _icons;
    display::DisplayObjectPtr _shownSkin, _shownIcon;
    std::string _label;
    std::shared_ptr<display::TextField> _labelField;
    std::string _fontName;
    double _fontSize = 0;
    std::uint32_t _labelColor = 0xFFFFFF;
    bool _shrinkLabel = true;
    display::Point _labelOffset, _iconOffset, _downOffset;
    IconPosition _iconPosition = IconPosition::Left;
    double _gap = 0;
    Paddings _paddings;

    ButtonState _state = ButtonState::Up;
    bool _enabled = true;
    bool _keepDown = false;
    bool _longPressEnabled = false;
    double _longPressDuration = DEFAULT_LONG_PRESS_DURATION;
    std::shared_ptr<anim::Juggler> _clock;
    std::shared_ptr<anim::DelayedCall> _longPressCall;
    Lifetime _longPressLifetime;
    std::string _clickSound;
    std::string _soundGroup = DEFAULT_SOUND_GROUP;
    std::string _soundSubgroup = DEFAULT_SOUND_SUBGROUP;
    std::string _styleName;
    Listener _touchListener, _removedListener;
};

// A button that is selected or not, with looks for normal, hover, selected,
// selected-hover and disabled (selected and pressed shows the selected
// look), and an icon shown while selected. A tap flips the selection when
// isToggle is on (the default); with it off only code selects it. Every
// change of the selection raises "change".
class ToggleButton : public Button {
public:
    bool isSelected() const { return _selected; }
    void setSelected(bool on);
    bool isToggle() const { return _isToggle; }
    void setToggle(bool on) { _isToggle = on; }

    void setSelectedSkin(display::DisplayObjectPtr skin) { setSkin(Look::Selected, std::move(skin)); }
    void setSelectedSkin(const display::TexturePtr& texture) { setSkin(Look::Selected, imageOf(texture)); }
    void setSelectedHoverSkin(display::DisplayObjectPtr skin) { setSkin(Look::SelectedHover, std::move(skin)); }
    void setSelectedHoverSkin(const display::TexturePtr& texture) { setSkin(Look::SelectedHover, imageOf(texture)); }
    // Shown in place of the icon while selected.
    void setSelectedIcon(display::DisplayObjectPtr icon) { setIconFor(IconLook::Selected, std::move(icon)); }
    void setSelectedIcon(const display::TexturePtr& texture) { setIconFor(IconLook::Selected, imageOf(texture)); }

protected:
    Look lookForState() const override;
    display::DisplayObjectPtr iconForState() const override;
    void trigger() override;

private:
    bool _selected = false;
    bool _isToggle = true;
};

using ButtonPtr = std::shared_ptr<Button>;
using ToggleButtonPtr = std::shared_ptr<ToggleButton>;

// Toggles of which one at a time is selected. Selecting one deselects the
// others; with selection required (the default) the first toggle added is
// selected and the selected one cannot be deselected by a tap. Raises
// "change" when the selected toggle changes.
class ToggleGroup : public EventDispatcher {
public:
    ToggleGroup() = default;
    ~ToggleGroup() override;

    void addItem(const ToggleButtonPtr& item);
    void removeItem(const ToggleButton* item);
    void removeAllItems();
    int numItems() const { return static_cast<int>(_items.size()); }
    ToggleButtonPtr getItemAt(int index) const;

    int selectedIndex() const { return _selected; }
    // -1 deselects all (when selection is not required).
    void setSelectedIndex(int index);
    ToggleButtonPtr selectedItem() const { return getItemAt(_selected); }
    bool isSelectionRequired() const { return _selectionRequired; }
    void setSelectionRequired(bool on) { _selectionRequired = on; }

private:
    void itemChanged(ToggleButton* item);
    void apply(int index);

    std::vector<ToggleButtonPtr> _items;
    std::vector<ListenerHandle> _handles;
    Lifetime _lifetime;  // the items' CHANGE listeners, dropped with the group
    int _selected = -1;
    bool _selectionRequired = true;
    bool _applying = false;
};

}  // namespace platform::ui
