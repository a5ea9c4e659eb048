/*
 * Credits the daily reward while the popup is being built, then plays it to the player as a stamp
 * on today's square. The popup's constructor fills the squares, reward text and coin from the
 * layout; shown() starts today's square, whose COMPLETE event leads to onStampComplete(). That
 * step reveals the reward, starts the counter and coin pulse, and opens the way for OK. The
 * squares' tweens hang on their own lifetimes, the stamp listener and the coin pulse on the
 * board's, and clean() cuts both.
 */
#include "quarryDeal/view/popups/DailyRaffleBoardPopup.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/display/Image.h"
#include "platform/filters/ColorMatrixFilter.h"
#include "platform/ui/UiEvents.h"
#include "quarryDeal/config/FontNames.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/event/GameEventDispatcher.h"
#include "quarryDeal/manager/LanguageManager.h"
#include "quarryDeal/manager/MainAssetManager.h"
#include "quarryDeal/manager/OfflineProgressManager.h"
#include "quarryDeal/model/DailyRaffle.h"
#include "quarryDeal/model/Player.h"
#include "quarryDeal/view/RootClock.h"
#include "quarryDeal/view/Theme.h"
#include "quarryDeal/view/popups/PopupParts.h"

namespace quarryDeal::view {

using config::FontNames;
using config::GlobalConfig;
using manager::LanguageManager;
using manager::OfflineProgressManager;
using platform::Value;
using platform::display::DisplayObject;
using platform::display::DisplayObjectContainer;

namespace {

constexpr double PI = 3.14159265358979323846;
// The star's turn in radians: 117 degrees is about 2.04.
constexpr double STAR_TURN = 117 * PI / 180;
constexpr double COIN_PULSE_SECONDS = 0.3;

void bus(const char* name, std::int64_t value) {
    event::GameEventDispatcher::instance().dispatchEventWith(name, false, Value(value));
}

}  // namespace

// ------------------------------------------------------------ a square

DailyRuffleSquareView::DailyRuffleSquareView(int index, std::shared_ptr<DisplayObjectContainer> group, int day,
                                             int todayIndex)
    : _index(index), _day(day), _group(std::move(group)) {
    // A square without a group stays empty; show() then reports COMPLETE at once, so the popup
    // still gets past the stamp.
    if (!_group) return;
    popup_parts::centrePivot(*_group);
    _board = _group->getChildByName("board");
    _star = _group->getChildByName("star");
    const char* font = FontNames::BUTTONS_POPUPS_OUTLINE_PURPLE_WHITE;
    if (auto* board = dynamic_cast<DisplayObjectContainer*>(_board.get())) {
        popup_parts::centrePivot(*_board);
        _board->setScale(0.7);
        popup_parts::fillText(board, "day_label", LanguageManager::byKey("day_label"), font);
        popup_parts::fillText(board, "day", std::to_string(day), font);
        if (index > todayIndex) {
            // Days to come: dimmed, and the square a little smaller.
            auto dim = std::make_shared<platform::filters::ColorMatrixFilter>();
            dim->adjustBrightness(-0.09).adjustSaturation(-0.09).adjustBrightness(-0.09);
            // The three are the whole board: one filter over it dims them alike.
            platform::filters::setFilter(*board, dim);
        }
    }
    if (_star) {
        popup_parts::centrePivot(*_star);
        // The star belongs to the stamp alone, so it stays hidden until show(); past and coming
        // days display just their board.
        _star->setVisible(false);
        _star->setScale(0.7);
    }
    // Today's square is hidden until show() brings it in. The group's scale multiplies the board's
    // 0.7, so a coming day's board appears at 0.9 * 0.7 = 0.63 and a past day's at 0.7.
    if (index == todayIndex) _group->setVisible(false);
    else if (index > todayIndex) _group->setScale(0.9);
}

// The tween callbacks hold a bare pointer to this square, so they are cut before its members go.
DailyRuffleSquareView::~DailyRuffleSquareView() { _lifetime.reset(); }

// Starts one tween on the root clock towards the given property values. Steps are chained by
// passing the next one as the completion.
void DailyRuffleSquareView::tween(const std::shared_ptr<DisplayObject>& target, double seconds,
                                  std::initializer_list<std::pair<const char*, double>> props, std::function<void()> done,
                                  double delay) {
    if (!target) return;
    auto t = std::make_shared<platform::anim::Tween>(target, seconds);
    for (const auto& [name, value] : props) t->animate(name, value);
    if (delay > 0) t->setDelay(delay);
    // A tween with nothing to do at its end still gets an empty completion, because that is how it
    // is tied to _lifetime.
    if (done) t->onComplete(std::move(done), _lifetime);
    else t->onComplete([] {}, _lifetime);
    rootClock()->add(t);
}

// Plays the stamp in about 2 seconds and raises COMPLETE after its last step. The board's scale
// runs 0.7, 1.2, 1, 0.6 and ends at 0.8, a little larger than on the other squares.
void DailyRuffleSquareView::show() {
    if (!_group) {
        dispatchEventWith(COMPLETE);
        return;
    }
    if (auto* parent = _group->parent()) parent->addChild(_group);
    _group->setVisible(true);
    if (_board) _board->setVisible(true);
    if (_star) {
        // The star's starting values; the first tween brings it from here to full size and
        // opacity.
        _star->setScale(0.7);
        _star->setAlpha(0.2);
        _star->setVisible(true);
    }
    // 0.0-0.6 the star comes in; 0.0-0.3 the board grows, 0.3-0.6 back.
    tween(_star, 0.6, {{"alpha", 1}, {"scaleX", 1}, {"scaleY", 1}});
    tween(_board, 0.3, {{"scaleX", 1.2}, {"scaleY", 1.2}}, [this] {
        tween(_board, 0.3, {{"scaleX", 1}, {"scaleY", 1}}, [this] {
            // 0.6-1.6 the star turns; 1.6-1.8 both shrink; 1.8-2.0 the board settles.
            tween(_star, 1.0, {{"rotation", STAR_TURN}}, [this] {
                // Runs beside the board's shrink of the same length, so the star has faded out by
                // the time that tween's completion hides it.
                tween(_star, 0.2, {{"alpha", 0}, {"scaleX", 0.6}, {"scaleY", 0.6}});
                tween(_board, 0.2, {{"scaleX", 0.6}, {"scaleY", 0.6}}, [this] {
                    if (_star) _star->setVisible(false);
                    tween(_board, 0.2, {{"scaleX", 0.8}, {"scaleY", 0.8}}, [this] { dispatchEventWith(COMPLETE); });
                });
            });
        });
    });
}

// Cuts the running stamp before the board is disposed, so no later step works on it. The group and
// the star are left where they are.
void DailyRuffleSquareView::clean() {
    // The stamp's tweens end with their owner.
    _lifetime.reset();
    removeEventListeners();
    if (_board) {
        _board->removeFromParent();
        _board->dispose();
    }
}

// ------------------------------------------------------------ the board

DailyRaffleBoardPopup::DailyRaffleBoardPopup(Value data) : BasePopup(std::move(data)) {
    // Read through this->data() because the constructor's parameter of the same name has already
    // been moved into the base. Without a raffle, or with day 0, the day is 1; without a reward it
    // is one unit of hard currency.
    const auto daily = this->data().get("daily").as<model::DailyRaffle>();
    _day = daily ? static_cast<int>(std::max<std::uint32_t>(daily->day(), 1)) : 1;
    _reward = daily && daily->reward() ? *daily->reward() : model::Price(1, model::Price::HARD_CURRENCY);

    // The reward is the player's from now on, seen or not.
    const auto amount = static_cast<std::int64_t>(std::llround(_reward.value()));
    // The player's balance takes the new total while the offline store takes just the difference:
    // with 40 held and a reward of 5, the balance becomes 45 and the store is given 5.
    if (const auto& player = GlobalConfig::player) {
        auto& store = OfflineProgressManager::getInstance();
        if (_reward.isSoft()) {
            player->setSoftCurrency(player->softCurrency() + amount);
            store.saveOfflineSCDiff(amount);
        } else {
            player->setHardCurrency(player->hardCurrency() + amount);
            store.saveOfflineHCDiff(amount);
        }
    }

    platform::Log::info("daily", "daily board: day " + std::to_string(_day) + ", " + std::to_string(amount) + " " +
                                     _reward.currency() + " credited");
    // The credit comes before this point, so a missing layout does not cost the player the reward.
    // The popup then has no squares, and shown() goes straight to onStampComplete().
    if (!createPopup(LAYOUT)) return;
    auto* root = content().get();
    auto ok = popup_parts::buttonIn(root, OK_BUTTON_HOLDER, Theme::GREEN_BUTTON, 190, 70, "button_ok");
    if (ok) {
        // Untouchable until onStampComplete() opens it.
        ok->setTouchable(false);
        ok->addEventListener(
            platform::ui::UiEvents::TRIGGERED, [this](platform::Event&) { onOkButtonHandler(); }, lifetime());
        setOkButton(ok);
    }
    setHeader("daily_bonus_poptop");
    // A negative scale draws the picture to the left of its x, so x moves right by the width to
    // cover the same place: at x 100 and width 50 it is drawn from 150 back to 100.
    if (auto flipped = contentChild("bgFlipped")) {
        flipped->setScaleX(-1);
        flipped->setX(flipped->x() + flipped->width());
    }
    popup_parts::fillText(root, "description",
                          LanguageManager::byKey("daily_board_description", Value::object({{"day_in_row", _day}})),
                          FontNames::BUTTONS_POPUPS_OUTLINE);

    // The squares show consecutive days of one block: square i bears day first + i, and today is
    // the index that receives the stamp.
    const int today = todayIndex(_day), first = firstDayOfBlock(_day);
    for (int i = 0; i < SQUARES; ++i) {
        auto square = std::make_shared<DailyRuffleSquareView>(i, popup_parts::groupIn(root, "square_" + std::to_string(i)),
                                                              first + i, today);
        // Listened to before shown(), since a square without a group raises COMPLETE inside its
        // show() call.
        if (i == today)
            square->addEventListener(
                DailyRuffleSquareView::COMPLETE, [this](platform::Event&) { onStampComplete(); }, _boardLifetime);
        _squares.push_back(square);
    }

    _rewardField = popup_parts::fillText(root, "reward", "0", FontNames::BUTTONS_POPUPS_OUTLINE_BIG_DIGITS);
    if (_rewardField) {
        _rewardField->setVisible(false);
        _counter = std::make_shared<hud::AnimatedCounter>(_rewardField);
        _counter->setValue(0);
    }
    _coin = popup_parts::groupIn(root, "coin");
    if (_coin) {
        // Measured before the holder is emptied, because the new image is centred in the box the
        // old content filled.
        const double w = _coin->width(), h = _coin->height();
        _coin->removeChildren(0, -1, true);
        _coin->setVisible(false);
        const char* name = _reward.isSoft() ? "daily_raffle_soft_currency" : "daily_raffle_hard_currency";
        if (auto texture = manager::MainAssetManager::instance().getTexture(name, "common")) {
            auto image = std::make_shared<platform::display::Image>(texture);
            image->setPosition((w - image->width()) / 2, (h - image->height()) / 2);
            image->setTouchable(false);
            _coin->addChild(image);
        }
        popup_parts::centrePivot(*_coin);
        // The layout's own scale is kept as the rest size that the pulse starts from and returns
        // to.
        _coinScale = _coin->scaleX();
    }
}

DailyRaffleBoardPopup::~DailyRaffleBoardPopup() { _boardLifetime.reset(); }

void DailyRaffleBoardPopup::shown() {
    BasePopup::shown();
    // The stamp is played once, even if shown() is called again.
    if (_stampStarted) return;
    _stampStarted = true;
    const int today = todayIndex(_day);
    if (today < static_cast<int>(_squares.size())) _squares[static_cast<std::size_t>(today)]->show();
    else onStampComplete();
}

// Counts once, and not after clean(). From here onOkButtonHandler() lets an end through.
void DailyRaffleBoardPopup::onStampComplete() {
    if (_stampEnded || isCleaned()) return;
    _stampEnded = true;
    // A popup that is already ending has had its buttons made untouchable, and they must stay so.
    if (const auto& ok = okButton(); ok && !isEnding()) ok->setTouchable(true);
    if (_rewardField) _rewardField->setVisible(true);
    // The counter starts from the 0 set in the constructor and is given the rounded reward.
    if (_counter) _counter->updateValue(static_cast<int>(std::llround(_reward.value())));
    if (_coin) _coin->setVisible(true);
    // Sends the whole balance, which has included any hard currency reward since the constructor
    // ran.
    if (const auto& player = GlobalConfig::player) bus(OfflineProgressManager::UPDATE_HARD_CURRENCY, player->hardCurrency());
    pulseCoin(0);
}

// Three tweens of 0.3 s, each starting the next. For a rest scale of 1, steps 0 and 1 both start
// at 1 and grow to 1.2, step 2 goes from 1.2 back to 1, and step 3 returns at once.
void DailyRaffleBoardPopup::pulseCoin(int step) {
    if (!_coin || step > 2) return;
    if (step < 2) _coin->setScale(_coinScale);
    auto t = std::make_shared<platform::anim::Tween>(_coin, COIN_PULSE_SECONDS);
    t->scaleTo(step < 2 ? _coinScale * 1.2 : _coinScale);
    t->onComplete([this, step] { pulseCoin(step + 1); }, _boardLifetime);
    rootClock()->add(t);
}

void DailyRaffleBoardPopup::onOkButtonHandler() {
    // Nothing before today's stamp has ended.
    if (!_stampEnded) return;
    BasePopup::onOkButtonHandler();
}

void DailyRaffleBoardPopup::clean() {
    // Tested before the base call, which marks the popup as cleaned; a test after it would skip
    // the rest.
    if (isCleaned()) return;
    BasePopup::clean();
    // The base resets its own lifetimes but does not know this one, which holds the stamp listener
    // and the coin pulse.
    _boardLifetime.reset();
    for (const auto& square : _squares) {
        square->removeEventListeners();
        square->clean();
    }
    if (_counter) _counter->clean();
    // The soft currency balance is announced here, as the popup goes, while the hard currency one
    // went out when the stamp ended.
    if (const auto& player = GlobalConfig::player) bus(OfflineProgressManager::UPDATE_SOFT_CURRENCY, player->softCurrency());
}

}  // namespace quarryDeal::view
