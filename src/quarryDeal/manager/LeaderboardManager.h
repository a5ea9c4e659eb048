// The leaderboards of the levels: the player and the player's friends ranked
// by a level's points. One process-wide instance, made on first use, that
// lives for the whole run and keeps every level's list it has seen.
//
// A level's list is kept under "<level name>:<area name>" (level_5:area1),
// highest points first. getLeaderboards asks the server with "Leaderboards"
// {country_id, level_id} through a request facade of its own for each
// request (error handling off, replies named with the level key); a good
// reply (ex 0) replaces the kept list whole and raises LEADERBOARD_DATA
// {level, country, leaderboards}. A refused or unreadable reply changes
// nothing and raises nothing. updateUserPosition merges the player's points
// of a won level into the kept list, without any request or event, so that
// the outro popup shows the player's new place at once.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Lifetime.h"
#include "platform/events/EventDispatcher.h"
#include "quarryDeal/model/LeaderboardEntry.h"

namespace quarryDeal::manager {

class SaveProgressManager;

class LeaderboardManager : public platform::EventDispatcher {
public:
    static constexpr const char* LEADERBOARD_DATA = "LEADERBOARD_DATA";

    using Board = std::vector<model::LeaderboardEntryPtr>;
    using BoardPtr = std::shared_ptr<Board>;

    static LeaderboardManager& instance();
    // Drops the kept lists, the requests under way and every listener.
    static void resetForTests();

    // The key of a level's list and the name of its reply event.
    static std::string levelKey(const std::string& levelName, const std::string& areaName);
    // The kept list read out of LEADERBOARD_DATA's data (null when absent).
    static BoardPtr boardOf(const platform::Value& eventData);

    // cachedOnly: gives the kept list (an empty one is stored first when the
    // level has none) and raises LEADERBOARD_DATA with it at once; the caller
    // and the cache share the list. Otherwise sends the request and gives
    // null; LEADERBOARD_DATA follows a good reply.
    BoardPtr getLeaderboards(const std::string& levelName, const std::string& areaName, bool cachedOnly = false);
    // The player's points of a won level: the player's row keeps the larger
    // of its points and these, or a new row of the player is added.
    void updateUserPosition(const std::string& levelName, const std::string& areaName, std::int32_t points);

    // The kept list of a level, null when there is none (nothing is stored).
    BoardPtr keptBoard(const std::string& levelName, const std::string& areaName) const;
    std::size_t pendingRequests() const { return _pending.size(); }

private:
    LeaderboardManager() = default;
    struct Request;

    void onReply(const std::shared_ptr<Request>& request, const platform::Value& reply);
    // Forgets a request whose reply is not wanted or will never come.
    void drop(const std::shared_ptr<Request>& request, const std::string& why);
    static void sortByPoints(Board& board);
    static model::LeaderboardEntryPtr newPlayerEntry(std::int32_t points);
    platform::Value eventData(const std::string& key, const BoardPtr& board) const;

    std::map<std::string, BoardPtr> _cache;
    std::vector<std::shared_ptr<Request>> _pending;
    platform::Listener _rebindListener;
    platform::Lifetime _lifetime;
};

}  // namespace quarryDeal::manager
