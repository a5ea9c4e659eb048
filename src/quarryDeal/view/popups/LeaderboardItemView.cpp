/*
 * Shows leaderboard entries in row groups that belong to a popup's layout, and sends a life when a
 * row's heart is tapped. makeRows wraps the groups, fillRows hands them entries in order, and
 * initWithData fills one row and builds its heart. Picture and button callbacks hold a bare this
 * and are tied to the row's lifetime, which clean and the destructor end. After clean a row has no
 * group and cannot be filled again.
 */
#include "quarryDeal/view/popups/LeaderboardItemView.h"

#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/ui/UiEvents.h"
#include "quarryDeal/config/FontNames.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/config/RequestNames.h"
#include "quarryDeal/manager/FriendPictures.h"
#include "quarryDeal/manager/LanguageManager.h"
#include "quarryDeal/manager/MainAssetManager.h"
#include "quarryDeal/manager/SaveProgressManager.h"
#include "quarryDeal/utils/Utf8Text.h"
#include "quarryDeal/view/ButtonCallout.h"
#include "quarryDeal/view/CalloutFactory.h"
#include "quarryDeal/view/popups/PopupParts.h"

namespace quarryDeal::view {

using config::FontNames;
using platform::Value;

// The group may be null when the layout lacks it; the row then exists but initWithData leaves it
// empty. Each row has its own request facade.
LeaderboardItemView::LeaderboardItemView(std::shared_ptr<platform::display::DisplayObjectContainer> group, int index)
    : _group(std::move(group)), _index(index), _facade(std::make_shared<manager::SaveProgressManager>()) {
    if (_group) _group->setVisible(false);
}

LeaderboardItemView::~LeaderboardItemView() { _lifetime.reset(); }

std::vector<std::unique_ptr<LeaderboardItemView>> LeaderboardItemView::makeRows(
    const platform::display::DisplayObjectContainer* content) {
    std::vector<std::unique_ptr<LeaderboardItemView>> rows;
    // A missing group still takes its place in the vector, so row k goes on matching entry k. The
    // rows are held by pointer because their callbacks keep their address, which must not change
    // when the vector grows.
    for (int k = 0; k < ROWS; ++k)
        rows.push_back(std::make_unique<LeaderboardItemView>(popup_parts::groupIn(content, "row_" + std::to_string(k)), k));
    return rows;
}

void LeaderboardItemView::fillRows(const std::vector<std::unique_ptr<LeaderboardItemView>>& rows,
                                   const std::vector<model::LeaderboardEntryPtr>& entries) {
    // The rank comes from the position: three entries fill rows 0 to 2 with ranks 1 to 3 and the
    // other rows stay hidden. A null entry leaves its row untouched, and the next one keeps the
    // rank of its own position.
    for (std::size_t k = 0; k < rows.size() && k < entries.size(); ++k)
        rows[k]->initWithData(entries[k], static_cast<int>(k) + 1);
}

std::string LeaderboardItemView::shortName(const std::string& name) {
    // Searching bytes is enough here, since a blank never occurs inside a multi-byte UTF-8
    // character. "Big Red Fox" gives "Big".
    const auto blank = name.find(' ');
    if (blank != std::string::npos) return name.substr(0, blank);
    // Counted in characters: a cut never falls inside a multi-byte one.
    if (utils::utf8::length(name) <= 10) return name;
    // "abcdefghijklmno" becomes "abcdefghij klmno"; what follows the twentieth character is
    // dropped.
    return utils::utf8::substr(name, 0, 10) + " " + utils::utf8::substr(name, 10, 10);
}

// May run again on the same row: the old picture, load and heart are replaced. Without a group or
// an entry nothing changes.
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
        // Needed for the placeholder too: a load begun for an earlier entry could otherwise put
        // its picture over it.
        stopPictureLoad();
        if (entry->facebookId().empty()) {
            showPicture(manager::MainAssetManager::instance().getTexture("placeholder_1"));
        } else {
            // The friend's picture by id on the configured host (the player's
            // own row is the smaller one); a failed load leaves the frame empty.
            _pictureLoad = manager::friend_pictures::load(
                entry->facebookId(), entry->isPlayer() ? PLAYER_PICTURE_PIXELS : FRIEND_PICTURE_PIXELS, _lifetime,
                [this](platform::display::TexturePtr texture) {
                    _pictureLoad = 0;
                    showPicture(std::move(texture));
                },
                [this] { _pictureLoad = 0; });
        }
    }

    if (auto holder = popup_parts::groupIn(row, "addLifeButton")) {
        // Disposes the heart of an earlier call, so the holder never shows two.
        holder->removeChildren(0, -1, true);
        _heart = std::make_shared<platform::ui::Button>();
        const auto& assets = manager::MainAssetManager::instance();
        if (auto up = assets.getTexture("leaderboard_heart")) _heart->setDefaultSkin(up);
        if (auto over = assets.getTexture("leaderboard_heart_over")) _heart->setHoverSkin(over);
        // Without a heart item in the catalogue there is nothing to send.
        _heart->setVisible(entry->getSendableEnergy() && !popup_parts::firstHeartItemId().empty());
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

// Hides the heart before sending, so a second tap stops at the visibility check. No reply is
// awaited here, and the heart stays hidden whatever becomes of the request.
void LeaderboardItemView::sendLife() {
    if (!_entry || !_heart || !_heart->visible()) return;
    _heart->setVisible(false);
    _heart->setTouchable(false);
    // Looked up again at the tap. If the catalogue has no heart item by then, nothing is sent.
    const std::string item = popup_parts::firstHeartItemId();
    if (item.empty()) return;
    if (_facade)
        _facade->getData(config::RequestNames::SEND_NOTIFICATIONS, "POST",
                         Value::object({{"type", NOTIFY_TYPE_GIFT},
                                        {"item", item},
                                        {"item_type", SHOP_ITEM_ENERGY},
                                        {"dst_user", _entry->destId()}}));
}

// Looks the container up at each call, since a picture may arrive long after the row was filled.
// Pictures requested at 45 or 35 pixels are both shown at 38 design units.
void LeaderboardItemView::showPicture(platform::display::TexturePtr texture) {
    if (_group)
        popup_parts::showPicture(popup_parts::groupIn(_group.get(), "pictureContainer"), std::move(texture),
                                 PICTURE_SIZE * config::GlobalConfig::SCALE_FACTOR);
}

// Zero means no load, so a repeated call cancels nothing.
void LeaderboardItemView::stopPictureLoad() {
    if (_pictureLoad) platform::pictures::PictureLoader::instance().cancel(_pictureLoad);
    _pictureLoad = 0;
}

// Callbacks are cut off first, then the display objects go. The heart is removed before the group
// because it sits inside it and would otherwise be disposed along with it while still held here.
// The members are checked and then reset, so a second call finds nothing to do.
void LeaderboardItemView::clean() {
    stopPictureLoad();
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
