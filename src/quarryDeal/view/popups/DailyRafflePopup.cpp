/*
 * Builds the pick-a-plate popup and drives it by events. A cover button raises PICKED, the popup's
 * pick() stops the idle shakes, locks the plates, starts open() on the chosen one and credits the
 * prize. The plate shakes, lifts its cover and raises OPENED, after which onOpened() moves the
 * prize and shines to the top and starts endless bob and pulse loops. Motions run on the root
 * clock and are tied to Lifetime members, so resetting those is what ends them; callbacks capture
 * raw pointers and depend on it.
 */
#include "quarryDeal/view/popups/DailyRafflePopup.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/ui/UiEvents.h"
#include "quarryDeal/config/CommandNames.h"
#include "quarryDeal/config/FontNames.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/event/GameEventDispatcher.h"
#include "quarryDeal/manager/FacebookManager.h"
#include "quarryDeal/manager/LanguageManager.h"
#include "quarryDeal/manager/MainAssetManager.h"
#include "quarryDeal/manager/OfflineProgressManager.h"
#include "quarryDeal/model/DailyRaffle.h"
#include "quarryDeal/model/MysteryChestData.h"
#include "quarryDeal/model/Player.h"
#include "quarryDeal/model/Price.h"
#include "quarryDeal/view/RootClock.h"
#include "quarryDeal/view/popups/PopupParts.h"

namespace quarryDeal::view {

using config::FontNames;
using config::GlobalConfig;
using manager::OfflineProgressManager;
using platform::Value;
using platform::anim::Transitions::easeInBack;
using platform::anim::Transitions::easeOutBack;
using platform::display::DisplayObject;
using platform::display::DisplayObjectContainer;

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr std::uint32_t CAPTION_COLOUR = 0xC4652E;

// Starts a tween on the root clock and returns it, so the caller chains its targets afterwards.
// The empty completion callback hands the tween its owner even when the caller sets no callback of
// its own.
std::shared_ptr<platform::anim::Tween> tweenOn(const std::shared_ptr<DisplayObject>& target, double seconds,
                                               const platform::Lifetime& owner,
                                               platform::anim::TransitionFn transition = platform::anim::Transitions::linear) {
    auto t = std::make_shared<platform::anim::Tween>(target, seconds, transition);
    t->onComplete([] {}, owner);
    rootClock()->add(t);
    return t;
}

// Moves the object into `to`, keeping its place on screen.
void moveInto(const std::shared_ptr<DisplayObject>& object, DisplayObjectContainer& to) {
    // An object without a parent has no place on screen to keep.
    if (!object || !object->parent()) return;
    // x and y are in the parent's coordinates, so the conversion goes through the parent, and it
    // must be read before addChild changes that parent. Only the position is carried over, not the
    // scale or rotation.
    const auto global = object->parent()->localToGlobal({object->x(), object->y()});
    const auto local = to.globalToLocal(global);
    object->setPosition(local.x, local.y);
    to.addChild(object);
}

}  // namespace

// ------------------------------------------------------------ a plate

DailyRafflePlateView::DailyRafflePlateView(int index, const std::string& prizeKind,
                                           std::shared_ptr<DisplayObjectContainer> group)
    : _index(index), _group(std::move(group)) {
    // Without a group every part stays null, and the other methods test each part before using it.
    if (!_group) return;
    const double scale = GlobalConfig::SCALE_FACTOR;
    _cover = popup_parts::groupIn(_group.get(), "cover");
    _shine = _group->getChildByName("shine");
    _shine1 = _group->getChildByName("shine_1");
    _reward = popup_parts::groupIn(_group.get(), "reward");

    if (_cover) {
        _cover->setY(_cover->y() - 5 * scale);
        _counter = popup_parts::textIn(_cover.get(), "counter");
        if (_counter) {
            _counter->setFontName(FontNames::BLUE_OUTLINE_BIG_DIGITS);
            _counter->setColor(0xFFFFFF);
            _counter->setText("");
            _counter->setTouchable(false);
        }
        // The cover's picture and counter become the skin of its button.
        auto skin = std::make_shared<platform::display::Sprite>();
        // The picture's size is taken here because the button gets its width and height from it
        // below.
        double w = 0, h = 0;
        if (_cover->numChildren() > 0) {
            auto picture = _cover->getChildAt(0);
            w = picture->width();
            h = picture->height();
            skin->addChild(picture);
        }
        if (_counter) skin->addChild(_counter);
        // The false leaves the removed children undisposed, unlike the call on the reward holder
        // further down.
        _cover->removeChildren(0, -1, false);
        _button = std::make_shared<platform::ui::Button>();
        _button->setDefaultSkin(skin);
        _button->setClickSound("");
        _button->setWidth(w);
        _button->setHeight(h);
        _cover->addChild(_button);
        // Centred only now that the button gives the cover its size; shake() and the lift then
        // turn it about its middle.
        popup_parts::centrePivot(*_cover);
        _coverX = _cover->x();
        _button->addEventListener(
            platform::ui::UiEvents::TRIGGERED, [this](platform::Event&) { dispatchEventWith(PICKED); }, _lifetime);
        // Hover and Up are passed on; other button states raise nothing. The popup shows and hides
        // the shine on these two events.
        _button->addEventListener(
            platform::ui::UiEvents::STATE_CHANGE,
            [this](platform::Event&) {
                // clean() empties _button.
                if (!_button) return;
                if (_button->state() == platform::ui::ButtonState::Hover) dispatchEventWith(HOVER);
                else if (_button->state() == platform::ui::ButtonState::Up) dispatchEventWith(UP);
            },
            _lifetime);
    }
    for (auto* shine : {&_shine, &_shine1})
        if (*shine) {
            popup_parts::centrePivot(**shine);
            (*shine)->setVisible(false);
            (*shine)->setAlpha(0.9);
            (*shine)->setTouchable(false);
        }
    // Starting sizes for the later motions: the first shine grows from 0.5 to 0.7 when the plate
    // opens, the second from 0 to 0.5 in its first pulse.
    if (_shine) _shine->setScale(0.5);
    if (_shine1) _shine1->setScale(0);
    if (_reward) {
        // The size is read before the children go, because an empty container has none. It centres
        // the prize image: a holder 100 wide and an image 60 wide give x = 20.
        const double w = _reward->width(), h = _reward->height();
        _reward->removeChildren(0, -1, true);
        _reward->setVisible(false);
        _reward->setTouchable(false);
        // An empty kind only borrows this picture; the popup's own kind stays empty and credit()
        // adds nothing for it.
        const std::string kind = prizeKind.empty() ? "booster_0" : prizeKind;
        if (auto texture = manager::MainAssetManager::instance().getTexture("daily_raffle_" + kind, "common")) {
            auto image = std::make_shared<platform::display::Image>(texture);
            image->setPosition((w - image->width()) / 2, (h - image->height()) / 2);
            _reward->addChild(image);
        }
        popup_parts::centrePivot(*_reward);
        // The prize grows in stages: 0.5 here, 0.7 in open(), 1 in the popup's onOpened().
        _reward->setScale(0.5);
    }
}

// Listeners and tweens capture this, so their owner is reset before the members are destroyed.
DailyRafflePlateView::~DailyRafflePlateView() { _lifetime.reset(); }

// Runs the steps as a chain in which each tween's completion starts the next. Without a cover
// SHAKE_COMPLETE is raised at once, inside this call, so listeners must be added before calling
// it.
void DailyRafflePlateView::shake() {
    if (!_cover) {
        dispatchEventWith(SHAKE_COMPLETE);
        return;
    }
    // Drops a shake still under way. Otherwise, when open() follows an idle shake, the old chain
    // would raise a SHAKE_COMPLETE of its own and lift the cover early.
    _shakeLifetime.reset();
    _shaking = true;
    // Left, right, left, back: four steps of 0.1 s.
    const double turn = 8 * PI / 180;
    // The function holds itself only weakly, since a strong reference would keep it alive for
    // good. The waiting tween's callback holds the strong one, so the chain lives as long as a
    // step is pending.
    auto step = std::make_shared<std::function<void(int)>>();
    *step = [this, turn, weak = std::weak_ptr<std::function<void(int)>>(step)](int i) {
        // The flag falls before the event, so a listener already sees the plate at rest.
        if (i == 4) {
            _shaking = false;
            dispatchEventWith(SHAKE_COMPLETE);
            return;
        }
        // Factors of the 8 degree turn: -8, 8, -4, then 0. They are absolute angles, so the last
        // step leaves the cover straight even if an earlier shake was cut short.
        static constexpr double angles[] = {-1, 1, -0.5, 0};
        auto t = std::make_shared<platform::anim::Tween>(_cover, SHAKE_STEP_SECONDS);
        t->animate("rotation", angles[i] * turn);
        auto next = weak.lock();
        t->onComplete([next, i] { if (next) (*next)(i + 1); }, _shakeLifetime);
        rootClock()->add(t);
    };
    (*step)(0);
}

void DailyRafflePlateView::disable() {
    if (_button) _button->setTouchable(false);
}

// Plays shake (0.4 s), lift (0.3 s) and prize growth (0.3 s), so OPENED comes about a second after
// the call. The listener is added before shake(), which may raise its event at once.
void DailyRafflePlateView::open() {
    if (_counter) _counter->setVisible(false);
    addEventListener(
        SHAKE_COMPLETE,
        [this](platform::Event&) {
            // Idle shakes raise this event too, so the lift answers one shake only.
            removeEventListeners(SHAKE_COMPLETE);
            if (!_cover) return;
            _shakeLifetime.reset();
            auto lift = tweenOn(_cover, 0.3, _lifetime);
            // Offsets from the present place: 50 left, 70 up, tilted 30 degrees.
            lift->animate("x", _cover->x() - 50).animate("y", _cover->y() - 70).animate("rotation", -30 * PI / 180);
            // Shown as the lift starts, so that the prize comes into view while the cover moves.
            if (_reward) _reward->setVisible(true);
            lift->onComplete(
                [this] {
                    if (_shine) {
                        _shine->setVisible(true);
                        tweenOn(_shine, 0.3, _lifetime)->scaleTo(0.7);
                    }
                    // OPENED is raised even without a prize holder, so the popup still gets to
                    // start its shines.
                    if (!_reward) {
                        dispatchEventWith(OPENED);
                        return;
                    }
                    auto grow = tweenOn(_reward, 0.3, _lifetime);
                    grow->scaleTo(0.7);
                    grow->onComplete([this] { dispatchEventWith(OPENED); }, _lifetime);
                },
                _lifetime);
        },
        _lifetime);
    shake();
}

// Ends the motions first, then takes off the listeners, then disposes the parts. The pointers are
// emptied, so a second call finds nothing left to dispose. The popup's loops on this plate's parts
// stop here as well, since they use the same lifetime.
void DailyRafflePlateView::clean() {
    // Every motion of the plate ends with its owners.
    _lifetime.reset();
    _shakeLifetime.reset();
    removeEventListeners();
    if (_button) {
        _button->removeEventListeners();
        _button->removeFromParent();
        _button->dispose();
        _button.reset();
    }
    if (_counter) {
        _counter->removeFromParent();
        _counter->dispose();
        _counter.reset();
    }
}

// ------------------------------------------------------------ the popup

std::string DailyRafflePopup::captionOf(const std::string& kind, int amount) {
    // Coins show the bare number, so 50 reads "50"; other kinds put " x " and a name after it.
    if (kind == model::Price::HARD_CURRENCY || kind == model::Price::SOFT_CURRENCY) return std::to_string(amount);
    if (kind == model::DailyRaffle::HEART) return std::to_string(amount) + " x " + manager::LanguageManager::byKey("daily_prize_life");
    return std::to_string(amount) + " x " + model::MysteryChestData::getNameByType(kind);
}

DailyRafflePopup::DailyRafflePopup(Value data) : BasePopup(std::move(data)) {
    const auto daily = this->data().get("daily").as<model::DailyRaffle>();
    // Without a DailyRaffle in the data the kind is empty and the amount 1.
    _kind = daily && daily->catReward() ? *daily->catReward() : "";
    _amount = daily ? daily->catRewardValue() : 1;
    platform::Log::info("daily", "daily prize pick: " + captionOf(_kind, _amount) + " (" + _kind + ")");
    if (!createPopup(LAYOUT)) return;
    auto* root = content().get();
    setHeader("extra_prize_poptop");
    _loggedIn = manager::FacebookManager::instance().isFBAutenticated();
    // The login state at this moment goes into building the button; onOkButtonHandler() asks for
    // it again at the tap.
    _share = popup_parts::shareButtonIn(root, OK_BUTTON_HOLDER, _loggedIn);
    if (_share) {
        _share->addEventListener(
            platform::ui::UiEvents::TRIGGERED, [this](platform::Event&) { onOkButtonHandler(); }, lifetime());
        _share->setVisible(false);
        setOkButton(_share);
    }
    registerCloseButton();
    // Share and close stay hidden until pick() shows them, so a plate has to be picked first.
    if (const auto& close = closeButton()) close->setVisible(false);
    popup_parts::fillText(root, "prizeText", manager::LanguageManager::byKey("daily_plate_prize_info"),
                          FontNames::BUTTONS_POPUPS_OUTLINE);

    for (int i = 0; i < PLATES; ++i) {
        auto plate = std::make_shared<DailyRafflePlateView>(i, _kind, popup_parts::groupIn(root, "plate_" + std::to_string(i)));
        // The plate's own listeners take a raw pointer: a shared one would make the plate own
        // itself and never be freed.
        auto* raw = plate.get();
        plate->addEventListener(DailyRafflePlateView::PICKED, [this, i](platform::Event&) { pick(i); }, _plateLifetime);
        plate->addEventListener(
            DailyRafflePlateView::HOVER, [raw](platform::Event&) { if (raw->shine()) raw->shine()->setVisible(true); },
            _plateLifetime);
        plate->addEventListener(
            DailyRafflePlateView::UP,
            [this, raw](platform::Event&) {
                // Once a plate is picked its shine belongs to the opening and must not be hidden
                // by a late UP.
                if (_picked < 0 && raw->shine()) raw->shine()->setVisible(false);
            },
            _plateLifetime);
        _plates.push_back(plate);
    }
    idleShake();
}

DailyRafflePopup::~DailyRafflePopup() {
    _idleLifetime.reset();
    _plateLifetime.reset();
}

// Shakes one plate now and books the next call of itself; the chain stops when pick() or clean()
// resets _idleLifetime.
void DailyRafflePopup::idleShake() {
    if (_picked >= 0 || _plates.empty()) return;
    // Any plate but the one that shook last.
    const int count = static_cast<int>(_plates.size());
    // After the first round the draw has one value fewer, and values from the last plate upwards
    // move up by one. With four plates and 2 last, the draw is 0 to 2: 0 and 1 stay, 2 becomes 3,
    // so the others are equally likely.
    int next = static_cast<int>(platform::Random::instance().nextInt(_lastShaken >= 0 && count > 1 ? count - 1 : count));
    if (_lastShaken >= 0 && count > 1 && next >= _lastShaken) ++next;
    _lastShaken = next;
    _plates[static_cast<std::size_t>(next)]->shake();
    _idle = rootClock()->delayedCall([this] { idleShake(); }, IDLE_SHAKE_SECONDS, _idleLifetime);
}

void DailyRafflePopup::pick(int index) {
    if (_picked >= 0 || index < 0 || index >= static_cast<int>(_plates.size()) || isEnding()) return;
    // Set before anything else runs, so a second tap fails the test above.
    _picked = index;
    // Idle shakes end before open(): one landing on the picked plate would reset its opening
    // shake.
    _idleLifetime.reset();
    _idle.reset();
    for (const auto& plate : _plates) plate->disable();
    auto& plate = *_plates[static_cast<std::size_t>(index)];
    // The reference stays valid because _plates owns the plate for the popup's whole life.
    plate.addEventListener(DailyRafflePlateView::OPENED, [this, &plate](platform::Event&) { onOpened(plate); },
                           _plateLifetime);
    plate.open();
    platform::Log::info("daily", "daily prize: plate " + std::to_string(index) + " picked");
    if (_share) _share->setVisible(true);
    if (const auto& close = closeButton()) close->setVisible(true);
    // Credited at the pick, not at OPENED, so closing the popup during the opening loses nothing.
    credit();
}

void DailyRafflePopup::credit() {
    const auto& player = GlobalConfig::player;
    if (!player) return;
    auto& bus = event::GameEventDispatcher::instance();
    auto& store = OfflineProgressManager::getInstance();
    // The balance changes first because the event carries the new total, while the store gets only
    // the difference: 120 coins plus 50 saves 50 and announces 170.
    if (_kind == model::Price::HARD_CURRENCY) {
        player->setHardCurrency(player->hardCurrency() + _amount);
        store.saveOfflineHCDiff(_amount);
        bus.dispatchEventWith(OfflineProgressManager::UPDATE_HARD_CURRENCY, false, Value(player->hardCurrency()));
    } else if (_kind == model::Price::SOFT_CURRENCY) {
        player->setSoftCurrency(player->softCurrency() + _amount);
        store.saveOfflineSCDiff(_amount);
        bus.dispatchEventWith(OfflineProgressManager::UPDATE_SOFT_CURRENCY, false, Value(player->softCurrency()));
    } else if (_kind == model::DailyRaffle::HEART) {
        // The local store does not count the life when it draws it: it is added here, once.
        player->setLives(player->lives() + 1);
        bus.execute(config::CommandNames::UPDATE_LIVES_COMMAND, Value::object({{"lives", player->lives()}}));
    }
    // A booster is in the inventory already.
}

void DailyRafflePopup::onOpened(DailyRafflePlateView& plate) {
    plate.removeEventListeners(DailyRafflePlateView::OPENED);
    // The popup may have ended while the cover was lifting.
    if (isCleaned() || !content()) return;
    auto& top = *content();
    const platform::Lifetime& owner = plate.lifetime();
    // The order is the stacking order: both shines below, the prize above them, and the caption
    // added last.
    for (const auto& part : {plate.shine(), plate.shine_1(), std::static_pointer_cast<DisplayObject>(plate.rewardView())})
        if (part) {
            moveInto(part, top);
            part->setTouchable(false);
        }
    if (auto second = plate.shine_1()) {
        second->setVisible(true);
        second->setRotation(45 * PI / 180);
    }
    _prize = plate.rewardView();
    if (_prize) {
        auto caption = std::make_shared<platform::display::TextField>(115, 30, captionOf(_kind, _amount),
                                                                      FontNames::MAIN_FONT, 24, CAPTION_COLOUR);
        caption->setHAlign(platform::display::HAlign::Center);
        caption->setWordWrap(false);
        caption->setAutoScale(true);
        caption->setTouchable(false);
        // Centres the 115 by 30 box under the prize: half the width to the left, and its middle 50
        // below the prize's pivot.
        caption->setPosition(_prize->x() - 115.0 / 2, _prize->y() + 50 - 15);
        top.addChild(caption);
        // The resting height that bob() returns to.
        _prizeY = _prize->y();
        auto grow = tweenOn(_prize, 0.5, owner);
        grow->scaleTo(1);
        grow->onComplete([this, &owner] { bob(true, owner); }, owner);
    }
    pulse(plate.shine(), false, owner);
    auto second = plate.shine_1();
    // Half of a 0.6 s pulse step later, so the two shines do not swell in step.
    rootClock()->delayedCall([this, second, &owner] { pulse(second, true, owner); }, 0.3, owner);
}

// Alternates between the resting height and 10 above it until the owner is reset. Both targets are
// fixed values, so the prize does not drift: from 200 it goes to 190 and back to 200.
void DailyRafflePopup::bob(bool up, const platform::Lifetime& owner) {
    if (!_prize) return;
    auto t = tweenOn(_prize, 0.8, owner, up ? easeOutBack : easeInBack);
    t->animate("y", up ? _prizeY - 10 : _prizeY);
    t->onComplete([this, up, &owner] { bob(!up, owner); }, owner);
}

// Scales to the next size and calls itself again. The second shine goes 0 to 0.5, then 1, 0.7, 1
// and so on; the first starts at 0.7 and goes straight to 1. The test for 1 relies on the tween
// landing exactly on its end value.
void DailyRafflePopup::pulse(const std::shared_ptr<DisplayObject>& shine, bool first, const platform::Lifetime& owner) {
    if (!shine) return;
    const double to = first ? 0.5 : (shine->scaleX() != 1 ? 1 : 0.7);
    auto t = tweenOn(shine, 0.6, owner);
    t->scaleTo(to);
    t->onComplete([this, shine, &owner] { pulse(shine, false, owner); }, owner);
}

void DailyRafflePopup::onOkButtonHandler() {
    // Ignored before a pick and once the popup is ending, so a double tap shares once.
    if (_picked < 0 || isEnding()) return;
    BasePopup::onOkButtonHandler();
    auto& facebook = manager::FacebookManager::instance();
    if (facebook.isFBAutenticated()) facebook.publishOpenGraph("got", "reward");
    else facebook.login();
}

void DailyRafflePopup::clean() {
    if (isCleaned()) return;
    BasePopup::clean();
    _idleLifetime.reset();
    _idle.reset();
    // Reset before the plates are cleaned, so nothing they do reaches the popup any more.
    _plateLifetime.reset();
    for (const auto& plate : _plates) plate->clean();
}

}  // namespace quarryDeal::view
