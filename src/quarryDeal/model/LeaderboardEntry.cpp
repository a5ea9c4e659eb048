#include "quarryDeal/model/LeaderboardEntry.h"

#include "platform/facebook/FacebookExtension.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/model/Player.h"
#include "quarryDeal/model/RecordFields.h"

namespace quarryDeal::model {

namespace {
constexpr int ROW_PICTURE_SIZE = 45;
constexpr int SET_PICTURE_SIZE = 35;

// The player's own Facebook id, "" when there is no player or no login.
std::string playerFacebookId() {
    const auto& player = config::GlobalConfig::player;
    return player ? player->fbId() : std::string();
}
}  // namespace

LeaderboardEntry::LeaderboardEntry(const platform::Value& row)
    : _userName(records::readText(row, "x_na")),
      _points(records::readNumber(row, "pT", 0)),
      _facebookId(records::readText(row, "x_ffbid")),
      _destId(records::readText(row, "x_fid")) {
    formAvatarUrls(ROW_PICTURE_SIZE);
    // Two empty ids are no match: a row without an id is the player's only
    // when it says so.
    const std::string own = playerFacebookId();
    _isPlayer = (!own.empty() && own == _facebookId) || records::readFlag(row, "player");
    if (auto list = row.get("x_can_send").arrayPtr()) _sendableItems = list->items;
}

void LeaderboardEntry::setFacebookId(const std::string& id) {
    _facebookId = id;
    formAvatarUrls(SET_PICTURE_SIZE);
}

void LeaderboardEntry::formAvatarUrls(int smallSize) {
    const auto& facebook = platform::facebook::FacebookExtension::instance();
    _avatarUrl = facebook.pictureUrl(_facebookId, smallSize);
    // The same address with the large picture's query.
    const std::string square = facebook.pictureUrl(_facebookId, 1);
    _avatarBigUrl = square.substr(0, square.find('?')) + "?type=large";
}

bool LeaderboardEntry::getSendableEnergy() const {
    if (_isPlayer) return false;
    for (const auto& item : _sendableItems)
        if (item.isNumber() && item.asNumber() == SENDABLE_ENERGY) return true;
    return false;
}

}  // namespace quarryDeal::model
