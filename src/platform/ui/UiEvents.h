// Names of the events the controls raise.
#pragma once

namespace platform::ui {

struct UiEvents {
    // A button was tapped: the touch began on it and ended on it. No data.
    static constexpr const char* TRIGGERED = "triggered";
    // A button's state changed; data: the new state's name ("up", "hover", "down", "disabled").
    static constexpr const char* STATE_CHANGE = "stateChange";
    // A touch has been held on a button for its long-press time. No data.
    static constexpr const char* LONG_PRESS = "longPress";
    // A toggle's selection, a toggle group's choice, a list's selection, a
    // scroll bar's value or a collection's content changed.
    static constexpr const char* CHANGE = "change";
    // A list's scroll position changed (by touch, by its scroll bar or by code).
    static constexpr const char* SCROLL = "scroll";
    // A drag of a list began / ended.
    static constexpr const char* SCROLL_START = "scrollStart";
    static constexpr const char* SCROLL_COMPLETE = "scrollComplete";
    // A list made a new row renderer; data: Value::ref<ListItemRenderer>.
    static constexpr const char* RENDERER_ADD = "rendererAdd";
    // A callout closed.
    static constexpr const char* CLOSE = "close";
    // Items added to or removed from a collection; data {index}.
    static constexpr const char* ADD_ITEM = "addItem";
    static constexpr const char* REMOVE_ITEM = "removeItem";
    // A collection was emptied or replaced as a whole.
    static constexpr const char* RESET = "reset";
};

}  // namespace platform::ui
