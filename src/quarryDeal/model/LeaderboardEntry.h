// One row of a level's leaderboard.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Value.h"

namespace quarryDeal::model {

class LeaderboardEntry {
public:
    // Item type that lets a life be sent to the row's friend.
    static constexpr double SENDABLE_ENERGY = 3;

    // An empty row: nothing set, not the player's, nothing sendable.
    LeaderboardEntry() = default;
    // Reads a reply row; fields absent or of the wrong type take their defaults.
    explicit LeaderboardEntry(const platform::Value& row);

    const std::string& userName() const { return _userName; }
    void setUserName(std::string n) { _userName = std::move(n); }
    double points() const { return _points; }
    void setPoints(double p) { _points = p; }
    const std::string& facebookId() const { return _facebookId; }
    // Also forms the picture addresses again (the small one at 35 × 35).
    void setFacebookId(const std::string& id);
    const std::string& avatarUrl() const { return _avatarUrl; }
    const std::string& avatarBigUrl() const { return _avatarBigUrl; }
    bool isPlayer() const { return _isPlayer; }
    void setIsPlayer(bool b) { _isPlayer = b; }
    // The friend's user id, sent as dst_user of "SendNotification".
    const std::string& destId() const { return _destId; }
    // The item types that may be sent to this friend now, as the server gave them.
    const std::vector<platform::Value>& sendableItems() const { return _sendableItems; }

    // A life may be sent: the sendable types hold the number 3 and the row is
    // not the player's.
    bool getSendableEnergy() const;

private:
    void formAvatarUrls(int smallSize);

    std::string _userName;
    double _points = 0;
    std::string _facebookId;
    std::string _avatarUrl;
    std::string _avatarBigUrl;
    bool _isPlayer = false;
    std::string _destId;
    std::vector<platform::Value> _sendableItems;
};

using LeaderboardEntryPtr = std::shared_ptr<LeaderboardEntry>;

}  // namespace quarryDeal::model
