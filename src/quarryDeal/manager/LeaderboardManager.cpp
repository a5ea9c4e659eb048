/*
 * Fetches, keeps and re-ranks one list of rows per level key. A request lives in _pending from
 * sending until drop ends it, which a reply, a failed transfer, a newer request for the same key
 * or a rebind of the facades can cause. A good reply builds a new list, sorts it, stores it and
 * only then raises the event. The kept lists are shared pointers, so a caller that holds one sees
 * the later changes updateUserPosition makes to it in place.
 */
#include "quarryDeal/manager/LeaderboardManager.h"

#include <algorithm>

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/config/RequestNames.h"
#include "quarryDeal/config/SaveProgressEvents.h"
#include "quarryDeal/event/EventNames.h"
#include "quarryDeal/event/GameEventDispatcher.h"
#include "quarryDeal/manager/SaveProgressManager.h"
#include "quarryDeal/model/Player.h"

namespace quarryDeal::manager {

using platform::Value;

namespace {
const char* const LOG = "leaderboards";
const char* const POST = "POST";
}  // namespace

// One request under way, with the facade it owns and the handles needed to remove its two
// listeners. `answered` goes from false to true once, in drop, and makes any later reply or
// failure for it do nothing.
struct LeaderboardManager::Request {
    std::string key;
    std::shared_ptr<SaveProgressManager> facade;
    platform::ListenerHandle listener, failure;
    bool answered = false;
};

LeaderboardManager& LeaderboardManager::instance() {
    static LeaderboardManager manager;
    return manager;
}

void LeaderboardManager::resetForTests() {
    LeaderboardManager& m = instance();
    // The listeners' lifetime ends before the facades are cleaned, so that cleaning cannot lead
    // back into requests that are being thrown away.
    m._lifetime.reset();
    for (const auto& request : m._pending)
        if (request->facade) request->facade->clean();
    m._pending.clear();
    m._cache.clear();
    m.removeEventListeners();
}

std::string LeaderboardManager::levelKey(const std::string& levelName, const std::string& areaName) {
    return levelName + ":" + areaName;
}

LeaderboardManager::BoardPtr LeaderboardManager::boardOf(const Value& eventData) {
    return eventData.get("leaderboards").as<Board>();
}

LeaderboardManager::BoardPtr LeaderboardManager::keptBoard(const std::string& levelName,
                                                           const std::string& areaName) const {
    auto it = _cache.find(levelKey(levelName, areaName));
    return it == _cache.end() ? nullptr : it->second;
}

Value LeaderboardManager::eventData(const std::string& key, const BoardPtr& board) const {
    // Cuts at the first colon: "level_5:area1" gives level "level_5" and country "area1". A level
    // name must therefore not contain a colon, while an area name may.
    const auto cut = key.find(':');
    return Value::object({{"level", key.substr(0, cut)},
                          {"country", cut == std::string::npos ? std::string() : key.substr(cut + 1)},
                          {"leaderboards", Value::ref<Board>(board)}});
}

LeaderboardManager::BoardPtr LeaderboardManager::getLeaderboards(const std::string& levelName,
                                                                 const std::string& areaName, bool cachedOnly) {
    const std::string key = levelKey(levelName, areaName);
    if (cachedOnly) {
        BoardPtr& board = _cache[key];
        if (!board) board = std::make_shared<Board>();
        // An own pointer keeps the list alive for the return, even if a listener of the event
        // changes the cache.
        BoardPtr kept = board;
        dispatchEventWith(LEADERBOARD_DATA, false, eventData(key, kept));
        return kept;
    }

    // Only the newest request of a level is answered: an older reply must
    // not replace a newer list.
    const auto pending = _pending;
    // Walks a copy, because drop erases from _pending.
    for (const auto& older : pending)
        if (older->key == key) drop(older, "a newer request was sent");

    // A rebind drops the facades' listeners: their replies never come.
    _rebindListener.set([this](platform::Event&) {
        const auto all = _pending;
        for (const auto& request : all) drop(request, "the request facades were bound anew");
    });
    event::GameEventDispatcher::instance().addEventListener(event::EventNames::RESET_REMOTING, _rebindListener);

    auto request = std::make_shared<Request>();
    request->key = key;
    request->facade = std::make_shared<SaveProgressManager>();
    request->facade->setRequestResponseEventName(key);
    request->facade->setHandleErrors(false);
    // The facade holds these callbacks and the request owns the facade, so a strong pointer in
    // them would form a cycle that keeps both alive.
    std::weak_ptr<Request> weak = request;
    request->listener = request->facade->addEventListener(
        key,
        [this, weak](platform::Event& e) {
            if (auto r = weak.lock()) onReply(r, e.data());
        },
        _lifetime);
    request->failure = request->facade->addEventListener(
        config::SaveProgressEvents::SAVE_PROGRESS_ERROR,
        [this, weak](platform::Event&) {
            if (auto r = weak.lock()) drop(r, "its transfer failed");
        },
        _lifetime);
    // Listeners and list entry are in place before anything is sent, so an answer or failure
    // raised during getData itself is handled like a later one.
    _pending.push_back(request);
    request->facade->getData(config::RequestNames::LEADERBOARDS, POST,
                             Value::object({{"country_id", areaName}, {"level_id", levelName}}));
    return nullptr;
}

// The caller must pass a pointer of its own, not a reference to an element of _pending: the erase
// below would change or destroy that element, and the request is still read afterwards for the
// log. An empty `why` logs nothing.
void LeaderboardManager::drop(const std::shared_ptr<Request>& request, const std::string& why) {
    if (request->answered) return;
    request->answered = true;
    request->facade->removeEventListener(request->key, request->listener);
    request->facade->removeEventListener(config::SaveProgressEvents::SAVE_PROGRESS_ERROR, request->failure);
    // The facade may still be on the stack of its own dispatch: its cleaning
    // waits for the next turn of the main loop.
    std::shared_ptr<SaveProgressManager> facade = request->facade;
    _pending.erase(std::remove(_pending.begin(), _pending.end(), request), _pending.end());
    // The callback holds the facade, so it outlives the request until it is cleaned. The whole-run
    // lifetime keeps that cleaning independent of _lifetime.
    platform::app::Application::instance().callLater([facade] { facade->clean(); }, platform::Lifetime::wholeRun());
    if (!why.empty()) platform::Log::info(LOG, "the leaderboard request of " + request->key + " is dropped: " + why);
}

void LeaderboardManager::onReply(const std::shared_ptr<Request>& request, const Value& reply) {
    if (request->answered) return;
    // Ends the request before the event is raised, so a listener that asks for the same level
    // again finds no older request to drop. Refused replies end here too.
    drop(request, "");

    const Value& ex = reply.get("ex");
    const Value& res = reply.get("res");
    // A missing "ex" is refused, and the fallback of -1 keeps a value that gives no number from
    // passing as 0.
    const bool accepted = (ex.isNumber() || ex.isString()) && ex.asNumber(-1) == 0;
    if (!accepted || !res.isArray()) {
        platform::Log::warn(LOG, "the leaderboard of " + request->key + " was not given");
        return;
    }
    auto board = std::make_shared<Board>();
    for (std::size_t i = 0; i < res.size(); ++i) board->push_back(std::make_shared<model::LeaderboardEntry>(res.at(i)));
    sortByPoints(*board);
    // Stores a new list instead of refilling the old one: callers holding the earlier list keep
    // its rows, and points merged only locally are gone from the kept list.
    _cache[request->key] = board;
    dispatchEventWith(LEADERBOARD_DATA, false, eventData(request->key, board));
}

void LeaderboardManager::updateUserPosition(const std::string& levelName, const std::string& areaName,
                                            std::int32_t points) {
    BoardPtr& board = _cache[levelKey(levelName, areaName)];
    if (!board) {
        board = std::make_shared<Board>(Board{newPlayerEntry(points)});
        return;
    }
    auto player = std::find_if(board->begin(), board->end(), [](const auto& e) { return e && e->isPlayer(); });
    // With 1200 points in the row, a win with 900 leaves 1200 and one with 1500 raises it to 1500.
    // The points only grow here, so a weaker replay cannot lower the player's place.
    if (player != board->end()) (*player)->setPoints(std::max((*player)->points(), double(points)));
    else board->push_back(newPlayerEntry(points));
    sortByPoints(*board);
}

void LeaderboardManager::sortByPoints(Board& board) {
    // Empty rows must go first, since the comparison reads through both pointers. The sort is
    // stable, so equal points keep their order: a new player row with 200, appended to 300 and
    // 200, stays third.
    board.erase(std::remove(board.begin(), board.end(), nullptr), board.end());
    std::stable_sort(board.begin(), board.end(), [](const auto& a, const auto& b) { return a->points() > b->points(); });
}

model::LeaderboardEntryPtr LeaderboardManager::newPlayerEntry(std::int32_t points) {
    auto entry = std::make_shared<model::LeaderboardEntry>();
    // Without a player the row has no id or name set here, but it is still marked as the player's,
    // so the next update finds it.
    if (const auto& player = config::GlobalConfig::player) {
        entry->setFacebookId(player->fbId());
        entry->setUserName(player->name());
    }
    entry->setIsPlayer(true);
    entry->setPoints(points);
    return entry;
}

}  // namespace quarryDeal::manager
