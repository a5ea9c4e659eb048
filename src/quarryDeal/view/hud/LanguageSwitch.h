// The language button of the top bar and its panel of flags.
//
// The button (in the holder "languageContainer") shows the flag of the
// player's language; a tap opens or closes the panel ("langPanel"), which
// slides in on the root clock. The panel's children are the slots: each
// child whose first child is an image becomes a flag button. The slots show
// the languages of the list other than the one in force, in the list's
// order; a slot's language is the one of the flag it shows, and slots left
// over are hidden. A tap on a slot switches to its language (saved with the
// player's profile), shows the new flags, loads the language's file and
// closes the panel; only the file of the latest switch is taken. Once the
// file is in force the bar is told (onLanguageLoaded).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Lifetime.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/ui/Button.h"

namespace quarryDeal::view::hud {

class LanguageSwitch {
public:
    static constexpr double OPEN_FROM_X = 1040;
    static constexpr double OPEN_X = 790;
    static constexpr double CLOSE_TO_X = 1024;
    static constexpr double CLOSED_X = 1044;
    static constexpr double SLIDE_SECONDS = 0.2;
    static constexpr const char* TOOLTIP_KEY = "change_language";

    // Builds the button into `holder` and the slots of `panel`; either may
    // be null (then that part is missing).
    LanguageSwitch(std::shared_ptr<platform::display::DisplayObjectContainer> holder,
                   std::shared_ptr<platform::display::DisplayObjectContainer> panel);
    ~LanguageSwitch();

    // Called after the file of a switch came into force.
    void setOnLanguageLoaded(std::function<void()> fn) { _onLoaded = std::move(fn); }

    // ---- what a tap does
    void togglePanel();
    void openPanel();
    void closePanel();
    // Closed, hidden and out of the way at once, without the slide.
    void closePanelAtOnce();
    // The slot showing `languageId` was tapped (nothing when none shows it).
    bool tapSlot(const std::string& languageId);

    // ---- state
    const std::shared_ptr<platform::ui::Button>& button() const { return _button; }
    const std::shared_ptr<platform::display::DisplayObjectContainer>& panel() const { return _panel; }
    bool isOpen() const { return _open; }
    // The flag code shown by the button ("eng", "pl", ...).
    const std::string& buttonFlag() const { return _buttonFlag; }
    // The languages the shown slots offer, in slot order.
    std::vector<std::string> offered() const;
    // The slot button offering `languageId`, or null.
    std::shared_ptr<platform::ui::Button> slotFor(const std::string& languageId) const;

    void clean();

private:
    struct Slot {
        std::shared_ptr<platform::display::DisplayObjectContainer> holder;
        std::shared_ptr<platform::ui::Button> button;
        std::string language;
    };
    void showFlags();
    void switchTo(const std::string& languageId);

    std::shared_ptr<platform::display::DisplayObjectContainer> _holder, _panel;
    std::shared_ptr<platform::ui::Button> _button;
    std::string _buttonFlag;
    std::vector<Slot> _slots;
    bool _open = false;
    int _switches = 0;
    std::function<void()> _onLoaded;
    platform::Lifetime _lifetime;  // listeners and loads
    platform::Lifetime _slide;     // the panel's motion
};

}  // namespace quarryDeal::view::hud
