// A callout: a bubble holding a content object, placed beside an origin
// object with an arrow pointing at it.
//
// The side is where the bubble stands: up (above the origin, arrow at the
// bubble's bottom), down, left, right, or any (the first of down, up, right
// and left with room on the stage, else the one with the most room). The
// bubble is the background skin (usually nine-slice) sized to the content
// plus paddings; the arrow skin of the side facing the origin stands gap
// units outside the background's edge (a negative gap overlaps it), centred
// on the origin as far as the background allows. Arrow skins may carry their
// own pivot and rotation; they are placed by their bounds. The callout
// follows its origin when it moves. It closes when a touch begins outside
// it, and disposes its content when it closes.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Control.h"

namespace platform::ui {

enum class CalloutSide { Any, Up, Down, Left, Right };
// "any", "up", "down", "left", "right"; anything else is Any.
CalloutSide calloutSideFromName(const std::string& name);

class Callout : public Control {
public:
    // Skins a new callout: background, arrows, gaps, paddings.
    using SkinFactory = std::function<void(Callout&)>;

    Callout();
    ~Callout() override;

    // Opens a callout with the skin (the theme's callout skin when none) on
    // `container`, or, without one, through the popup facade's default layer
    // (not centred; modal only when asked). Returns it.
    static std::shared_ptr<Callout> show(display::DisplayObjectPtr content, display::DisplayObjectPtr origin,
                                         CalloutSide side = CalloutSide::Any,
                                         display::DisplayObjectContainer* container = nullptr, bool isModal = false,
                                         const SkinFactory& skin = nullptr);

    const display::DisplayObjectPtr& content() const { return _content; }
    void setContent(display::DisplayObjectPtr content);
    std::shared_ptr<display::DisplayObject> origin() const { return _origin.lock(); }
    void setOrigin(const display::DisplayObjectPtr& origin);
    CalloutSide side() const { return _side; }
    void setSide(CalloutSide side);
    // The side chosen for the present place (after validation).
    CalloutSide shownSide() const { return _shownSide; }

    void setBackgroundSkin(display::DisplayObjectPtr skin);
    // The arrow drawn at the bubble's top edge (used when the bubble stands below its origin), and so on.
    void setTopArrowSkin(display::DisplayObjectPtr skin, double gap = 0) { setArrow(0, std::move(skin), gap); }
    void setRightArrowSkin(display::DisplayObjectPtr skin, double gap = 0) { setArrow(1, std::move(skin), gap); }
    void setBottomArrowSkin(display::DisplayObjectPtr skin, double gap = 0) { setArrow(2, std::move(skin), gap); }
    void setLeftArrowSkin(display::DisplayObjectPtr skin, double gap = 0) { setArrow(3, std::move(skin), gap); }
    void setPaddings(double top, double right, double bottom, double left);
    void setPadding(double all) { setPaddings(all, all, all, all); }
    // The arrow shown now, or nullptr.
    display::DisplayObject* shownArrow() const { return _shownArrow; }

    bool closesOnTouchBeganOutside() const { return _closeOnOutside; }
    void setClosesOnTouchBeganOutside(bool on) { _closeOnOutside = on; }
    bool disposesContent() const { return _disposeContent; }
    void setDisposesContent(bool on) { _disposeContent = on; }

    bool isOpen() const { return !_closed; }
    // Takes the callout off its layer, raises "close", disposes the content
    // (when it disposes content) and, when asked, the callout. Once only.
    void close(bool dispose = true);

protected:
    void update() override;
    bool needsUpdate() const override;

private:
    void setArrow(int edge, display::DisplayObjectPtr skin, double gap);
    void listenToStage();
    display::Rectangle originRect() const;

    display::DisplayObjectPtr _content, _background;
    std::weak_ptr<display::DisplayObject> _origin;
    CalloutSide _side = CalloutSide::Any, _shownSide = CalloutSide::Down;
    display::DisplayObjectPtr _arrows[4];
    double _gaps[4] = {0, 0, 0, 0};
    display::DisplayObject* _shownArrow = nullptr;
    double _padTop = 0, _padRight = 0, _padBottom = 0, _padLeft = 0;
    bool _closeOnOutside = true, _disposeContent = true, _closed = false;
    display::Rectangle _lastOrigin;
    Lifetime _stageLifetime;
    Lifetime _lifetime;
};

using CalloutPtr = std::shared_ptr<Callout>;

}  // namespace platform::ui
