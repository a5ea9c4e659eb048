#include "quarryDeal/view/popups/MinigameIntroPopup.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/display/TextField.h"
#include "platform/ui/UiEvents.h"
#include "quarryDeal/config/CommandNames.h"
#include "quarryDeal/config/FontNames.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/config/LayerNames.h"
#include "quarryDeal/config/ParseHelper.h"
#include "quarryDeal/config/PopupNames.h"
#include "quarryDeal/event/GameEventDispatcher.h"
#include "quarryDeal/manager/FacebookManager.h"
#include "quarryDeal/manager/LanguageManager.h"
#include "quarryDeal/manager/LeaderboardManager.h"
#include "quarryDeal/manager/ObjectiveManager.h"
#include "quarryDeal/model/Booster.h"
#include "quarryDeal/model/ObjectiveNames.h"
#include "quarryDeal/model/Price.h"
#include "quarryDeal/model/ShopDataProvider.h"
#include "quarryDeal/model/ShopItemDescription.h"
#include "quarryDeal/view/ButtonCallout.h"
#include "quarryDeal/view/CalloutFactory.h"
#include "quarryDeal/view/Theme.h"
#include "quarryDeal/view/popups/LeaderboardItemView.h"
#include "quarryDeal/view/popups/PopupBoosterView.h"
#include "quarryDeal/view/popups/PopupFactory.h"
#include "quarryDeal/view/popups/PopupParts.h"

namespace quarryDeal::view {

using config::FontNames;
using manager::LanguageManager;
using model::ObjectiveNames;
using platform::Value;
namespace parts = popup_parts;

namespace {
constexpr double UNBOUNDED_WIDTH = 4096;
}  // namespace

MinigameIntroPopup::MinigameIntroPopup(Value data) : BasePopup(std::move(data)) {
    _level = this->data().get("levelDefinition").as<model::LevelDefinition>();
    if (!_level) _level = std::make_shared<model::LevelDefinition>();
    _lives = this->data().get("lives").asInt();
    if (!createPopup(LAYOUT)) return;
    setHeader(HEADER_KEY);
    fillLevelNumber();
    if (auto background = contentChild("flippedWhiteBg")) {
        // Mirrored left to right in place.
        background->setScaleX(-background->scaleX());
        background->setX(background->x() + background->width());
    }
    parts::fillText(content().get(), "leaderBoardsTitle", LanguageManager::byKey("leaderboard_title"),
                    FontNames::MAIN_FONT, false);
    makeStars();
    parts::fillText(content().get(), "boostersTitle", LanguageManager::byKey("soft_boosters_title"),
                    FontNames::MAIN_FONT, false);
    makeBoosters();
    makeInviteButton();
    registerOkButton();
    registerCloseButton();
    askForLeaderboard();
}

MinigameIntroPopup::~MinigameIntroPopup() { _boardLifetime.reset(); }

void MinigameIntroPopup::fillLevelNumber() {
    auto number = parts::fillText(content().get(), "levelNumber", std::to_string(_level->globalLevelNumber()),
                                  FontNames::BUTTONS_POPUPS_OUTLINE_PURPLE);
    if (!number) return;
    number->setAutoScale(false);
    const double width = number->textBounds().width;
    auto title = std::make_shared<platform::display::TextField>(width * 2, 30, LanguageManager::byKey("level"),
                                                                FontNames::BUTTONS_POPUPS_OUTLINE_PURPLE, 24, 0xFFFFFF);
    // One line, its box at least twice the number's width and as wide as
    // the word in every language.
    title->setWordWrap(false);
    title->setHAlign(platform::display::HAlign::Center);
    // Over the number's text where it ends up (4 right).
    const double centre = number->x() + 4 + number->textBounds().x + width / 2;
    title->setBoxSize(UNBOUNDED_WIDTH, 30);  // measured on one line
    const double box = std::max(width * 2, title->textBounds().width + 8);
    title->setBoxSize(box, 30);
    title->setPosition(centre - box / 2, number->y() - 30);
    title->setTouchable(false);
    _levelTitle = title;
    if (auto parent = number->parent()) parent->addChild(title);
    number->setPosition(number->x() + 4, number->y() + 8);
}

void MinigameIntroPopup::makeStars() {
    _objectives = std::make_shared<manager::ObjectiveManager>();
    _objectives->init(*_level, std::nullopt);
    const auto ordered = parts::displayOrder(_objectives->objecitves());
    for (std::size_t k = 0; k < ordered.size() && k < 3; ++k) {
        auto group = parts::groupIn(content().get(), "star_" + std::to_string(k));
        if (!group) continue;
        const auto& objective = ordered[k];
        if (auto picture = group->getChildAt(0)) {
            const double x = picture->x(), y = picture->y();
            group->removeChild(picture);
            picture->setPosition(0, 0);
            auto button = std::make_shared<platform::ui::Button>();
            button->setName(objective->name() + "_description");
            button->setDefaultSkin(picture);
            button->setPosition(x, y);
            group->addChildAt(button, 0);
            button->setLongPressEnabled(true);
            std::weak_ptr<platform::ui::Button> weak = button;
            button->addEventListener(
                platform::ui::UiEvents::LONG_PRESS,
                [weak](platform::Event&) {
                    if (auto b = weak.lock())
                        ButtonCallout::showTimed(CalloutFactory::instance().bigText(LanguageManager::byKey(b->name())),
                                                 b, "down", false);
                },
                lifetime());
            _starButtons.push_back(button);
        }
        parts::fillText(group.get(), "innerTextField", LanguageManager::byKey(objective->name()),
                        FontNames::BUTTONS_POPUPS_OUTLINE_PURPLE);
        const bool time = objective->name() == ObjectiveNames::OBJECTIVE_FINISH_IN_TIME;
        if (time) _hasTime = true;
        const std::string target = time ? config::ParseHelper::secondsToTime(objective->targetProgress() / 1000)
                                        : std::to_string(static_cast<long long>(objective->targetProgress()));
        parts::fillText(group.get(), "objective", target, FontNames::BUTTONS_POPUPS_OUTLINE_BIG_DIGITS);
    }
}

void MinigameIntroPopup::makeBoosters() {
    const auto& definitions = config::GlobalConfig::softBoostersDefinition;
    for (int i = 0; i < BOOSTERS; ++i) {
        model::Price price;
        const bool defined =
            static_cast<std::size_t>(i) < definitions.size() && definitions[i] && definitions[i]->price();
        if (defined) price = *definitions[i]->price();
        auto group = parts::groupIn(content().get(), "booster_" + std::to_string(i));
        auto slot = std::make_shared<PopupBoosterView>(group, price, i);
        // Without a definition there is no price to pay: the slot is shut, never free.
        if (!defined) {
            platform::Log::error("popups", "pre-level booster " + std::to_string(i) +
                                               " has no definition with a price; its slot is disabled");
            slot->setEnabled(false);
            if (auto tag = parts::groupIn(group.get(), "inactive")) tag->setVisible(false);
        }
        slot->addEventListener(
            PopupBoosterView::NOT_ENOUTH,
            [this](platform::Event&) {
                if (isEnding()) return;
                Value descriptions = Value::array();
                if (const auto& shop = config::GlobalConfig::shop)
                    for (const auto& item : shop->softCurrencyDefinitions()) descriptions.push(Value::ref(item));
                PopupFactory::instance().openPopup(
                    config::PopupNames::SHOP_POPUP,
                    Value::object({{"currency", model::Price::SOFT_CURRENCY}, {"descriptions", descriptions}}),
                    config::LayerNames::DEFAULT_POPUP_LAYER);
                onCloseButtonHandler();
            },
            lifetime());
        _boosters.push_back(slot);
    }
    // The extra-time booster only where the level has a time objective.
    if (_boosters.size() > 3) _boosters[3]->setEnabled(_hasTime);
}

void MinigameIntroPopup::makeInviteButton() {
    _inviteButton = parts::inviteButtonIn(
        content().get(), "inviteButton",
        [this] {
            if (isEnding()) return;
            auto& facebook = manager::FacebookManager::instance();
            if (!facebook.isFBAutenticated()) {
                // The popup stays, and so do the paid boosters.
                facebook.login();
                return;
            }
            parts::openInvitePopup();
            onCloseButtonHandler();
        },
        lifetime());
}

void MinigameIntroPopup::registerOkButton() {
    auto button = parts::buttonIn(content().get(), OK_BUTTON_HOLDER, Theme::GREEN_BUTTON, 190, 58, "button_play");
    if (!button) return;
    button->addEventListener(
        platform::ui::UiEvents::TRIGGERED, [this](platform::Event&) { onOkButtonHandler(); }, lifetime());
    setOkButton(button);
}

void MinigameIntroPopup::askForLeaderboard() {
    _rows = LeaderboardItemView::makeRows(content().get());
    auto& boards = manager::LeaderboardManager::instance();
    boards.addEventListener(
        manager::LeaderboardManager::LEADERBOARD_DATA,
        [this](platform::Event& e) {
            if (e.data().get("level").asString() != _level->levelName() ||
                e.data().get("country").asString() != _level->countryName())
                return;
            if (auto board = manager::LeaderboardManager::boardOf(e.data())) LeaderboardItemView::fillRows(_rows, *board);
        },
        _boardLifetime);
    boards.getLeaderboards(_level->levelName(), _level->countryName());
}

void MinigameIntroPopup::refundAll() {
    for (const auto& slot : _boosters) slot->refund();
}

void MinigameIntroPopup::leaveWithoutExit() {
    if (const auto& ok = okButton()) ok->setTouchable(false);
    if (const auto& close = closeButton()) close->setTouchable(false);
    if (_inviteButton) _inviteButton->setTouchable(false);
    setTouchable(false);
    auto me = self();
    if (me && platform::ui::PopUpManager::isPopUp(me.get())) platform::ui::PopUpManager::removePopUp(me);
    else hide();
}

void MinigameIntroPopup::onOkButtonHandler() {
    if (isEnding() || !touchable()) return;
    if (_lives == 0) {
        refundAll();
        event::GameEventDispatcher::instance().execute(config::CommandNames::NOT_ENOUGH_LIVES_COMMAND);
        leaveWithoutExit();
        return;
    }
    Value flags = Value::array();
    for (const auto& slot : _boosters) flags.push(slot->active());
    setResultData(Value::object({{"boosters", flags}}));
    BasePopup::onOkButtonHandler();
}

void MinigameIntroPopup::onCloseButtonHandler() {
    if (isEnding() || !touchable()) return;
    refundAll();
    BasePopup::onCloseButtonHandler();
}

void MinigameIntroPopup::clean() {
    if (isCleaned()) return;
    // A popup taken away by anything but its buttons gives every paid
    // booster back too.
    if (exitCode().asString() != OK) refundAll();
    BasePopup::clean();
    _boardLifetime.reset();
    if (_inviteButton) _inviteButton->setTouchable(false);
    _inviteButton.reset();
    _levelTitle.reset();
    for (auto& row : _rows) row->clean();
    _rows.clear();
    for (auto& slot : _boosters) slot->clean();
    _boosters.clear();
    _starButtons.clear();
    if (_objectives) _objectives->clean();
    _objectives.reset();
}

}  // namespace quarryDeal::view
