/*
 * Builds the popup with its two friend lists and their rows, and sends a life or a game request to
 * the friends selected. The constructor builds every part with the buttons untouchable; shown()
 * asks the server for both lists and then turns the buttons on. Each reply comes to
 * onFriendsReply, which stores the records and has refill put them into the tab's collection, from
 * which the list feeds its rows. Tabs, lists, answers, spinners and facades are arrays that share
 * one index, ALL_FRIENDS (0) or GAME_FRIENDS (1).
 */
#include "quarryDeal/view/popups/SendLivesPopup.h"

#include <algorithm>
#include <cctype>

#include "platform/core/Log.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/ui/UiEvents.h"
#include "quarryDeal/config/FontNames.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/config/RequestNames.h"
#include "quarryDeal/manager/FacebookManager.h"
#include "quarryDeal/manager/FriendPictures.h"
#include "quarryDeal/manager/LanguageManager.h"
#include "quarryDeal/manager/MainAssetManager.h"
#include "quarryDeal/manager/SaveProgressManager.h"
#include "quarryDeal/model/SingleNotification.h"
#include "quarryDeal/view/LayoutTool.h"
#include "quarryDeal/utils/Utf8Text.h"
#include "quarryDeal/view/Theme.h"
#include "quarryDeal/view/popups/PopupParts.h"

namespace quarryDeal::view {

using config::GlobalConfig;
using config::RequestNames;
using manager::LanguageManager;
using platform::Value;

namespace {

constexpr const char* LOG = "sendLives";
constexpr double SCALE = GlobalConfig::SCALE_FACTOR;
constexpr std::uint32_t NAME_COLOUR = 0x6A5091;

// An empty id is refused explicitly because all_of is true for an empty range. The characters are
// taken as unsigned char since isdigit is undefined for negative values, which a plain char may
// hold outside ASCII. So "1024" passes, while "10,24", "-5" and "" do not.
bool digitsOnly(const std::string& id) {
    return !id.empty() && std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

}  // namespace

// ---------------------------------------------------------------------------
// Rows

SendLivesSlot::SendLivesSlot() {
    setSize(WIDTH * SCALE, HEIGHT * SCALE);
    _tree = std::dynamic_pointer_cast<platform::display::DisplayObjectContainer>(
        LayoutTool::prepareLayoutByName("sendLivesSlot"));
    if (_tree) {
        // The tree takes no touches, so a tap lands on the row itself and not on a part of the
        // layout.
        _tree->setTouchable(false);
        addChild(_tree);
        _name = popup_parts::fillText(_tree.get(), "nameTextField", "", config::FontNames::MAIN_FONT, false);
        if (_name) {
            _name->setColor(NAME_COLOUR);
            _name->setHAlign(platform::display::HAlign::Left);
            _name->setAutoScale(true);
        }
        _pictures = popup_parts::groupIn(_tree.get(), "picContainer");
    }
    if (auto texture = manager::MainAssetManager::instance().getTexture("marker_bird", "common")) {
        auto marker = std::make_shared<platform::display::Image>(texture);
        // The tick stands at the row's top right, over its edge.
        marker->setPosition(WIDTH * SCALE - 96, -5);
        marker->setTouchable(false);
        marker->setVisible(false);
        addChild(marker);
        _marker = marker;
    }
}

// Covers a row that is destroyed without dispose().
SendLivesSlot::~SendLivesSlot() { stopPictureLoad(); }

// A handle of 0 means that no load is running. Zeroing it after the cancel makes a second call do
// nothing, so dispose() and the destructor may both come here.
void SendLivesSlot::stopPictureLoad() {
    if (_pictureLoad) platform::pictures::PictureLoader::instance().cancel(_pictureLoad);
    _pictureLoad = 0;
}

// Gives no address, so the picture is loaded by the Facebook id.
void SendLivesSlot::commitData() {
    const Value& record = data();
    showFriend(record.get("fna").asString(), record.get("ffbid").asString(), "");
}

// Sets a non-empty name on each call but starts a load only when the id changes, so committing the
// same friend again keeps the picture or the load under way. _facebookId starts empty, so a fresh
// row given an empty id loads nothing. On a change the old load is cancelled before the new one
// starts; otherwise a late picture of the friend shown before could land in this row.
void SendLivesSlot::showFriend(const std::string& name, const std::string& facebookId, const std::string& address) {
    if (_name && !name.empty()) _name->setText(name);
    // The list hands a row other friends as it scrolls: the picture follows
    // the friend the row shows.
    if (facebookId == _facebookId) return;
    _facebookId = facebookId;
    stopPictureLoad();
    // The old picture goes at once, so the row does not show it beside the new name while the new
    // picture loads.
    if (_pictures) _pictures->removeChildren(0, -1, true);
    // The callbacks capture the bare row pointer, which is why _lifetime goes with them to the
    // loader. Both zero the handle, because a finished load has nothing left to cancel.
    auto onLoaded = [this](platform::display::TexturePtr texture) {
        _pictureLoad = 0;
        popup_parts::showPicture(_pictures, std::move(texture), PICTURE_SIZE * SCALE);
    };
    auto onFailed = [this] { _pictureLoad = 0; };
    _pictureLoad = address.empty()
                       ? manager::friend_pictures::load(facebookId, PICTURE_PIXELS, _lifetime, onLoaded, onFailed)
                       : manager::friend_pictures::loadAddress(address, _lifetime, onLoaded, onFailed);
}

void SendLivesSlot::commitSelection() {
    if (_marker) _marker->setVisible(isSelected());
}

// The load and the lifetime end before the base class takes the row apart, so that no picture
// callback works on a disposed row.
void SendLivesSlot::dispose() {
    stopPictureLoad();
    _lifetime.reset();
    ListItemRenderer::dispose();
}

// These records bring their own picture address. When it is empty, showFriend falls back on
// loading by the id.
void SendInviteLivesSlot::commitData() {
    const Value& record = data();
    showFriend(record.get("name").asString(), record.get("id").asString(),
               record.get("picture").get("data").get("url").asString());
}

// ---------------------------------------------------------------------------
// The popup

SendLivesPopup::SendLivesPopup(Value data) : SendLivesPopup(std::move(data), false) {}

// The invite popup comes in here with true. If createPopup fails, build() does not run and the
// members it fills stay null.
SendLivesPopup::SendLivesPopup(Value data, bool inviteVersion) : BasePopup(std::move(data)), _invite(inviteVersion) {
    if (!createPopup(LAYOUT)) return;
    build();
}

// Defaulted here and not in the header: the header only forward-declares SaveProgressManager, and
// destroying the unique_ptrs in _facades needs the full type.
SendLivesPopup::~SendLivesPopup() = default;

void SendLivesPopup::build() {
    auto* root = content().get();
    // Read once, before the send button is built: the button's style, label and action all follow
    // this value, and so does whether the spinners are added. A login while the popup is open does
    // not turn the button into a send button.
    _loggedIn = manager::FacebookManager::instance().isFBAutenticated();
    if (_invite) {
        // The send-lives picture: every picture of the layout's root of its size.
        if (auto picture = manager::MainAssetManager::instance().getTexture("cat_hearts_pic", "common"))
            for (int k = 0; k < root->numChildren(); ++k)
                if (auto image = std::dynamic_pointer_cast<platform::display::Image>(root->getChildAt(k)))
                    if (image->texture() && image->texture()->width() == picture->width() &&
                        image->texture()->height() == picture->height())
                        image->setVisible(false);
    }
    setHeader(_invite ? "invite_friends_poptop" : "send_lives_poptop");
    buildTabs();
    buildLists();
    // Each tab has a facade of its own. The response event gets the name of the request, and the
    // listener registered under that name carries k, so a reply finds its tab.
    for (int k = 0; k < 2; ++k) {
        _facades[k] = std::make_unique<manager::SaveProgressManager>();
        const char* name = k == ALL_FRIENDS ? RequestNames::GET_FB_GIFT_FRIENDS : RequestNames::GET_GIFT_FRIENDS;
        _replyListeners[k].set([this, k](platform::Event& e) { onFriendsReply(k, e.data()); });
        _facades[k]->setRequestResponseEventName(name);
        _facades[k]->addEventListener(name, _replyListeners[k]);
    }
    registerCloseButton();
    // The close and send buttons stay untouchable until shown() has asked for the lists.
    if (closeButton()) closeButton()->setTouchable(false);
    buildSelectAll();
    buildSendButton();
    // Nothing here serves the search parts of the layout, so they are hidden.
    for (const char* hidden : {"searchBox", "search", "cancelSearch"})
        if (auto part = root->getChildByName(hidden)) part->setVisible(false);
    for (int k = 0; k < 2; ++k) {
        // Made even when logged out, so that the other methods can treat both cases alike; only a
        // logged-in player gets them on the popup.
        _spinners[k] = std::make_shared<SmallPreloader>(SPINNER_SCALE);
        _spinners[k]->setPosition(500, 450);
        // The circle is drawn for dark screens: tinted to show on the popup.
        if (const auto& circle = _spinners[k]->circle()) circle->setColor(NAME_COLOUR);
        if (_loggedIn) root->addChild(_spinners[k]);
    }
}

void SendLivesPopup::buildTabs() {
    _tabGroup = std::make_shared<platform::ui::ToggleGroup>();
    const char* holders[2] = {"allFriendsButton", "gameFriendsButton"};
    const char* labels[2] = {"all_friends_button_label", "playing_game_button_label"};
    // The invite form builds the first tab only, so _tabs[GAME_FRIENDS] stays null there and
    // chooseTab ignores that tab.
    for (int k = 0; k < (_invite ? 1 : 2); ++k) {
        auto holder = popup_parts::groupIn(content().get(), holders[k]);
        if (!holder) continue;
        // The size is read before the holder is emptied, since it comes from the children; the
        // toggle then takes it over.
        const double w = holder->width(), h = holder->height();
        holder->removeChildren(0, -1, true);
        auto toggle = std::make_shared<platform::ui::ToggleButton>();
        toggle->setStyleName(Theme::SEND_LIVES_TAB_BUTTON);
        toggle->setSize(w, h);
        toggle->setLabel(LanguageManager::byKey(labels[k]));
        toggle->setShrinkLabelToFit(true);
        toggle->addEventListener(
            platform::ui::UiEvents::TRIGGERED, [this, k](platform::Event&) { chooseTab(k); }, lifetime());
        holder->addChild(toggle);
        _tabGroup->addItem(toggle);
        _tabs[k] = toggle;
    }
    if (_tabs[ALL_FRIENDS]) _tabGroup->setSelectedIndex(0);
}

void SendLivesPopup::buildLists() {
    auto holder = popup_parts::groupIn(content().get(), "list");
    // Both lists exist in the invite form too, so replies and refill can index them by tab without
    // asking which form this is.
    for (int k = 0; k < 2; ++k) {
        _collections[k] = std::make_shared<platform::ui::ListCollection>();
        auto list = std::make_shared<platform::ui::List>();
        // Two columns of 227 take 454 of the 486 design units, leaving 32 at the side. In height
        // 276 / 62 is about 4.45, so four full rows and part of a fifth show at once.
        list->setSize(LIST_WIDTH * SCALE, LIST_HEIGHT * SCALE);
        list->setItemSize(SendLivesSlot::WIDTH * SCALE, SendLivesSlot::HEIGHT * SCALE);
        list->setTiledRowsLayout(0, 0, 2);
        list->setSelectable(true);
        list->setAllowMultipleSelection(true);
        list->setScrollBarStyleName(Theme::GIFT_SROLLER_BLUE);
        if (k == ALL_FRIENDS)
            list->setItemRendererFactory([] { return std::make_shared<SendInviteLivesSlot>(); });
        else
            list->setItemRendererFactory([] { return std::make_shared<SendLivesSlot>(); });
        list->setDataProvider(_collections[k]);
        // Hidden until refill finds that the selected tab has its reply.
        list->setVisible(false);
        if (holder) holder->addChild(list);
        else content()->addChild(list);
        _lists[k] = list;
    }
}

void SendLivesPopup::buildSelectAll() {
    auto holder = popup_parts::groupIn(content().get(), "selectAllButton");
    if (!holder) return;
    holder->removeChildren(0, -1, true);
    const auto& assets = manager::MainAssetManager::instance();
    _selectAll = std::make_shared<platform::ui::ToggleButton>();
    // Only code turns it on and off.
    _selectAll->setToggle(false);
    // A skin with alpha 0 draws nothing, so only the label, the tick and the box picture are seen.
    auto skin = std::make_shared<platform::display::Quad>(120, 36, 0xFFFFFF);
    skin->setAlpha(0);
    _selectAll->setDefaultSkin(skin);
    _selectAll->setSize(120, 36);
    _selectAll->setLabel(utils::utf8::upper(LanguageManager::byKey("select_all")));
    _selectAll->setLabelFont(config::FontNames::MAIN_FONT, 16, NAME_COLOUR);
    _selectAll->setShrinkLabelToFit(true);
    if (auto tick = assets.getTexture("marker_bird", "common")) {
        auto icon = std::make_shared<platform::display::Image>(tick);
        icon->setPosition(-8, -5);
        _selectAll->setSelectedIcon(icon);
        _selectAll->setIconPosition(platform::ui::IconPosition::Manual);
        _selectAll->setIconOffset(-8, -5);
    }
    // The box is a fixed picture beside the toggle, not a part of it. A box 30 wide puts the
    // toggle at x = 36.
    if (auto box = assets.getTexture("marker_bird_background", "common")) {
        auto image = std::make_shared<platform::display::Image>(box);
        image->setTouchable(false);
        holder->addChild(image);
        _selectAll->setX(image->width() + 6);
    }
    _selectAll->addEventListener(
        platform::ui::UiEvents::TRIGGERED, [this](platform::Event&) { toggleSelectAll(); }, lifetime());
    holder->addChild(_selectAll);
}

void SendLivesPopup::buildSendButton() {
    const char* style = _loggedIn ? Theme::GREEN_BUTTON : Theme::FACEBOOK_BUTTON;
    _sendButton = popup_parts::buttonIn(content().get(), "sendButton", style, 180, 60, _loggedIn ? "button_send" : "");
    if (!_sendButton) return;
    if (!_loggedIn) _sendButton->setLabel(LanguageManager::byKey("connect"));
    _sendButton->setTouchable(false);
    // Without a heart item there is no life to send.
    if (_loggedIn && popup_parts::firstHeartItemId().empty()) {
        // Only the logged-in button is disabled: the other one leads to the login and needs no
        // item.
        platform::Log::warn(LOG, "the catalogue has no heart item: nothing can be sent");
        _sendButton->setEnabled(false);
    }
    _sendButton->addEventListener(
        platform::ui::UiEvents::TRIGGERED, [this](platform::Event&) { onSendTapped(); }, lifetime());
}

// Asks for both lists whichever tab is selected, so changing tabs later needs no request. An
// ending popup asks for nothing.
void SendLivesPopup::shown() {
    BasePopup::shown();
    if (isEnding()) return;
    _facades[GAME_FRIENDS]->getData(RequestNames::GET_GIFT_FRIENDS, "POST", Value::object());
    _facades[ALL_FRIENDS]->getData(RequestNames::GET_FB_GIFT_FRIENDS, "POST", Value::object());
    // A tab whose reply is already in is passed over: its spinner would be started after
    // onFriendsReply had stopped it, and would go on turning.
    for (int k = 0; k < 2; ++k)
        if (_spinners[k] && !_answered[k]) _spinners[k]->startCircleAnim();
    if (_sendButton) _sendButton->setTouchable(true);
    if (closeButton()) closeButton()->setTouchable(true);
}

// With nothing selected the group may give a negative index; -1 becomes 0, which is ALL_FRIENDS.
int SendLivesPopup::selectedTab() const { return _tabGroup ? std::max(0, _tabGroup->selectedIndex()) : ALL_FRIENDS; }

// Replaces the tab's records as a whole, so a repeated reply adds no duplicates. Entries that are
// not objects are skipped, since the rows read fields from them. A GAME_FRIENDS reply without an
// array counts as an empty list.
void SendLivesPopup::onFriendsReply(int tab, const Value& reply) {
    if (isCleaned()) return;
    _answered[tab] = true;
    const Value& res = reply.get("res");
    if (tab == ALL_FRIENDS && !res.isArray()) return;
    _friends[tab].clear();
    if (auto records = res.arrayPtr())
        for (const auto& record : *records)
            if (record.isObject()) _friends[tab].push_back(record);
    if (_spinners[tab]) _spinners[tab]->stopCircleAnim();
    refill(tab);
}

// Refills the tab given but shows the tab selected, and the two differ when a reply comes for the
// tab behind. Say tab 0 is selected and unanswered when tab 1 replies: collection 1 is filled,
// both lists stay hidden and the spinners stay visible. Once tab 0 replies, its list shows and
// both spinners hide.
void SendLivesPopup::refill(int tab) {
    for (int k = 0; k < 2; ++k) {
        if (_lists[k]) _lists[k]->setVisible(false);
        if (_spinners[k]) _spinners[k]->setVisible(true);
    }
    _collections[tab]->setItems(_friends[tab]);
    // Selection and scroll position belong to the old items, so they are reset after the exchange.
    _lists[tab]->clearSelection();
    _lists[tab]->scrollToTop();
    const int shown = selectedTab();
    if (_answered[shown] && (shown == ALL_FRIENDS || !_invite)) {
        _lists[shown]->setVisible(true);
        for (auto& spinner : _spinners)
            if (spinner) spinner->setVisible(false);
    }
}

// refill clears the selection of the tab being opened, so select-all must go off with it; left on,
// its next tap would clear instead of select.
void SendLivesPopup::chooseTab(int tab) {
    if (!_tabs[tab]) return;
    if (_tabGroup) _tabGroup->setSelectedIndex(tab);
    refill(tab);
    if (_selectAll) _selectAll->setSelected(false);
}

// The toggle's own state decides, not the number of rows selected: while it is on, a tap clears
// rows picked by hand as well.
void SendLivesPopup::toggleSelectAll() {
    if (!_selectAll) return;
    auto& list = _lists[selectedTab()];
    if (_selectAll->isSelected()) {
        list->clearSelection();
        _selectAll->setSelected(false);
        return;
    }
    std::vector<int> first;
    // With 120 friends and a limit of 50 this gives indices 0 to 49, with 30 friends 0 to 29, and
    // with none an empty selection.
    for (int k = 0; k < std::min(list->dataProvider()->length(), GlobalConfig::MAXFRIENDS); ++k) first.push_back(k);
    list->setSelectedIndices(first);
    _selectAll->setSelected(true);
}

void SendLivesPopup::onSendTapped() {
    if (isEnding()) return;
    if (!_loggedIn) {
        // The login state is asked again because it may have changed since build(); if the player
        // is logged in by now, the popup just closes.
        auto& facebook = manager::FacebookManager::instance();
        if (!facebook.isFBAutenticated()) facebook.login();
        onCloseButtonHandler();
        return;
    }
    send();
}

// Without a heart item or a selection it returns and leaves the popup open. Once something has
// gone out the popup closes, and the check for an ending popup keeps a further call from sending
// again.
void SendLivesPopup::send() {
    if (isEnding()) return;
    const std::string item = popup_parts::firstHeartItemId();
    if (item.empty()) return;
    const int shown = _invite ? ALL_FRIENDS : selectedTab();
    const auto selected = _lists[shown]->selectedItems();
    if (selected.empty()) return;
    if (shown == GAME_FRIENDS) {
        // The recipient is the record's fid, not the ffbid that the row uses for the picture.
        for (const auto& record : selected)
            _facades[GAME_FRIENDS]->getData(
                RequestNames::SEND_NOTIFICATIONS, "POST",
                Value::object({{"type", model::SingleNotification::NOTIFY_TYPE_GIFT},
                               {"item", item},
                               {"item_type", model::SingleNotification::SHOP_ITEM_ENERGY},
                               {"dst_user", record.get("fid").asString()}}));
    } else {
        // One dialog for all: the ids joined with commas. An id that is not
        // a number could smuggle more recipients into the list: left out.
        std::string ids;
        for (const auto& record : selected) {
            const std::string id = record.get("id").asString();
            if (!digitsOnly(id)) {
                platform::Log::warn(LOG, "a friend without a usable Facebook id is left out of the request");
                continue;
            }
            // The comma goes in only when an id is already there, so "12", "x7" and "34" give
            // "12,34" with no gap for the one left out.
            ids += (ids.empty() ? "" : ",") + id;
        }
        // With every id left out there is nobody to ask, and the popup stays open for another
        // choice.
        if (ids.empty()) return;
        manager::FacebookManager::instance().sendRequest(ids, item);
    }
    onCloseButtonHandler();
}

// Spinners, facades and button listeners are released before the base class cleans the popup; the
// lists and the two buttons are disposed after it. The checks for null cover a popup whose build()
// did not run.
void SendLivesPopup::clean() {
    if (isCleaned()) return;
    for (auto& spinner : _spinners)
        if (spinner) {
            spinner->clean();
            spinner->removeFromParent();
        }
    for (int k = 0; k < 2; ++k)
        if (_facades[k]) {
            // This must be the name build() registered for the same k, or the listener would stay
            // on the facade.
            const char* name = k == ALL_FRIENDS ? RequestNames::GET_FB_GIFT_FRIENDS : RequestNames::GET_GIFT_FRIENDS;
            _facades[k]->removeEventListener(name, _replyListeners[k]);
            // Requests already queued (the lives just sent) still go out.
            _facades[k]->clean();
        }
    if (_selectAll) _selectAll->removeEventListeners();
    if (_sendButton) _sendButton->removeEventListeners();
    BasePopup::clean();
    for (auto& list : _lists)
        if (list) list->dispose();
    if (_selectAll) _selectAll->dispose();
    if (_sendButton) _sendButton->dispose();
}

}  // namespace quarryDeal::view
