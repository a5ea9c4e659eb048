/*
 * Credits a chest's rewards when the popup is built, then plays a purely visual reveal of them.
 * The reveal is a chain of callbacks: revealNext() takes one row and fades its image in,
 * slideIntoRow() moves the image to its final place, and addCaption() labels it before
 * revealNext() runs again. The rows wait in _rows, and the one being animated is also held in
 * _inFlight, so clean() can tell which balances have not been announced yet. The tweens and the
 * puff's listener are bound to _revealLifetime, which is ended before the rest of the popup is
 * torn down.
 */
#include "quarryDeal/view/popups/MysteryChestPopup.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/ui/UiEvents.h"
#include "quarryDeal/config/FontNames.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/config/RequestNames.h"
#include "quarryDeal/event/GameEventDispatcher.h"
#include "quarryDeal/manager/JugglerManager.h"
#include "quarryDeal/manager/LanguageManager.h"
#include "quarryDeal/manager/MainAssetManager.h"
#include "quarryDeal/manager/OfflineProgressManager.h"
#include "quarryDeal/model/Player.h"
#include "quarryDeal/model/Price.h"
#include "quarryDeal/view/RootClock.h"
#include "quarryDeal/view/Theme.h"
#include "quarryDeal/view/popups/PopupParts.h"

namespace quarryDeal::view {

using config::FontNames;
using config::GlobalConfig;
using manager::OfflineProgressManager;
using platform::Value;
using platform::display::DisplayObject;

namespace {

constexpr double PUFF_FPS = 15;
constexpr std::uint32_t CAPTION_COLOUR = 0xC4652E;

// Falls back to the root clock when there is no "ui" juggler, so the reveal still has something to
// run on.
std::shared_ptr<platform::anim::Juggler> uiClock() {
    if (const auto& ui = manager::JugglerManager::instance().ui()) return ui;
    return rootClock();
}

// The kind of a row is read from its id: one containing "booster" anywhere is a booster, and
// addCaption() and clean() treat the rest as coins.
bool isBooster(const model::ChestReward& row) { return row.rewardId.find("booster") != std::string::npos; }

}  // namespace

// Clamping k keeps the index inside the five-entry tables, for negative values too. With a scale
// of 1, k = 0 gives (55 + 127, 282) = (182, 282).
platform::display::Point MysteryChestPopup::slotOf(int k) {
    const auto i = static_cast<std::size_t>(std::clamp(k, 0, 4));
    const double s = GlobalConfig::SCALE_FACTOR;
    return {(REWARD_X[i] + SLOT_SHIFT) * s, REWARD_Y[i] * s};
}

// Half the row's length is cut to a whole number before it is taken from the centre. With a scale
// of 1, n = 2 and w = 100, the step is 115 and half of it, 57.5, becomes 57, so the centres are
// 343 and 458. With n = 3 they are 285, 400 and 515.
double MysteryChestPopup::rowX(int j, int n, double w) {
    const double s = GlobalConfig::SCALE_FACTOR;
    const double step = w + ROW_GAP * s;
    return ROW_CENTRE * s - static_cast<double>(static_cast<long long>((n - 1) * step / 2)) + j * step;
}

// Without a player nothing is credited. Boosters are added one by one, so a count of zero adds
// none. For the two currencies the player's balance and the stored offline difference must change
// by the same amount. A row with another id changes nothing.
void MysteryChestPopup::credit(const std::vector<model::ChestReward>& rows) {
    const auto& player = GlobalConfig::player;
    if (!player) return;
    auto& store = OfflineProgressManager::getInstance();
    for (const auto& row : rows) {
        if (isBooster(row)) {
            for (std::int64_t i = 0; i < row.count; ++i) player->addBooster(row.rewardId);
        } else if (row.rewardId == model::Price::SOFT_CURRENCY) {
            player->setSoftCurrency(player->softCurrency() + row.count);
            store.saveOfflineSCDiff(row.count);
        } else if (row.rewardId == model::Price::HARD_CURRENCY) {
            player->setHardCurrency(player->hardCurrency() + row.count);
            store.saveOfflineHCDiff(row.count);
        }
    }
}

MysteryChestPopup::MysteryChestPopup(Value data) : BasePopup(std::move(data)) {
    if (const auto chest = this->data().as<model::MysteryChestData>()) {
        _rows = chest->rewards();
        _chestId = chest->id();
    }
    // _rows shrinks during the reveal, so the full count is kept here for rowX() to centre the row
    // from the first image on.
    _n = static_cast<int>(_rows.size());
    platform::Log::info("chest", "mystery chest " + _chestId + " opened: " + std::to_string(_n) + " rows credited");

    // Credit and request come before createPopup(), so the rewards don't depend on the layout
    // being built or on the animation running to its end.
    credit(_rows);
    _facade = std::make_unique<manager::SaveProgressManager>();
    _facade->getData(config::RequestNames::COLLECT_CHEST, "POST", Value::object({{"chest_id", _chestId}}));

    if (!createPopup(LAYOUT)) return;
    auto* root = content().get();
    auto ok = popup_parts::buttonIn(root, OK_BUTTON_HOLDER, Theme::GREEN_BUTTON, 160, 68, "button_ok");
    if (ok) {
        // Its holder centred on the background, the popup's first child.
        auto holder = ok->parent();
        if (root->numChildren() > 0 && holder) {
            const auto background = root->getChildAt(0)->getBounds(root);
            const auto box = holder->getBounds(root);
            // Moves the holder by the distance between the two centres, both measured in root's
            // frame. A background centre of 400 and a button centre of 180 shift it by 220.
            holder->setX(holder->x() + background.x + background.width / 2 - (box.x + box.width / 2));
        }
        ok->addEventListener(
            platform::ui::UiEvents::TRIGGERED, [this](platform::Event&) { onOkButtonHandler(); }, lifetime());
        setOkButton(ok);
    }
    if (auto close = contentChild(CLOSE_BUTTON_HOLDER)) close->setVisible(false);
    setHeader("treasure_chest_poptop");
    popup_parts::fillText(root, "titleTextField",
                          manager::LanguageManager::byKey("mystery_chest_popup_description"), FontNames::MAIN_FONT);

    _item = popup_parts::groupIn(root, "item");
    if (_item) {
        _puff = std::make_shared<platform::display::MovieClip>(
            manager::MainAssetManager::instance().getTextures("cloud_", "common"), PUFF_FPS);
        _puff->setLoop(false);
        _puff->setTouchable(false);
        _puff->setVisible(false);
        _puff->stop();
        _puff->addEventListener(
            platform::display::DisplayEvents::COMPLETE,
            [this](platform::Event&) {
                _puff->setVisible(false);
                _puff->stop();
            },
            _revealLifetime);
        _item->addChild(_puff);
        uiClock()->add(_puff);
        // Remembers which juggler took the puff, because uiClock() may give another one by the
        // time clean() removes it. The weak pointer doesn't keep that juggler alive.
        _puffClock = uiClock();
    }
    // Starts the chain; each later call comes from the end of the previous row's slide.
    revealNext();
}

// The reveal's callbacks capture this, so their lifetime ends before the members go.
MysteryChestPopup::~MysteryChestPopup() { _revealLifetime.reset(); }

// Takes the last waiting row and starts its fade. Without the "item" group it returns before
// taking one, so the rows stay in _rows and clean() still announces their balances.
void MysteryChestPopup::revealNext() {
    if (_rows.empty() || isCleaned() || !_item) return;
    const model::ChestReward row = _rows.back();
    _rows.pop_back();
    // From here until its caption appears, the row is in _inFlight and no longer in _rows; clean()
    // puts it back.
    _inFlight = row;
    const int k = _revealed++;
    const auto slot = slotOf(k);

    // One puff clip serves every row, so it is rewound first. The scale is set before the position
    // because width() and height() are used to centre it on the slot.
    if (_puff && _puff->numFrames() > 0) {
        _puff->stop();
        _puff->setCurrentFrame(0);
        const double scale = 1.5 * GlobalConfig::SCALE_FACTOR;
        _puff->setScale(scale);
        _puff->setPosition(slot.x - _puff->width() / 2, slot.y - _puff->height() / 2);
        _puff->setVisible(true);
        _puff->play();
    }

    std::shared_ptr<DisplayObject> image;
    if (auto texture = manager::MainAssetManager::instance().getTexture(row.rewardAssetId, "common"))
        image = std::make_shared<platform::display::Image>(texture);
    else
        image = std::make_shared<platform::display::Sprite>();
    // With the pivot in the middle, the image's x and y are its centre, which rowX() and
    // addCaption() rely on.
    image->setPivotX(image->width() / 2);
    image->setPivotY(image->height() / 2);
    image->setPosition(slot.x, slot.y);
    image->setAlpha(0);
    image->setTouchable(false);
    _item->addChild(image);
    _images.push_back(image);

    auto fade = std::make_shared<platform::anim::Tween>(image, 0.2);
    // The 0.2 s delay leaves the puff alone on screen first. Delay, fade and the 0.2 s slide add
    // up to the 0.6 s per row.
    fade->fadeTo(1).setDelay(0.2);
    fade->onComplete([this, image, row] { slideIntoRow(image, row); }, _revealLifetime);
    uiClock()->add(fade);
}

void MysteryChestPopup::slideIntoRow(const std::shared_ptr<DisplayObject>& image, const model::ChestReward& row) {
    if (isCleaned() || !content()) return;
    // Into the popup's top container, at the same place on screen.
    if (auto* parent = image->parent()) {
        // The position must be converted while the image still has its old parent, since x and y
        // are relative to that parent.
        const auto global = parent->localToGlobal({image->x(), image->y()});
        const auto local = content()->globalToLocal(global);
        image->setPosition(local.x, local.y);
    }
    content()->addChild(image);
    // Places are handed out in order of arrival, so the last row of the chest's data ends up
    // leftmost.
    const double x = rowX(_moved++, _n, image->width());
    auto slide = std::make_shared<platform::anim::Tween>(image, 0.2);
    slide->animate("x", x);
    slide->onComplete(
        [this, image, row] {
            // The caption must come first: addCaption() empties _inFlight, and revealNext() then
            // fills it with the next row. The other way round, the next row would be lost to
            // clean().
            addCaption(image, row);
            revealNext();
        },
        _revealLifetime);
    uiClock()->add(slide);
}

void MysteryChestPopup::addCaption(const std::shared_ptr<DisplayObject>& image, const model::ChestReward& row) {
    if (!content()) return;
    const double s = GlobalConfig::SCALE_FACTOR;
    const bool coins = !isBooster(row);
    // Coins show the bare amount, such as "250"; a booster shows its count and name, in the form
    // "2 x name".
    const std::string text = coins ? std::to_string(row.count) : std::to_string(row.count) + " x " + row.rewardName;
    const double w = image->width() + 20 * s, h = 30 * s;
    auto caption = std::make_shared<platform::display::TextField>(w, h, text, FontNames::MAIN_FONT, 18, CAPTION_COLOUR);
    caption->setHAlign(platform::display::HAlign::Center);
    caption->setWordWrap(false);
    caption->setAutoScale(true);
    caption->setTouchable(false);
    caption->setPosition(image->x() - w / 2, image->y() + image->width() / 2 + 60 * s - h / 2);
    content()->addChild(caption);
    _captions.push_back(caption);
    // The row stops being pending before its balance is sent, so clean() won't announce it a
    // second time.
    _inFlight.reset();
    if (coins) tellBalance(row);
}

// Sends the player's current balance, not the row's amount. As the rows were credited together at
// the start, the first coin row already reports the sum of all rows in its currency.
void MysteryChestPopup::tellBalance(const model::ChestReward& row) {
    const auto& player = GlobalConfig::player;
    if (!player) return;
    auto& bus = event::GameEventDispatcher::instance();
    if (row.rewardId == model::Price::SOFT_CURRENCY)
        bus.dispatchEventWith(OfflineProgressManager::UPDATE_SOFT_CURRENCY, false, Value(player->softCurrency()));
    else if (row.rewardId == model::Price::HARD_CURRENCY)
        bus.dispatchEventWith(OfflineProgressManager::UPDATE_HARD_CURRENCY, false, Value(player->hardCurrency()));
}

void MysteryChestPopup::clean() {
    if (isCleaned()) return;
    // Ended first, so that no tween callback reveals another row while the popup is being cleaned.
    _revealLifetime.reset();
    // Rows never shown still reach the top bar.
    if (_inFlight) _rows.push_back(*_inFlight);
    _inFlight.reset();
    for (const auto& row : _rows)
        if (!isBooster(row)) tellBalance(row);
    _rows.clear();
    if (_puff) {
        if (auto clock = _puffClock.lock()) clock->remove(_puff.get());
        _puff->stop();
    }
    BasePopup::clean();
    if (_facade) {
        _facade->clean();
        _facade.reset();
    }
}

}  // namespace quarryDeal::view
