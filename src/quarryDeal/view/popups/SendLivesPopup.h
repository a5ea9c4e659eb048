// Sending lives to friends ("sendLives") and its one-tab form, the invite
// popup ("invitePopup", built from the same layout).
//
// Two tabs over two friend lists asked of the server once the popup has
// shown: "All friends" ("GetFBGiftFriends": the player's Facebook friends,
// who get one game-request dialog for all selected together) and "Playing
// game" ("GetGiftFriends": friends who play, each of whom is sent a life
// with one "SendNotification"). Rows are tiled in two columns and several
// can be selected; the select-all toggle selects the first MAXFRIENDS (50)
// of the tab shown, or none when it is on. Until a tab's reply is in, its
// list is hidden and a small spinner turns. Not logged in to Facebook, the
// send button is a Facebook button that starts the login and closes the
// popup. Every end is "close".
//
// A catalogue without a heart item leaves nothing to send: the send button
// is disabled. The requests of a send go out in selection order and are not
// cancelled when the popup and its facades are cleaned.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Lifetime.h"
#include "platform/display/TextField.h"
#include "platform/events/EventDispatcher.h"
#include "platform/pictures/PictureLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/List.h"
#include "quarryDeal/view/popups/BasePopup.h"
#include "quarryDeal/view/preloader/SmallPreloader.h"

namespace quarryDeal::manager {
class SaveProgressManager;
}

namespace quarryDeal::view {

// A friend who plays ({fid, fna, ffbid}), 227 × 62 design units, from the
// layout "sendLivesSlot": picture, name, and the tick while selected.
class SendLivesSlot : public platform::ui::ListItemRenderer {
public:
    static constexpr double WIDTH = 227;
    static constexpr double HEIGHT = 62;
    static constexpr int PICTURE_PIXELS = 45;
    static constexpr double PICTURE_SIZE = 40;  // design units

    SendLivesSlot();
    ~SendLivesSlot() override;

    // The Facebook id whose picture the row shows or loads.
    const std::string& facebookId() const { return _facebookId; }
    const std::shared_ptr<platform::display::TextField>& nameField() const { return _name; }
    const std::shared_ptr<platform::display::DisplayObject>& marker() const { return _marker; }
    const std::shared_ptr<platform::display::DisplayObjectContainer>& pictureContainer() const { return _pictures; }
    void dispose() override;

protected:
    void commitData() override;
    void commitSelection() override;
    // Loads the picture of the id by the picture service, or by the address
    // given (when not empty), unless the row shows that id already.
    void showFriend(const std::string& name, const std::string& facebookId, const std::string& address);

private:
    void stopPictureLoad();

    std::shared_ptr<platform::display::DisplayObjectContainer> _tree;
    std::shared_ptr<platform::display::TextField> _name;
    std::shared_ptr<platform::display::DisplayObjectContainer> _pictures;
    std::shared_ptr<platform::display::DisplayObject> _marker;
    std::string _facebookId;
    platform::pictures::Handle _pictureLoad = 0;
    platform::Lifetime _lifetime;
};

// A Facebook friend ({id, name, picture: {data: {url}}}).
class SendInviteLivesSlot : public SendLivesSlot {
protected:
    void commitData() override;
};

class SendLivesPopup : public BasePopup {
public:
    static constexpr const char* LAYOUT = "sendLives";
    static constexpr int ALL_FRIENDS = 0;
    static constexpr int GAME_FRIENDS = 1;
    static constexpr double LIST_WIDTH = 486;   // design units
    static constexpr double LIST_HEIGHT = 276;  // design units
    static constexpr double SPINNER_SCALE = 0.3;

    explicit SendLivesPopup(platform::Value data = {});
    ~SendLivesPopup() override;

    void shown() override;
    void clean() override;

    // A tap on a tab: it is selected, its list refilled, select-all off.
    void chooseTab(int tab);
    void toggleSelectAll();
    // The send button while logged in.
    void send();

    int selectedTab() const;
    const std::shared_ptr<platform::ui::List>& list(int tab) const { return _lists[tab]; }
    const std::shared_ptr<platform::ui::ToggleButton>& tab(int tab) const { return _tabs[tab]; }
    const std::shared_ptr<platform::ui::ToggleButton>& selectAllToggle() const { return _selectAll; }
    const std::shared_ptr<platform::ui::Button>& sendButton() const { return _sendButton; }
    const std::shared_ptr<SmallPreloader>& spinner(int tab) const { return _spinners[tab]; }
    const std::vector<platform::Value>& friends(int tab) const { return _friends[tab]; }
    bool answered(int tab) const { return _answered[tab]; }
    bool isInviteVersion() const { return _invite; }

protected:
    SendLivesPopup(platform::Value data, bool inviteVersion);

private:
    void build();
    void buildTabs();
    void buildLists();
    void buildSelectAll();
    void buildSendButton();
    void onFriendsReply(int tab, const platform::Value& reply);
    void refill(int tab);
    void onSendTapped();

    bool _invite = false;
    bool _loggedIn = false;
    std::shared_ptr<platform::ui::ToggleGroup> _tabGroup;
    std::shared_ptr<platform::ui::ToggleButton> _tabs[2];
    std::shared_ptr<platform::ui::List> _lists[2];
    std::shared_ptr<platform::ui::ListCollection> _collections[2];
    std::vector<platform::Value> _friends[2];
    bool _answered[2] = {false, false};
    std::unique_ptr<manager::SaveProgressManager> _facades[2];
    platform::Listener _replyListeners[2];
    std::shared_ptr<SmallPreloader> _spinners[2];
    std::shared_ptr<platform::ui::ToggleButton> _selectAll;
    std::shared_ptr<platform::ui::Button> _sendButton;
};

// The invite popup: the send-lives popup with its "All friends" tab only,
// its own header and without the send-lives picture.
class InvitePopup_SendLivesVersion : public SendLivesPopup {
public:
    explicit InvitePopup_SendLivesVersion(platform::Value data = {}) : SendLivesPopup(std::move(data), true) {}
};

}  // namespace quarryDeal::view
