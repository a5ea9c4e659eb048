/*
 * Holds the process-wide registry that maps style names to skinning functions, created on first
 * use. Applying a style looks up its function and runs it on the control; a missing or empty
 * function leaves the control untouched and goes to reportUnknown.
 */
#include "platform/ui/Theme.h"

#include "platform/core/Log.h"
#include "platform/ui/Callout.h"

namespace platform::ui {

namespace {
std::unique_ptr<Theme>& slot() {
    static std::unique_ptr<Theme> theme;
    return theme;
}
}  // namespace

Theme& Theme::instance() {
    auto& s = slot();
    if (!s) s.reset(new Theme());
    return *s;
}

// References taken from instance() dangle after this; the next instance() call builds an empty
// theme.
void Theme::resetForTests() { slot().reset(); }

void Theme::setButtonStyle(const std::string& name, ButtonStyle style) { _buttons[name] = std::move(style); }

bool Theme::applyButtonStyle(const std::string& name, Button& button) {
    auto it = _buttons.find(name);
    if (it == _buttons.end() || !it->second) {
        reportUnknown("button", name);
        return false;
    }
    it->second(button);
    return true;
}

void Theme::setScrollBarStyle(const std::string& name, ScrollBarStyle style) { _scrollBars[name] = std::move(style); }

bool Theme::applyScrollBarStyle(const std::string& name, ScrollBar& bar) {
    auto it = _scrollBars.find(name);
    if (it == _scrollBars.end() || !it->second) {
        reportUnknown("scroll bar", name);
        return false;
    }
    it->second(bar);
    return true;
}

void Theme::applyCalloutSkin(Callout& callout) const {
    if (_callout) _callout(callout);
}

void Theme::reportUnknown(const std::string& kind, const std::string& name) {
    // insert().second is true only for a new entry, so each kind and name pair is logged once.
    if (_reported.insert(kind + ":" + name).second)
        Log::warn("ui", "theme: no " + kind + " style \"" + name + "\"; the control keeps a plain look");
}

}  // namespace platform::ui
