// The gate before a closed area ("unlockAreaPopup"). Data: areaID ("area2"
// ...), countryId (unused) and an optional triggerFunction, run after the
// area opened by the countdown or by payment.
//
// Three ways through the gate:
//  - wait: the countdown of the area's gate record ("nextEpisodeTime")
//    runs from the popup's making, also while it still waits in its
//    layer's queue; at 00:00:00 the area opens, the popup goes (out of the
//    queue when it never showed) and the trigger runs, once;
//  - friends: "GetAreaBlockProgress" is polled every 10 s through the
//    popup's own request facade; the server's record replaces the player's,
//    and three accepted friends open the area at once (no trigger, the map
//    stays on its page). Their pictures fill the three slots one at a time,
//    as decoration: once the area is open the popup goes when the pictures
//    have settled or after FRIENDS_GRACE_SECONDS, so a picture that never
//    loads holds nothing up;
//  - pay: AREA_UNLOCK_COST gold coins through a "map_unblock" purchase;
//    one coin fewer sends the player to the gold shop instead.
// The ask button and the slots lead to the send-lives popup (or the
// Facebook login when logged out).
//
// An opened gate is stored on the device at once ("SaveAreaBlockProgress").
// Paying stops the countdown, so the area opens once. A purchase whose reply
// never comes (no transfer, a rebound facade, nothing within
// PURCHASE_TIMEOUT_SECONDS) closes the popup with the error popup shown; a
// late success still opens the paid area.
//
// The area countdown is one named countdown of the game clock: it is kept
// registered while any gate popup lives, and only one gate popup per area
// is made at a time (isOpenFor).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/anim/Juggler.h"
#include "platform/core/Lifetime.h"
#include "platform/pictures/PictureLoader.h"
#include "quarryDeal/manager/SaveProgressManager.h"
#include "quarryDeal/view/popups/BasePopup.h"

namespace quarryDeal::view {

class UnlockAreaPopup : public BasePopup {
public:
    static constexpr const char* LAYOUT = "unlockAreaPopup";
    static constexpr const char* POLL_AREA_PROGRESS_COMPLETE = "POLL_AREA_PROGRESS_COMPLETE";
    static constexpr double POLL_SECONDS = 10.0;
    static constexpr double PURCHASE_TIMEOUT_SECONDS = 30.0;
    // How long the popup stays, once friends opened the area, for pictures
    // still loading.
    static constexpr double FRIENDS_GRACE_SECONDS = 2.0;
    static constexpr int SLOTS = 3;
    static constexpr double PICTURE_SIZE = 122;  // design units
    static constexpr double PICTURE_CENTRE = 82;  // design units within the slot
    static constexpr const char* SLOT_NAMES[SLOTS] = {"freind1Button", "friend2Button", "friend3Button"};

    explicit UnlockAreaPopup(platform::Value data);
    ~UnlockAreaPopup() override;

    // A gate popup of that area exists (made and not yet cleaned or disposed).
    static bool isOpenFor(const std::string& areaID);

    void buttonTriggered(const platform::display::DisplayObjectPtr& object) override;
    void clean() override;
    void dispose() override;

    // ---- what the buttons do (also for tests and the automatic player)
    void ask();
    void pay();

    const std::string& areaID() const { return _areaID; }
    int picturesPlaced() const { return _picturesPlaced; }
    bool isPaying() const { return _paying; }
    // The countdown, poll and listeners have stopped.
    bool hasEnded() const { return _ended; }
    const std::string& countdownText() const { return _countdownText; }

private:
    void fillCountdown();
    void onCountdownUpdate();
    void poll();
    void onPollReply(platform::Event& event);
    void openedByFriends();
    // The picture chain stopped (all placed, none left, a failure).
    void picturesSettled();
    void loadNextPicture();
    void placePicture(const platform::display::TexturePtr& picture);
    // Ends the popup without an exit code after stopping everything.
    void leave();
    // Stops the countdown listener (and the countdown when no other gate
    // popup needs it), the poll reply listener, the poll timer, the picture
    // load and the purchase time-out. Once.
    void stopEverything();
    void stopCountdown();

    std::string _areaID;
    platform::Value _trigger;
    std::unique_ptr<manager::SaveProgressManager> _facade;
    platform::ListenerHandle _pollListener;
    std::shared_ptr<platform::anim::DelayedCall> _pollTimer;
    std::shared_ptr<platform::anim::DelayedCall> _purchaseTimeout;
    std::shared_ptr<platform::anim::DelayedCall> _friendsGrace;
    platform::pictures::Handle _pictureLoad = 0;
    int _picturesPlaced = 0;
    bool _loading = false;
    bool _paying = false;
    bool _friendsOpened = false;
    bool _ended = false;
    bool _countdownHeld = false;
    bool _registered = false;
    std::string _countdownText;
    platform::display::DisplayObjectPtr _askButton, _payButton;
    platform::display::DisplayObjectPtr _slots[SLOTS];

    platform::Lifetime _countdownLifetime;  // the bus listener of the countdown
    platform::Lifetime _pollLifetime;       // the reply listener and the timer
    platform::Lifetime _pictureLifetime;    // the picture loads
    platform::Lifetime _purchaseLifetime;   // the purchase's time-out
};

}  // namespace quarryDeal::view
