/*
 * Sizes a bubble from its content and paddings, then places it beside an origin object in the
 * parent's coordinate frame. Setters store values or swap child objects and then invalidate;
 * update() measures, chooses the side, swaps the arrow and moves the callout. Since needsUpdate()
 * compares the origin's rectangle with the one last used, validation also picks up a moved origin.
 * While on a stage the callout listens for touches there, and close() takes it apart once,
 * announcing the close before the content is let go.
 */
#include "platform/ui/Callout.h"

#include <algorithm>

#include "platform/app/Application.h"
#include "platform/display/Stage.h"
#include "platform/display/Touch.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/Theme.h"
#include "platform/ui/UiEvents.h"

namespace platform::ui {

using display::DisplayObject;
using display::DisplayObjectPtr;
using display::Matrix;
using display::Point;
using display::Rectangle;

namespace {
enum Edge { TOP = 0, RIGHT = 1, BOTTOM = 2, LEFT = 3 };

// The arrow's box with the arrow at (0, 0), its pivot, scale and rotation applied.
Rectangle restBox(const DisplayObject& arrow) {
    // A control counts with its own size, so parts reaching outside it do not shift the arrow. The
    // box need not start at zero: an arrow turned so that it spans x from -10 to 0 yields x = -10,
    // which update() subtracts when placing it.
    Rectangle local;
    if (auto* c = dynamic_cast<const Control*>(&arrow)) local = {0, 0, c->actualWidth(), c->actualHeight()};
    else local = arrow.getBounds(&arrow);
    return Matrix::compose(0, 0, arrow.pivotX(), arrow.pivotY(), arrow.scaleX(), arrow.scaleY(), arrow.rotation())
        .transformRect(local);
}
}  // namespace

CalloutSide calloutSideFromName(const std::string& name) {
    if (name == "up") return CalloutSide::Up;
    if (name == "down") return CalloutSide::Down;
    if (name == "left") return CalloutSide::Left;
    if (name == "right") return CalloutSide::Right;
    return CalloutSide::Any;
}

Callout::Callout() {
    addEventListener(
        display::DisplayEvents::ADDED_TO_STAGE,
        [this](Event& e) {
            // An event whose target is another object, such as a child, must not touch the stage
            // listener.
            if (e.target() == this) listenToStage();
        },
        _lifetime);
    addEventListener(
        display::DisplayEvents::REMOVED_FROM_STAGE,
        [this](Event& e) {
            if (e.target() == this) _stageLifetime.reset();
        },
        _lifetime);
}

Callout::~Callout() = default;

std::shared_ptr<Callout> Callout::show(DisplayObjectPtr content, DisplayObjectPtr origin, CalloutSide side,
                                       display::DisplayObjectContainer* container, bool isModal,
                                       const SkinFactory& skin) {
    auto callout = std::make_shared<Callout>();
    if (skin) skin(*callout);
    else Theme::instance().applyCalloutSkin(*callout);
    callout->setContent(std::move(content));
    callout->setOrigin(origin);
    callout->setSide(side);
    if (container) container->addChild(callout);
    else PopUpManager::addPopUp(callout, isModal, false);
    // Placement needs a parent, so this runs only after the callout was added; the caller gets it
    // back already laid out.
    callout->validate();
    return callout;
}

void Callout::setContent(DisplayObjectPtr content) {
    if (_content == content) return;
    if (_content && _content->parent() == this) removeChild(_content);
    _content = std::move(content);
    if (_content) addChild(_content);
    invalidate();
}

void Callout::setOrigin(const DisplayObjectPtr& origin) {
    // Only a weak pointer is kept, so the callout does not keep its origin alive. Once the origin
    // is gone, the bubble stays at its last place.
    _origin = origin;
    invalidate();
}

void Callout::setSide(CalloutSide side) {
    _side = side;
    invalidate();
}

void Callout::setBackgroundSkin(DisplayObjectPtr skin) {
    if (_background) _background->removeFromParent(true);
    _background = std::move(skin);
    // Index 0 keeps the background behind content and arrow, in whatever order the setters are
    // called.
    if (_background) addChildAt(_background, 0);
    invalidate();
}

void Callout::setArrow(int edge, DisplayObjectPtr skin, double gap) {
    if (_arrows[edge] && _arrows[edge]->parent() == this) removeChild(_arrows[edge]);
    // _shownArrow is a plain pointer, so it is cleared before the slot gives up what may be the
    // last reference to that arrow.
    if (_arrows[edge].get() == _shownArrow) _shownArrow = nullptr;
    _arrows[edge] = std::move(skin);
    _gaps[edge] = gap;
    invalidate();
}

void Callout::setPaddings(double top, double right, double bottom, double left) {
    _padTop = top;
    _padRight = right;
    _padBottom = bottom;
    _padLeft = left;
    invalidate();
}

Rectangle Callout::originRect() const {
    auto origin = _origin.lock();
    if (!origin || !parent()) return {};
    return origin->getBounds(parent());
}

bool Callout::needsUpdate() const { return !_origin.expired() && parent() && !(originRect() == _lastOrigin); }

void Callout::update() {
    const Rectangle content = _content ? layoutRect(*_content) : Rectangle();
    const double bgW = content.width + _padLeft + _padRight, bgH = content.height + _padTop + _padBottom;
    // Set before the origin is tested, so a callout without origin or parent still has a size. The
    // arrow is not counted: content of 100 by 40 with paddings of 10 gives 120 by 60.
    setActualSize(bgW, bgH);
    if (_background) {
        _background->setWidth(bgW);
        _background->setHeight(bgH);
        placeLayoutRect(*_background, 0, 0);
    }
    if (_content) placeLayoutRect(*_content, _padLeft, _padTop);

    auto origin = _origin.lock();
    DisplayObject* p = parent();
    if (!origin || !p) return;
    const Rectangle o = originRect();
    _lastOrigin = o;
    display::Stage* stage = p->stage() ? p->stage() : app::Application::instance().stage().get();
    Point a(0, 0), b(0, 0);
    if (stage) {
        // The stage corners are brought into the parent's frame, where the origin's rectangle is
        // measured too, so that room and need can be compared.
        a = p->globalToLocal({0, 0});
        b = p->globalToLocal({stage->stageWidth(), stage->stageHeight()});
    }

    auto arrowBox = [&](int edge) { return _arrows[edge] ? restBox(*_arrows[edge]) : Rectangle(); };
    // Room on each side against what the bubble needs there.
    struct Option {
        CalloutSide side;
        int edge;
        double room, need;
    };
    // The order is the order of preference for Any. With a stage bottom at 600, an origin from 510
    // to 550, a bubble height of 60 and a 20 high arrow, down has room 50 against a need of 80, so
    // up is taken with room 510.
    const Option options[4] = {
        {CalloutSide::Down, TOP, b.y - o.bottom(), bgH + arrowBox(TOP).height + _gaps[TOP]},
        {CalloutSide::Up, BOTTOM, o.top() - a.y, bgH + arrowBox(BOTTOM).height + _gaps[BOTTOM]},
        {CalloutSide::Right, LEFT, b.x - o.right(), bgW + arrowBox(LEFT).width + _gaps[LEFT]},
        {CalloutSide::Left, RIGHT, o.left() - a.x, bgW + arrowBox(RIGHT).width + _gaps[RIGHT]},
    };
    const Option* chosen = nullptr;
    // A fixed side is taken even when it lacks room; Any matches no option and leaves the choice
    // to the search below.
    for (const Option& opt : options)
        if (opt.side == _side) chosen = &opt;
    if (!chosen)
        for (const Option& opt : options)
            if (!chosen && opt.room >= opt.need) chosen = &opt;
    // Nothing fits: the smallest shortfall wins, so room 50 for a need of 60 beats room 70 for a
    // need of 100. On a tie the earlier option stays.
    if (!chosen) {
        chosen = &options[0];
        for (const Option& opt : options)
            if (opt.room - opt.need > chosen->room - chosen->need) chosen = &opt;
    }
    _shownSide = chosen->side;

    DisplayObject* arrow = _arrows[chosen->edge].get();
    // Arrows taken off here stay in _arrows, so a later update can show them again.
    for (auto& other : _arrows)
        if (other && other.get() != arrow && other->parent() == this) removeChild(other);
    if (arrow && arrow->parent() != this) addChild(_arrows[chosen->edge]);
    _shownArrow = arrow;
    const Rectangle ab = arrow ? restBox(*arrow) : Rectangle();
    const double gap = _gaps[chosen->edge];

    // std::clamp requires lo <= hi. A bubble 700 wide on a stage of 600 gives hi = -100, and lo is
    // returned so that its left or top edge stays in view.
    auto clampSpan = [](double v, double lo, double hi) { return hi < lo ? lo : std::clamp(v, lo, hi); };
    const double ocx = o.x + o.width / 2, ocy = o.y + o.height / 2;
    double x = 0, y = 0, ax = 0, ay = 0;
    if (chosen->side == CalloutSide::Down || chosen->side == CalloutSide::Up) {
        // The bubble may be pushed off the origin's centre, and the arrow makes up for it: with
        // the centre at 580, a stage of 600 and a bubble of 120, x is 480 and a 20 wide arrow gets
        // ax = 90.
        x = clampSpan(ocx - bgW / 2, a.x, b.x - bgW);
        // The arrow's far edge meets the origin: with its bottom at 200, a 20 high arrow and a gap
        // of -5, y is 215 and ay is -15, which is 200 in the parent.
        y = chosen->side == CalloutSide::Down ? o.bottom() + ab.height + gap : o.top() - ab.height - gap - bgH;
        ax = clampSpan(ocx - x - ab.width / 2, 0, bgW - ab.width);
        ay = chosen->side == CalloutSide::Down ? -gap - ab.height : bgH + gap;
    } else {
        y = clampSpan(ocy - bgH / 2, a.y, b.y - bgH);
        x = chosen->side == CalloutSide::Right ? o.right() + ab.width + gap : o.left() - ab.width - gap - bgW;
        ay = clampSpan(ocy - y - ab.height / 2, 0, bgH - ab.height);
        ax = chosen->side == CalloutSide::Right ? -gap - ab.width : bgW + gap;
    }
    if (arrow) arrow->setPosition(ax - ab.x, ay - ab.y);
    setPosition(x, y);
}

void Callout::listenToStage() {
    _stageLifetime.reset();
    display::Stage* s = stage();
    if (!s) return;
    s->addEventListener(
        display::DisplayEvents::TOUCH,
        [this](Event& e) {
            auto* te = dynamic_cast<display::TouchEvent*>(&e);
            if (!te || !_closeOnOutside || _closed) return;
            for (const display::Touch& t : te->touches()) {
                if (t.phase != display::TouchPhase::Began) continue;
                DisplayObject* target = t.target.get();
                if (target == this || contains(target)) continue;
                // close() may release the last other reference, so this one keeps the callout
                // alive until the handler returns.
                auto keep = weak_from_this().lock();
                close();
                return;
            }
        },
        _stageLifetime);
}

void Callout::close(bool dispose) {
    if (_closed) return;
    // Set before anything is dispatched, so a listener that calls close() again returns at once.
    _closed = true;
    auto self = weak_from_this().lock();
    _stageLifetime.reset();
    if (self && PopUpManager::isPopUp(this)) PopUpManager::removePopUp(self);
    else removeFromParent();
    // Sent while _content is still set, so listeners can read content().
    dispatchEventWith(UiEvents::CLOSE);
    if (_content) {
        _content->removeFromParent(_disposeContent);
        _content.reset();
    }
    if (dispose) this->dispose();
}

}  // namespace platform::ui
