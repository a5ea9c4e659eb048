// The base of every popup.
//
// A popup builds its content from the layout of its name (one group
// container, the popup's only child), wires the OK button (the layout's
// "okButton" holder, whose first child is the button's picture), the close
// button (the "closeButton" holder, filled with the theme's close button) and
// the header text "poptop_text". A subclass constructor calls createPopup and
// then the register operations it needs.
//
// Life of a popup: built (constructor); added to a popup layer, whose
// manager calls show(): the content drops from one stage height above to
// y = 0 in 1.3 s (elastic ease-out, root clock), then "popupShown" and
// shown(). OK or close sets the exit code ("ok", "close"), makes the popup
// untouchable and asks its layer to remove it; the layer calls hide(): the
// content rises out of sight in 0.4 s (back ease-in, root clock) and clean()
// raises "popupHidden" {exit, resultData} on the popup, exactly once, and
// takes the popup off its layer. A popup taken away without one of its
// buttons reports exit null.
//
// Disposal is never done while the popup's own code may still be running
// (its tween's completion, its button handlers, listeners of its events):
// clean() only takes the popup off the stage, and the buttons, the content
// and the popup itself are disposed on a later turn of the main loop.
//
// Horizontal centring: the popup (a BaseView) shifts itself by a quarter of
// the stage width beyond 1024, and its content is placed at the popup's own
// x, which gives the second quarter. On the bus event "reorganizeAssets"
// only the popup's own x is taken again.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/Juggler.h"
#include "platform/core/Lifetime.h"
#include "platform/core/Value.h"
#include "platform/ui/Button.h"
#include "platform/ui/PopUpManager.h"
#include "quarryDeal/interfaces/IPopups.h"
#include "quarryDeal/view/BaseView.h"

namespace quarryDeal::view {

class BasePopup : public BaseView, public platform::ui::IPopupContent, public interfaces::IPopup {
public:
    static constexpr const char* POPUP_HIDDEN = "popupHidden";
    static constexpr const char* POPUP_SHOWN = interfaces::IPopup::POPUP_SHOWN;
    static constexpr const char* OK = "ok";
    static constexpr const char* CLOSE = "close";
    // The bus event after which every open popup takes its place again.
    static constexpr const char* REORGANIZE_ASSETS = "reorganizeAssets";

    // Seconds, on the root clock.
    static constexpr double SHOW_DURATION = 1.3;
    static constexpr double HIDE_DURATION = 0.4;
    // What a registered object's brightness rises by while touched.
    static constexpr double HILIGHT_BRIGHTNESS = 0.05;

    // Names of the layout parts the base uses.
    static constexpr const char* OK_BUTTON_HOLDER = "okButton";
    static constexpr const char* CLOSE_BUTTON_HOLDER = "closeButton";
    static constexpr const char* HEADER_TEXT = "poptop_text";

    // `data` is the object the popup was made with (null reads as {}).
    explicit BasePopup(platform::Value data = {});
    ~BasePopup() override;

    // ---- building, called by the subclass constructors
    // Builds the layout of that name from the loaded asset groups, makes it
    // the content and puts it one stage height above its place. False (and
    // an error line) when no group holds the layout.
    virtual bool createPopup(const std::string& layoutName);
    // The "okButton" holder's first child becomes the icon of a button that
    // runs onOkButtonHandler.
    virtual void registerOkButton();
    // The "closeButton" holder is emptied and given a button of the theme's
    // close style that runs onCloseButtonHandler.
    virtual void registerCloseButton();
    // The key's text in "poptop_text", white, in the purple outline font,
    // 3 units lower; nothing when the layout has no such text.
    void setHeader(const std::string& key);

    // ---- ending
    // OK / close as if tapped (the automatic level player uses them).
    void autoOKClick() { onOkButtonHandler(); }
    void autoCloseClick() { onCloseButtonHandler(); }
    // End the popup with "ok" / "close"; only the first end counts.
    virtual void onOkButtonHandler();
    virtual void onCloseButtonHandler();

    // ---- what the popup layer calls
    void show() override;
    // Once only; stops the show motion where it stands.
    void hide() override;
    // After "popupShown"; subclasses call the base first.
    virtual void shown() {}

    // ---- touch highlighting of any display object of the popup
    void registerNewButton(const platform::display::DisplayObjectPtr& object);
    void listenForHilightEvents();
    virtual void hilightClip(platform::display::DisplayObject& object);
    virtual void unhilightClip(platform::display::DisplayObject& object);
    // A registered object was tapped (the touch began and ended on it).
    virtual void buttonTriggered(const platform::display::DisplayObjectPtr& object);

    // Raises "popupHidden" and takes the popup off its layer; once only.
    // The disposal follows on a later turn of the main loop.
    void clean() override;
    void dispose() override;

    // ---- interfaces::IPopup
    platform::EventDispatcher& events() override { return *this; }
    void dismiss() override;

    // ---- state
    // The exit code (a text) or null.
    const platform::Value& exitCode() const { return _exitCode; }
    // The result data or null.
    const platform::Value& resultData() const { return _resultData; }
    const platform::Value& data() const { return _data; }
    const std::shared_ptr<platform::display::DisplayObjectContainer>& content() const { return _content; }
    const std::shared_ptr<platform::ui::Button>& okButton() const { return _okButton; }
    const std::shared_ptr<platform::ui::Button>& closeButton() const { return _closeButton; }
    // The content exists (or the popup has none by design).
    bool isBuilt() const { return _content != nullptr || _noContent; }
    // Its end has begun (a button, removal, hide).
    bool isEnding() const { return _ending; }
    bool isHiding() const { return _hiding; }
    bool isCleaned() const { return _cleaned; }
    // A direct child of the content, or null.
    platform::display::DisplayObjectPtr contentChild(const std::string& name) const;
    const std::vector<platform::display::DisplayObjectPtr>& hilightObjects() const { return _hilightObjects; }

protected:
    void setExitCode(const std::string& code) { _exitCode = code; }
    void setResultData(platform::Value data) { _resultData = std::move(data); }
    // Sets the exit code, makes the buttons and the popup untouchable and
    // asks the popup's layer to remove it (hides it directly when no layer
    // holds it). Nothing after the first end.
    void endWith(const std::string& exitCode);
    // The same end without an exit code: the popup is taken away (out of its
    // layer's queue when it still waits there) and reports exit null.
    void endWithoutExit();
    // For popups that build no content at all.
    void setBuildsNoContent() { _noContent = true; }
    // Ties callbacks into this popup; reset by clean and dispose.
    const platform::Lifetime& lifetime() const { return _lifetime; }
    // A button that fills the holder's box; nullptr when there is no holder.
    std::shared_ptr<platform::ui::Button> makeButtonIn(const std::string& holderName, const std::string& styleName);
    // For subclasses that make their own OK button.
    void setOkButton(std::shared_ptr<platform::ui::Button> button) { _okButton = std::move(button); }
    // This popup, held; null while no shared pointer owns it.
    std::shared_ptr<BasePopup> self();

private:
    void stopSlide();
    void onSlideEnded(bool in);
    void onTouch(platform::Event& event);
    void stopHilighting();
    void scheduleDisposal();

    platform::Value _data;
    platform::Value _exitCode;
    platform::Value _resultData;
    std::shared_ptr<platform::display::DisplayObjectContainer> _content;
    std::shared_ptr<platform::ui::Button> _okButton, _closeButton;
    std::shared_ptr<platform::anim::Animatable> _slide;
    bool _noContent = false;
    bool _ending = false, _hiding = false, _cleaned = false, _disposalScheduled = false;

    std::vector<platform::display::DisplayObjectPtr> _hilightObjects;
    int _trackedTouch = -1;
    std::weak_ptr<platform::display::DisplayObject> _lastTouched;
    bool _listeningForHilight = false;

    platform::Lifetime _lifetime;     // buttons, slides, touches
    platform::Lifetime _busLifetime;  // "reorganizeAssets"
};

using BasePopupPtr = std::shared_ptr<BasePopup>;

}  // namespace quarryDeal::view
