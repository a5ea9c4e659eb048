#include "quarryDeal/view/popups/LeaderboardItemView.h"

#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/ui/UiEvents.h"
#include "quarryDeal/config/FontNames.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/config/RequestNames.h"
#include "quarryDeal/manager/LanguageManager.h"
#include "quarryDeal/manager/MainAssetManager.h"
#include "quarryDeal/manager/SaveProgressManager.h"
#include "quarryDeal/model/ShopDataProvider.h"
#include "quarryDeal/model/ShopItemDescription.h"
#include "quarryDeal/view/ButtonCallout.h"
#include "quarryDeal/view/CalloutFactory.h"
#include "quarryDeal/view/popups/PopupParts.h"

namespace quarryDeal::view {

using config::FontNames;
using platform::Value;

LeaderboardItemView::LeaderboardItemView(std::shared_ptr<platform::display::DisplayObjectContainer> group, int index)
    : _group(std::move(group)), _index(index), _facade(std::make_shared<manager::SaveProgressManager>()) {
    if (_group) _group->setVisible(false);
}

LeaderboardItemView::~LeaderboardItemView() { _lifetime.reset(); }

std::vector<std::unique_ptr<LeaderboardItemView>> LeaderboardItemView::makeRows(
    const platform::display::DisplayObjectContainer* content) {
    std::vector<std::unique_ptr<LeaderboardItemView>> rows;
    for (int k = 0; k < ROWS; ++k)
        rows.push_back(std::make_unique<LeaderboardItemView>(popup_parts::groupIn(content, "row_" + std::to_string(k)), k));
    return rows;
}

void LeaderboardItemView::fillRows(const std::vector<std::unique_ptr<LeaderboardItemView>>& rows,
                                   const std::vector<model::LeaderboardEntryPtr>& entries) {
    for (std::size_t k = 0; k < rows.size() && k < entries.size(); ++k)
        rows[k]->initWithData(entries[k], static_cast<int>(k) + 1);
}

std::string LeaderboardItemView::shortName(const std::string& name) {
    const auto blank = name.find(' ');
    if (blank != std::string::npos) return name.substr(0, blank);
    if (name.size() <= 10) return name;
    return name.substr(0, 10) + " " + name.substr(10, 10);
}

void LeaderboardItemView::initWithData(const model::LeaderboardEntryPtr& entry, int rank) {
    if (!_group || !entry) return;
    _entry = entry;
    _group->setVisible(true);
    const auto* row = _group.get();
    const std::string name = entry->userName().empty() ? manager::LanguageManager::byKey("player") : entry->userName();
    if (auto field = popup_parts::fillText(row, "nameTextField", shortName(name), FontNames::MAIN_FONT, false)) {
        field->setAutoScale(false);
        field->setHAlign(platform::display::HAlign::Left);
    }
    if (auto field = popup_parts::fillText(row, "pointsTextField", std::to_string(static_cast<long long>(entry->points())),
                                           FontNames::BUTTONS_POPUPS_OUTLINE_PURPLE_WHITE))
        field->setHAlign(platform::display::HAlign::Left);
    if (auto field = popup_parts::fillText(row, "lp", std::to_string(rank), FontNames::BUTTONS_POPUPS_OUTLINE_PURPLE_WHITE))
        field->setFontSize(18);
    if (auto background = row->getChildByName("orange_bg")) background->setVisible(_index % 2 == 0);

    if (auto pictures = popup_parts::groupIn(row, "pictureContainer")) {
        pictures->removeChildren(0, -1, true);
        // Friends' pictures are not fetched on this device: a row with a
        // Facebook id keeps an empty frame, as after a failed load.
        if (entry->facebookId().empty())
            if (auto texture = manager::MainAssetManager::instance().getTexture("placeholder_1")) {
                auto image = std::make_shared<platform::display::Image>(texture);
                const double side = PICTURE_SIZE * config::GlobalConfig::SCALE_FACTOR;
                image->setWidth(side);
                image->setHeight(side);
                pictures->addChild(image);
            }
    }

    if (auto holder = popup_parts::groupIn(row, "addLifeButton")) {
        holder->removeChildren(0, -1, true);
        _heart = std::make_shared<platform::ui::Button>();
        const auto& assets = manager::MainAssetManager::instance();
        if (auto up = assets.getTexture("leaderboard_heart")) _heart->setDefaultSkin(up);
        if (auto over = assets.getTexture("leaderboard_heart_over")) _heart->setHoverSkin(over);
        _heart->setVisible(entry->getSendableEnergy());
        _heart->addEventListener(
            platform::ui::UiEvents::TRIGGERED, [this](platform::Event&) { sendLife(); }, _lifetime);
        // The tooltip opens on hover; ButtonCallout closes it on the heart's
        // next up or down state.
        _heart->addEventListener(
            platform::ui::UiEvents::STATE_CHANGE,
            [this](platform::Event& e) {
                if (e.data().asString() == "hover" && _heart)
                    ButtonCallout::show(
                        CalloutFactory::instance().smallText(manager::LanguageManager::byKey("leader_board_send_life")),
                        _heart, "right", false);
            },
            _lifetime);
        holder->addChild(_heart);
    }
}

void LeaderboardItemView::sendLife() {
    if (!_entry || !_heart || !_heart->visible()) return;
    _heart->setVisible(false);
    _heart->setTouchable(false);
    std::string item;
    if (const auto& shop = config::GlobalConfig::shop)
        if (!shop->heartShopItemsDefinitions().empty() && shop->heartShopItemsDefinitions().front())
            item = shop->heartShopItemsDefinitions().front()->dbId();
    if (_facade)
        _facade->getData(config::RequestNames::SEND_NOTIFICATIONS, "POST",
                         Value::object({{"type", NOTIFY_TYPE_GIFT},
                                        {"item", item},
                                        {"item_type", SHOP_ITEM_ENERGY},
                                        {"dst_user", _entry->destId()}}));
}

void LeaderboardItemView::clean() {
    _lifetime.reset();
    if (_heart) {
        _heart->removeFromParent(true);
        _heart.reset();
    }
    if (_facade) {
        _facade->clean();
        _facade.reset();
    }
    if (_group) {
        _group->removeFromParent(true);
        _group.reset();
    }
    _entry.reset();
}

}  // namespace quarryDeal::view
