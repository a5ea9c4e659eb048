// The gift inbox ("giftsPopup"): the gifts of lives waiting on the device
// (GlobalConfig::notificationsData) as rows that accept one gift each, an
// accept-all button and a button to the send-lives popup. Not logged in to
// Facebook, accept all is hidden and the second button is a Facebook button
// that starts the login and leaves the inbox open.
//
// No gift-count poll runs while the inbox is open: it stops the polling when
// it is made and starts it again when it closes. Accepting sends
// "AffectNotifications" with the ids to accept ("accept") and to accept
// while sending a life back ("accept_send"); the reply's x_accepted lives are
// added to the player, capped by the player record, and announced through
// "updateLivesCommand". The requests go through a GiftAcceptSession, which
// outlives the inbox until every request sent has been answered, so a gift
// accepted just before the close is credited whenever its reply comes.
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
#include "quarryDeal/model/SingleNotification.h"
#include "quarryDeal/view/popups/BasePopup.h"

namespace quarryDeal::manager {
class SaveProgressManager;
}

namespace quarryDeal::view {

// The "AffectNotifications" requests of one inbox and their replies.
class GiftAcceptSession : public std::enable_shared_from_this<GiftAcceptSession> {
public:
    GiftAcceptSession();
    ~GiftAcceptSession();
    GiftAcceptSession(const GiftAcceptSession&) = delete;
    GiftAcceptSession& operator=(const GiftAcceptSession&) = delete;

    // Sends one request; its reply will be credited.
    void send(const std::vector<std::string>& accept, const std::vector<std::string>& acceptSend);
    // The inbox has closed: from now on each reply also refreshes the gift
    // badge, and the session ends once no reply is outstanding.
    void popupClosed();

    int outstanding() const { return _outstanding; }
    bool finished() const { return _finished; }
    // Sessions kept alive after their inbox closed.
    static std::size_t liveSessions();
    // Drops every kept session.
    static void resetForTests();

private:
    void onReply(platform::Event& event);
    void listen();
    void stopListening();
    void finishIfDone();

    std::unique_ptr<manager::SaveProgressManager> _facade;
    platform::Listener _replyListener;
    int _outstanding = 0;
    bool _closed = false;
    bool _finished = false;
    platform::Lifetime _lifetime;
};

// One gift row of the inbox, 471 × 77 design units, from the layout
// "giftSlot": the sender's picture and name and one button that accepts the
// gift ("acceptGift" with the notification, as a Value::ref).
class AcceptGiftItem : public platform::ui::ListItemRenderer {
public:
    static constexpr const char* ACCEPT_GIFT = "acceptGift";
    static constexpr double WIDTH = 471;
    static constexpr double HEIGHT = 77;
    static constexpr double BUTTON_WIDTH = 140;
    static constexpr double BUTTON_HEIGHT = 68;
    static constexpr int PICTURE_SIZE = 55;

    AcceptGiftItem();
    ~AcceptGiftItem() override;

    // The name as the row shows it: its first blank turned into a line break.
    static std::string senderText(const std::string& name);

    model::SingleNotificationPtr notification() const { return data().as<model::SingleNotification>(); }
    const std::shared_ptr<platform::ui::Button>& button() const { return _button; }
    const std::shared_ptr<platform::display::TextField>& textField() const { return _text; }
    const std::shared_ptr<platform::display::DisplayObjectContainer>& pictureContainer() const { return _pictures; }
    void dispose() override;

protected:
    void commitData() override;

private:
    void stopPictureLoad();

    std::shared_ptr<platform::display::DisplayObjectContainer> _tree;
    std::shared_ptr<platform::ui::Button> _button;
    std::shared_ptr<platform::display::TextField> _text;
    std::shared_ptr<platform::display::DisplayObjectContainer> _pictures;
    platform::pictures::Handle _pictureLoad = 0;
    platform::Lifetime _lifetime;
};

class GiftsPopup : public BasePopup {
public:
    static constexpr const char* LAYOUT = "giftsPopup";
    static constexpr const char* LIST_HOLDER = "giftsContainer";
    static constexpr const char* SEND_LIVES_HOLDER = "sendLivesButton";
    // The list, design units.
    static constexpr double LIST_WIDTH = 500;
    static constexpr double LIST_HEIGHT = 305;

    explicit GiftsPopup(platform::Value data = {});

    void onCloseButtonHandler() override;
    void clean() override;

    // A row's accept: the gift leaves the list and the device and is sent.
    void acceptGift(const model::SingleNotificationPtr& notification);
    // Accepts every waiting gift of a heart item and closes with "ok".
    void acceptAll();

    const std::shared_ptr<platform::ui::List>& list() const { return _list; }
    const std::shared_ptr<platform::ui::Button>& acceptAllButton() const { return _acceptAllButton; }
    const std::shared_ptr<platform::ui::Button>& sendLivesButton() const { return _sendLivesButton; }
    const std::shared_ptr<GiftAcceptSession>& session() const { return _session; }
    bool closed() const { return _closed; }

private:
    void buildList();
    void buildButtons();
    void onSendLives();
    void closeAsClose();

    std::shared_ptr<platform::ui::List> _list;
    std::shared_ptr<platform::ui::ListCollection> _collection;
    std::shared_ptr<platform::ui::Button> _acceptAllButton;
    std::shared_ptr<platform::ui::Button> _sendLivesButton;
    std::shared_ptr<GiftAcceptSession> _session;
    bool _closed = false;
    bool _loggedIn = false;
};

}  // namespace quarryDeal::view
