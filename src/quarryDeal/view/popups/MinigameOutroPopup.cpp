#include "quarryDeal/view/popups/MinigameOutroPopup.h"

#include <cmath>

#include "platform/app/Application.h"
#include "platform/sound/SoundManager.h"
#include "platform/ui/UiEvents.h"
#include "quarryDeal/config/FontNames.h"
#include "quarryDeal/config/GameSettings.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/config/ParseHelper.h"
#include "quarryDeal/config/SceneNames.h"
#include "quarryDeal/event/GameEventDispatcher.h"
#include "quarryDeal/manager/FacebookManager.h"
#include "quarryDeal/manager/JugglerManager.h"
#include "quarryDeal/manager/LanguageManager.h"
#include "quarryDeal/manager/LeaderboardManager.h"
#include "quarryDeal/model/CountryData.h"
#include "quarryDeal/model/LevelData.h"
#include "quarryDeal/model/MapData.h"
#include "quarryDeal/model/ObjectiveNames.h"
#include "quarryDeal/model/Player.h"
#include "quarryDeal/view/RootClock.h"
#include "quarryDeal/view/Theme.h"
#include "quarryDeal/view/minigame/BoardEffects.h"
#include "quarryDeal/view/popups/LeaderboardItemView.h"
#include "quarryDeal/view/popups/PopupParts.h"

namespace quarryDeal::view {

using config::FontNames;
using manager::LanguageManager;
using model::ObjectiveNames;
using platform::Value;
namespace parts = popup_parts;

namespace {

struct CounterSlot {
    const char* field;
    const char* label;
    const char* labelKey;
};
constexpr CounterSlot COUNTER_SLOTS[MinigameOutroPopup::COUNTERS] = {
    {"prepTextField", "prepTextFieldLabel", "preparation_label"},
    {"qualTextField", "qualTextFieldLabel", "quality_label"},
    {"servTextField", "servTextFieldLabel", "serving_label"},
    {"tipTextField", "tipTextFieldLabel", "tip_label"},
    {"rewardTextField", "rewardLabel", "reward"},
};

std::string whole(double v) { return std::to_string(static_cast<long long>(std::llround(v))); }

}  // namespace

MinigameOutroPopup::MinigameOutroPopup(Value data) : BasePopup(std::move(data)) {
    _result = this->data().get("result").as<model::MinigameResult>();
    if (!_result) _result = std::make_shared<model::MinigameResult>();
    if (!createPopup(LAYOUT)) return;
    setHeader(HEADER_KEY);
    const auto* root = content().get();
    if (auto number = parts::fillText(root, "levelNumber",
                                      LanguageManager::byKey("level") + " " + std::to_string(_result->globalLevelNumber),
                                      FontNames::BUTTONS_POPUPS_OUTLINE_PURPLE_WHITE)) {
        number->setAutoScale(false);
        number->setX(number->x() + 4);
    }
    for (const char* name : {"winSymbols", "loseSymbols"})
        if (auto symbols = root->getChildByName(name)) symbols->setVisible(false);
    parts::fillText(root, "leaderBoardsTitle", LanguageManager::byKey("leaderboard_title"), FontNames::MAIN_FONT, false);
    fillObjectives();
    readRewards();
    makeCounters();
    if (auto symbols = root->getChildByName(_result->gameWon ? "winSymbols" : "loseSymbols")) symbols->setVisible(true);
    makeRows();
    makeInviteButton();
    registerOkButton();
    registerCloseButton();
}

MinigameOutroPopup::~MinigameOutroPopup() { _sequence.reset(); }

platform::display::DisplayObjectPtr MinigameOutroPopup::fullStar(int slot) const {
    auto group = parts::groupIn(content().get(), "star_" + std::to_string(slot));
    return group ? group->getChildByName("fullStar") : nullptr;
}

void MinigameOutroPopup::fillObjectives() {
    _objectives = parts::displayOrder(_result->objectives);
    for (std::size_t k = 0; k < 3; ++k) {
        auto group = parts::groupIn(content().get(), "star_" + std::to_string(k));
        if (!group) continue;
        if (auto star = group->getChildByName("fullStar")) star->setVisible(false);
        if (k >= _objectives.size()) continue;
        const auto& objective = _objectives[k];
        parts::fillText(group.get(), "objective", LanguageManager::byKey(objective->name()),
                        FontNames::BUTTONS_POPUPS_OUTLINE_PURPLE);
        const bool time = objective->name() == ObjectiveNames::OBJECTIVE_FINISH_IN_TIME;
        const std::string value =
            time ? config::ParseHelper::secondsToTime((objective->targetProgress() - objective->currentProgress()) / 1000)
                 : whole(objective->currentProgress());
        parts::fillText(group.get(), "objectiveValue", value, FontNames::BUTTONS_POPUPS_OUTLINE);
    }
}

void MinigameOutroPopup::readRewards() {
    if (const auto& map = config::GlobalConfig::mapData)
        if (auto area = map->getCountryDataByName(_result->country))
            _coinsPerStar = config::GameSettings::getCoinsPerStar(*area, static_cast<unsigned>(_result->levelNumber), true);
    double stars = 0;
    if (!_result->objectives.empty()) {
        for (auto coins : model::LevelData::lastPointsAwarded) stars += coins;
        _tip = _result->tip;
    }
    _total = stars + _tip;
}

void MinigameOutroPopup::makeCounters() {
    for (int c = 0; c < COUNTERS; ++c) {
        _counters[c] = parts::fillText(content().get(), COUNTER_SLOTS[c].field, "0", FontNames::BUTTONS_POPUPS_OUTLINE);
        if (_counters[c]) _rolls[c] = std::make_unique<hud::AnimatedCounter>(_counters[c]);
        parts::fillText(content().get(), COUNTER_SLOTS[c].label, LanguageManager::byKey(COUNTER_SLOTS[c].labelKey),
                        FontNames::MAIN_FONT, false);
    }
}

void MinigameOutroPopup::makeRows() {
    _rows = LeaderboardItemView::makeRows(content().get());
    // The kept list: the one the intro fetched, with this play merged in.
    if (auto board = manager::LeaderboardManager::instance().getLeaderboards(_result->levelName, _result->country, true))
        LeaderboardItemView::fillRows(_rows, *board);
}

void MinigameOutroPopup::makeInviteButton() {
    _inviteButton = parts::inviteButtonIn(
        content().get(), "inviteButton",
        [this] {
            if (isEnding()) return;
            if (manager::FacebookManager::instance().isFBAutenticated()) parts::openInvitePopup();
            else config::GlobalConfig::askFBConnect = true;
            onCloseButtonHandler();
        },
        lifetime());
}

void MinigameOutroPopup::registerOkButton() {
    std::shared_ptr<platform::ui::Button> button;
    if (_result->gameWon)
        button = parts::shareButtonIn(content().get(), OK_BUTTON_HOLDER,
                                      manager::FacebookManager::instance().isFBAutenticated());
    else
        button = parts::buttonIn(content().get(), OK_BUTTON_HOLDER, Theme::GREEN_BUTTON, 250, 58, "button_ok");
    if (!button) return;
    button->addEventListener(
        platform::ui::UiEvents::TRIGGERED, [this](platform::Event&) { onOkButtonHandler(); }, lifetime());
    setOkButton(button);
}

void MinigameOutroPopup::onOkButtonHandler() {
    if (isEnding()) return;
    if (!_result->gameWon) {
        BasePopup::onOkButtonHandler();
        return;
    }
    // A share leaves the game's screen: out of full screen first.
    platform::app::Application::instance().requestNormalDisplay();
    auto& facebook = manager::FacebookManager::instance();
    if (!facebook.isFBAutenticated()) {
        config::GlobalConfig::askFBConnect = true;
        onCloseButtonHandler();
        return;
    }
    if (model::MinigameResult::shareBestScore) facebook.publishOpenGraph("got", "best_score");
    else facebook.publishOpenGraph("completed", "level", _result->globalLevelNumber);
    BasePopup::onOkButtonHandler();
}

void MinigameOutroPopup::shown() {
    BasePopup::shown();
    if (_leaving || _started) return;
    _started = true;
    startSequence();
}

void MinigameOutroPopup::startSequence() {
    int k = 0;
    for (std::size_t i = 0; i < _objectives.size() && i < 3; ++i) {
        const auto& objective = _objectives[i];
        const bool time = objective->name() == ObjectiveNames::OBJECTIVE_FINISH_IN_TIME;
        if (!objective->isCompleted() || (time && k == 0)) continue;
        lightStar(static_cast<int>(i), k);
        // A star held from an earlier play lights again, but gives no coins now.
        if (_coinsPerStar > 0 && objective->award() == _coinsPerStar) roll(Counter(STAR_0 + i), _coinsPerStar, k);
        ++k;
    }
    if (_tip != 0) {
        roll(TIP, _tip, k);
        ++k;
    }
    roll(TOTAL, _total, k);
    rootClock()->delayedCall(
        [this] {
            auto coin = content() ? content()->getChildByName("coin") : nullptr;
            if (coin) {
                const double sx = coin->scaleX(), sy = coin->scaleY();
                auto grow = std::make_shared<platform::anim::Tween>(coin, 0.5, platform::anim::Transitions::easeOutBounce);
                grow->animate("scaleX", sx * 1.5).animate("scaleY", sy * 1.5);
                std::weak_ptr<platform::display::DisplayObject> weak = coin;
                grow->onComplete([this, weak, sx, sy] {
                    if (auto c = weak.lock()) rootClock()->tween(c, 0.2, {{"scaleX", sx}, {"scaleY", sy}});
                }, _sequence);
                rootClock()->add(grow);
            }
            tellBalance();
        },
        k, _sequence);
}

void MinigameOutroPopup::lightStar(int slot, int k) {
    auto star = fullStar(slot);
    if (!star) return;
    // Scaled about its centre.
    const auto box = star->getBounds(star->parent());
    star->setPivotX(box.width / 2 / (star->scaleX() ? star->scaleX() : 1));
    star->setPivotY(box.height / 2 / (star->scaleY() ? star->scaleY() : 1));
    star->setPosition(box.x + box.width / 2, box.y + box.height / 2);
    const double sx = star->scaleX(), sy = star->scaleY();
    star->setScaleX(0);
    star->setScaleY(0);
    star->setVisible(true);
    auto grow = std::make_shared<platform::anim::Tween>(star, STAR_DURATION, platform::anim::Transitions::easeOutBounce);
    grow->animate("scaleX", sx).animate("scaleY", sy).setDelay(k * STAR_DURATION);
    const std::string sound = std::to_string(k + 1) + STAR_SOUND_SUFFIX;
    grow->onStart([sound] {
        platform::sound::SoundManager::instance()
            .group(SOUNDS_GROUP)
            .group(config::SceneNames::MINIGAME)
            .play(sound);
    }, _sequence);
    rootClock()->add(grow);
    burstAt(*star, k);
}

void MinigameOutroPopup::burstAt(const platform::display::DisplayObject& star, int k) {
    auto parent = star.parent();
    auto burst = makeParticles(STAR_BURST, STAR_BURST_TEXTURE);
    if (!parent || !burst) return;
    burst->setSpeed(STAR_BURST_SPEED);
    burst->setPosition(star.x(), star.y());
    parent->addChild(burst);
    const auto& clock = manager::JugglerManager::instance().minigame();
    clock->add(burst);
    std::weak_ptr<platform::particles::ParticleSystem> weak = burst;
    // Once its last particle has died it goes.
    burst->addEventListener(
        platform::display::DisplayEvents::COMPLETE,
        [weak](platform::Event&) {
            auto system = weak.lock();
            if (!system) return;
            system->stop(true);
            manager::JugglerManager::instance().minigame()->remove(system.get());
            system->removeFromParent(true);
        },
        _sequence);
    clock->delayedCall(
        [weak] {
            if (auto system = weak.lock()) system->start(STAR_BURST_EMIT_S);
        },
        k * STAR_DURATION, _sequence);
}

void MinigameOutroPopup::roll(Counter c, double to, double delay) {
    if (!_rolls[c]) return;
    rootClock()->delayedCall([this, c, to] { _rolls[c]->updateValue(static_cast<int>(std::llround(to))); },
                             delay * STAR_DURATION, _sequence);
}

void MinigameOutroPopup::tellBalance() const {
    if (const auto& player = config::GlobalConfig::player)
        event::GameEventDispatcher::instance().dispatchEventWith(UPDATE_SOFT_CURRENCY, false,
                                                                 Value(player->softCurrency()));
}

void MinigameOutroPopup::hide() {
    _leaving = true;
    BasePopup::hide();
    tellBalance();
}

void MinigameOutroPopup::clean() {
    if (isCleaned()) return;
    BasePopup::clean();
    _sequence.reset();
    for (auto& counter : _rolls)
        if (counter) counter->clean();
    if (content())
        for (int slot = 0; slot < 3; ++slot)
            if (auto star = fullStar(slot)) rootClock()->removeTweens(star.get());
    if (auto coin = content() ? content()->getChildByName("coin") : nullptr) rootClock()->removeTweens(coin.get());
    for (auto& row : _rows) row->clean();
    _rows.clear();
    if (_inviteButton) _inviteButton->setTouchable(false);
    _inviteButton.reset();
}

}  // namespace quarryDeal::view
