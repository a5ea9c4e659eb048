// The small popups of the social set.
//
//  - FacebookConnectPopup ("connectPopup"): PLAY ("ok"), connect (login,
//    "ok"), close ("close").
//  - PassedFriendPopup ("passedFriendPopup" {friend, user}: Player records,
//    or objects with "name" and "fbId"): both names and pictures in turned
//    frames, nine stars scaled and turned at random, SHARE posts "beat" on
//    "friend" ("ok"); close ("close").
//  - LikePopup ("likePopup"): the like button ("ok"), close.
//  - FriendsPermissionPopup ("FriendsPermissionPopup"): the text and an
//    allow button that does nothing; close.
//  - BonusPopup ("bonusPopup" {kind, amount}, without data {1, 10}): the
//    bonus's picture, amount and word; the share button does nothing; the
//    "DontClaim" link and close end it with "close".
//  - ConfirmSharePopup ("confirmShare"): a message and a share button that
//    posts "got" on "reward" and leaves the popup open; close.
// No screen opens the last four; the debug console's /showPopup does.
#pragma once

#include <memory>
#include <string>

#include "platform/pictures/PictureLoader.h"
#include "quarryDeal/view/popups/BasePopup.h"

namespace quarryDeal::view {

class FacebookConnectPopup : public BasePopup {
public:
    static constexpr const char* LAYOUT = "connectPopup";
    explicit FacebookConnectPopup(platform::Value data = {});
    void clean() override;
    const std::shared_ptr<platform::ui::Button>& connectButton() const { return _connectButton; }

private:
    std::shared_ptr<platform::ui::Button> _connectButton;
};

class PassedFriendPopup : public BasePopup {
public:
    static constexpr const char* LAYOUT = "passedFriendPopup";
    static constexpr int STARS = 9;
    // int(82 × 1.28): the pictures' side in pixels.
    static constexpr int PICTURE_PIXELS = 104;

    explicit PassedFriendPopup(platform::Value data = {});
    void onOkButtonHandler() override;
    void clean() override;

    // Name and Facebook id of a record of the data.
    static std::string nameOf(const platform::Value& record);
    static std::string facebookIdOf(const platform::Value& record);

private:
    void fillFrame(const std::string& frameName, const platform::Value& record, double degrees,
                   platform::pictures::Handle& load);
    void scatterStars();
    void stopPictureLoads();

    platform::pictures::Handle _playerPicture = 0;
    platform::pictures::Handle _friendPicture = 0;
};

class LikePopup : public BasePopup {
public:
    static constexpr const char* LAYOUT = "likePopup";
    explicit LikePopup(platform::Value data = {});
    const std::shared_ptr<platform::ui::Button>& likeButton() const { return _likeButton; }

private:
    std::shared_ptr<platform::ui::Button> _likeButton;
};

class FriendsPermissionPopup : public BasePopup {
public:
    static constexpr const char* LAYOUT = "FriendsPermissionPopup";
    explicit FriendsPermissionPopup(platform::Value data = {});
    // Allowing is not offered on this device: the popup stays open.
    void onOkButtonHandler() override {}
};

class BonusPopup : public BasePopup {
public:
    static constexpr const char* LAYOUT = "bonusPopup";
    static constexpr int SILVER = 1;
    static constexpr int GOLD = 2;
    static constexpr int LIVES = 3;

    explicit BonusPopup(platform::Value data = {});
    // Sharing is not offered on this device: the popup stays open.
    void onOkButtonHandler() override {}

    // "10 COINS": the amount, a blank and the kind's word, plural above 1.
    static std::string bonusText(int kind, double amount);
    static std::string pictureOf(int kind);
    const std::shared_ptr<platform::display::DisplayObject>& dontClaimLink() const { return _dontClaim; }
    void buttonTriggered(const platform::display::DisplayObjectPtr& object) override;

private:
    std::shared_ptr<platform::display::DisplayObject> _dontClaim;
};

class ConfirmSharePopup : public BasePopup {
public:
    static constexpr const char* LAYOUT = "confirmShare";
    explicit ConfirmSharePopup(platform::Value data = {});
    // Posts "got" on "reward"; the popup stays open.
    void onOkButtonHandler() override;
};

}  // namespace quarryDeal::view
