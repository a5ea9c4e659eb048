// Online and offline changes: the network watch, the session creation and
// refresh, the Merge, the replay of offline purchases, the Facebook profile
// (awaited at start-up or arriving late) and the console's merge.
#include <algorithm>

#include "platform/anim/Juggler.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/device/DeviceExtension.h"
#include "platform/facebook/FacebookExtension.h"
#include "platform/ui/PopUpManager.h"
#include "quarryDeal/config/CommandNames.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/config/LayerNames.h"
#include "quarryDeal/config/PopupNames.h"
#include "quarryDeal/config/RequestNames.h"
#include "quarryDeal/config/SaveProgressEvents.h"
#include "quarryDeal/event/EventNames.h"
#include "quarryDeal/interfaces/IPopups.h"
#include "quarryDeal/manager/FacebookManager.h"
#include "quarryDeal/manager/GameManager.h"
#include "quarryDeal/manager/GameManagerInternal.h"
#include "quarryDeal/manager/JugglerManager.h"
#include "quarryDeal/manager/OfflineProgressManager.h"
#include "quarryDeal/manager/RemoteManager.h"
#include "quarryDeal/manager/SaveProgressManager.h"
#include "quarryDeal/model/Player.h"

namespace quarryDeal::manager {

using config::CommandNames;
using config::GlobalConfig;
using config::RequestNames;
using config::SaveProgressEvents;
using event::EventNames;
using platform::Log;
using platform::Value;
using platform::device::DeviceExtension;
using startup_detail::bus;
using startup_detail::POST;

namespace {

OfflineProgressManager& localStore() { return OfflineProgressManager::getInstance(); }

// Shared by the failures in this part; the popup's refresh is the player's way back to a working
// session.
void openErrorPopup() {
    interfaces::popups().openPopup(config::PopupNames::ERROR_POPUP, Value::object(),
                                   config::LayerNames::DEFAULT_POPUP_LAYER);
}

}  // namespace

// Makes the facades bind anew to the current online state. The callers here set REMOTE or
// TEMPORAY_OFFLINE first, because a rebinding done before the change would still follow the old
// state.
void GameManager::resetRemoting() { bus().dispatchEventWith(EventNames::RESET_REMOTING); }

// ---------------------------------------------------------------------------
// Network

void GameManager::onNetworkChange(const Value& data) {
    const std::string type = data.get("type").asString();
    // An empty network type counts as no network, the same as the explicit NETWORK_NONE.
    const bool none = type.empty() || type == DeviceExtension::NETWORK_NONE;
    Log::info(CHANNEL, "network " + (none ? std::string("gone") : "back (" + type + ")"));
    GlobalConfig::TEMPORAY_OFFLINE = none;
    resetRemoting();
    // Going offline ends here, after the rebinding. So does a return of the network while the
    // player is not in online play or before a session facade exists.
    if (none || !GlobalConfig::REMOTE || !_progressManager) return;
    // An Init under way is sent again through the new binding instead.
    if (_initPending || _awaitingProfile) return;
    // A token from an earlier Init means the session only needs a Ping; without one a session has
    // to be opened first, and its reply then leads to the same Ping.
    if (!GlobalConfig::API_TOKEN.empty()) refreshSession();
    else createSession();
}

void GameManager::onResetRemoting() {
    // A kept result being sent again can no longer be answered: the next
    // round sends it through the new binding.
    if (_resultFacade) {
        // Ends the reply listener before the facade is given up, so that no late reply can act on
        // a newer _resultFacade.
        _resultWait.reset();
        retire(std::move(_resultFacade));
    }
    // Every facade has dropped its reply listeners: a reply awaited now can
    // no longer arrive. On the next turn (when every facade has bound anew)
    // an Init still awaited is sent again, and a replay or a friend check
    // still running ends, so that start-up goes on.
    // Only what was awaited at this rebinding: a replay or check started
    // since has listened through the new binding.
    const int sends = _initSends, replays = _replays, checks = _friendChecks;
    // These flags are taken now together with the counters above. The later check needs both:
    // something was running at the rebinding, and it is still the same one.
    const bool replaying = _replayFacade != nullptr, checking = _friendCheckPending;
    const int session = _session;
    platform::app::Application::instance().callLater(
        [this, sends, replays, checks, replaying, checking, session] {
            // A newer start-up session has its own Init, replay and friend check, which this
            // delayed clean-up must leave alone.
            if (session != _session) return;
            // Callers such as onFacebookProfile send an Init right after the rebinding. If the
            // send counter was 1 when captured and is 2 by now, that newer Init already went
            // through the new binding and must not be doubled.
            if (_initPending && sends == _initSends) {
                Log::info(CHANNEL, "the online state changed while Init was awaited: Init is sent again");
                sendInit(_initWithSnapshot);
            }
            // Ending the replay also runs its continuation, which is how a start-up waiting for it
            // moves on.
            if (replaying && _replayFacade && replays == _replays) endReplay("the online state changed");
            if (checking && _friendCheckPending && checks == _friendChecks) {
                Log::info(CHANNEL, "the online state changed during the friend check: friends count as not tested");
                endFriendCheck();
                // Takes up the chain where the friend check's reply would have: the language file,
                // then the steps after it.
                loadLanguageFile([this] { afterLanguage(); });
            }
        },
        _lifetime);
}

// ---------------------------------------------------------------------------
// Session creation and refresh

void GameManager::createSession() {
    // Sends the same "Init" request as start-up, but with the player fields only, and with a
    // listener of its own, so the reply goes to onSessionReply and does not run the start-up
    // chain. The caller must have checked that _progressManager exists.
    Log::info(CHANNEL, "a new server session is opened");
    _progressManager->addEventListener(SaveProgressEvents::SAVE_PROGRESS_DONE, _sessionListener);
    _progressManager->getData(RequestNames::INIT, POST, playerFields());
}

void GameManager::onSessionReply(const Value& replyData) {
    const Value reply = replyData;
    // Init, Ping and Merge share this facade and this event name. A listener left in place would
    // also take the reply to the next request.
    if (_progressManager) _progressManager->removeEventListener(SaveProgressEvents::SAVE_PROGRESS_DONE, _sessionListener);
    const Value& res = reply.get("res");
    // A gold balance of 0 is a balance: hC counts when it is there.
    if (reply.has("res") && startup_detail::isSuccessCode(reply) && startup_detail::carriesText(res, "api_token") &&
        startup_detail::carries(res, "hC")) {
        // The token, balance and key are all stored before refreshSession sends the Ping, so that
        // the Ping goes out with the new session's data in place.
        GlobalConfig::API_TOKEN = res.get("api_token").asString();
        player().setHardCurrency(res.get("hC").asInt());
        GlobalConfig::X_KEY = res.get("encKey").asString();
        refreshSession();
        return;
    }
    Log::warn(CHANNEL, "the server session could not be opened");
    openErrorPopup();
}

// First link of the chain Ping, session id, Merge, replay of offline purchases. The debug console
// can call it too, at a time when no facade exists, hence the check.
void GameManager::refreshSession() {
    if (!_progressManager) {
        Log::warn(CHANNEL, "no session facade yet: the session is not refreshed");
        return;
    }
    _progressManager->addEventListener(SaveProgressEvents::SAVE_PROGRESS_DONE, _pingListener);
    _progressManager->getData(RequestNames::PING, POST, Value::object());
}

void GameManager::onPingReply(const Value& replyData) {
    const Value reply = replyData;
    if (_progressManager) _progressManager->removeEventListener(SaveProgressEvents::SAVE_PROGRESS_DONE, _pingListener);
    const Value& res = reply.get("res");
    // The session id alone decides: the reply code is not looked at, and a reply without a
    // non-empty x_sid counts as a failed Ping.
    if (startup_detail::carriesText(res, "x_sid")) {
        GlobalConfig::phpSessionId = res.get("x_sid").asString();
        // The Merge waits for the id to be stored, since it belongs to the refreshed session.
        sendMerge();
        return;
    }
    // Temporary offline play is left again by a network change. Without a network watch none would
    // come, so the state is not touched.
    if (!_networkWatched) return;
    Log::info(CHANNEL, "Ping gave no session id: the game plays offline");
    GlobalConfig::TEMPORAY_OFFLINE = true;
    resetRemoting();
}

void GameManager::sendMerge() {
    // The progress made on the device is read at the moment of sending, so it includes what was
    // won up to the Ping's reply.
    const Value snapshot = localStore().getCurrentProgress();
    Value params = Value::object();
    for (const char* key : {"lpm", "scm", "hcm", "ohcd", "oscd"}) params.set(key, snapshot.get(key));
    // tZo: UTC minus local time, in minutes. lL: the last login the local
    // store keeps (whole seconds of the device clock).
    params.set("llm", Value::object({{"tZo", -platform::Time::timezoneOffsetMinutes()},
                                     {"lL", localStore().gameProgress().get("lL").asInt()}}));
    params.set("lBlocking", snapshot.get("lBlocking"));
    // Noted together with the snapshot. A level won while the Merge is on its way is not in this
    // list and so is not taken for delivered when the reply comes.
    _mergeCarried = keptResultIds();
    _progressManager->addEventListener(SaveProgressEvents::SAVE_PROGRESS_DONE, _mergeListener);
    _progressManager->getData(RequestNames::MERGE, POST, params);
    // The replay uses its own facade and does not wait for the Merge's reply. Nothing has to
    // follow it, so no continuation is given.
    if (GlobalConfig::REMOTE) startReplay(nullptr);
}

void GameManager::onMergeReply(const Value& replyData) {
    const Value reply = replyData;
    if (_progressManager) _progressManager->removeEventListener(SaveProgressEvents::SAVE_PROGRESS_DONE, _mergeListener);
    // The list is emptied whatever the reply says, so that a later reply cannot mark these ids
    // again. Only a success code with a result object counts them as delivered; otherwise the
    // results stay in the store.
    auto carried = std::move(_mergeCarried);
    _mergeCarried.clear();
    if (startup_detail::isSuccessCode(reply) && reply.get("res").isObject()) resultsDelivered(carried);
    else Log::warn(CHANNEL, "the Merge was not accepted; kept results are sent again");
}

// ---------------------------------------------------------------------------
// Kept level results

std::vector<std::string> GameManager::keptResultIds() {
    std::vector<std::string> ids;
    // With no list in the store the result is empty, and the callers then have nothing to mark.
    if (auto kept = localStore().keptLevelResults().arrayPtr())
        for (const auto& entry : *kept) ids.push_back(entry.get(RemoteManager::REQUEST_ID).asString());
    return ids;
}

void GameManager::resultsDelivered(const std::vector<std::string>& ids) {
    for (const auto& id : ids) localStore().levelResultDelivered(id);
}

void GameManager::startResultResend() {
    // Calling this again keeps the running timer, so the rounds never overlap. If the root clock
    // is not there yet nothing is started, and a later call can still do it.
    if (_resendTimer) return;
    auto root = JugglerManager::instance().root();
    if (!root) return;
    _resendTimer = root->repeatCall([this] { resendKeptResult(); }, RESULT_RESEND_SECONDS, 0, _lifetime);
}

void GameManager::resendKeptResult() {
    // A facade that is set means a result is awaiting its reply, which keeps the sending to one at
    // a time. No round runs in offline play, temporary or not.
    if (_resultFacade || !GlobalConfig::REMOTE || GlobalConfig::TEMPORAY_OFFLINE) return;
    auto kept = localStore().keptLevelResults().arrayPtr();
    if (!kept) return;
    for (const auto& entry : *kept) {
        const std::string id = entry.get(RemoteManager::REQUEST_ID).asString();
        // Still on its way through the client that sent it first.
        if (id.empty() || RemoteManager::isInFlight(id)) continue;
        // A clone, so that adding the request id does not alter the entry in the local store. The
        // kept id is sent again unchanged, which lets the result be recognised as the same one.
        Value params = entry.get("params").clone();
        if (!params.isObject()) params = Value::object();
        params.set(RemoteManager::REQUEST_ID, id);
        _resultFacade = std::make_unique<SaveProgressManager>();
        // The new facade may have bound to the local store, which cannot deliver anything to the
        // server. The round is given up and the result stays kept.
        if (!_resultFacade->isOnline()) {
            retire(std::move(_resultFacade));
            return;
        }
        // The listener below also has to run after a failure, because it is what frees
        // _resultFacade for the next round.
        _resultFacade->setReportFailures(true);
        _resultFacade->setRequestResponseEventName(RequestNames::LEVEL_FINISHED);
        _resultFacade->addEventListener(
            RequestNames::LEVEL_FINISHED,
            [this, id](platform::Event&) {
                _resultWait.reset();
                retire(std::move(_resultFacade));
                // The reply itself is not read. The result counts as delivered when its id has
                // gone from the local store, so the kept list remains the one record of what is
                // outstanding.
                const auto left = keptResultIds();
                const bool delivered = std::find(left.begin(), left.end(), id) == left.end();
                // The next one goes at once; a failure waits for the next round.
                if (delivered)
                    platform::app::Application::instance().callLater([this] { resendKeptResult(); }, _lifetime);
            },
            _resultWait);
        Log::info(CHANNEL, "a kept level result is sent again (" + std::to_string(kept->size()) + " kept)");
        _resultFacade->getData(RequestNames::LEVEL_FINISHED, POST, params);
        // One result a call: the rest follow from the listener or the next timer round.
        return;
    }
}

// ---------------------------------------------------------------------------
// Replay of offline purchases

void GameManager::startReplay(std::function<void()> after) {
    if (_replayFacade) {
        // One replay at a time: the running one goes through the whole queue.
        Log::info(CHANNEL, "a purchase replay is already running");
        if (after) {
            // The new continuation is joined behind the one already waiting. If start-up waits for
            // the replay and a second caller joins, start-up's part runs first, then the second,
            // both once the queue has been worked through.
            auto before = std::move(_afterReplay);
            _afterReplay = [before = std::move(before), after = std::move(after)] {
                if (before) before();
                after();
            };
        }
        return;
    }
    // Everything is set before replayNext, because with an empty queue that call ends the replay
    // at once and runs the continuation before startReplay returns.
    _afterReplay = std::move(after);
    ++_replays;
    _replayFacade = std::make_unique<SaveProgressManager>();
    _replayFacade->setHandleErrors(false);
    replayNext();
}

// Sends the record at the head of the queue. The record stays stored until its reply is taken, so
// a replay cut short loses no purchase.
void GameManager::replayNext() {
    const Value queue = localStore().getPurchasedItems();
    if (!GlobalConfig::REMOTE || !_replayFacade->isOnline() || queue.size() == 0) {
        // The normal end, without a reason to log: online play is off, the facade is not online,
        // or the queue is empty.
        endReplay(nullptr);
        return;
    }
    // The silent mark goes on a clone, not on the stored purchase.
    Value record = queue.at(0).clone();
    if (!record.isObject()) record = Value::object();
    record.set("silent", true);
    _replayFacade->addEventListener(SaveProgressEvents::SAVE_PROGRESS_DONE, _replayListener);
    _replayFacade->addEventListener(SaveProgressEvents::SAVE_PROGRESS_ERROR, _replayErrorListener);
    Log::info(CHANNEL, "offline purchase replayed (" + std::to_string(queue.size()) + " waiting)");
    _replayFacade->getData(RequestNames::BUY, POST, record);
}

// Each reply takes one record off and starts the next. With two waiting, the first reply leaves
// one and sends it, the second leaves none, and replayNext then ends the replay.
void GameManager::onReplayReply(const Value& replyData) {
    const Value reply = replyData;
    // Both listeners go before the next purchase, since replayNext adds both again.
    _replayFacade->removeEventListener(SaveProgressEvents::SAVE_PROGRESS_DONE, _replayListener);
    _replayFacade->removeEventListener(SaveProgressEvents::SAVE_PROGRESS_ERROR, _replayErrorListener);
    const Value& res = reply.get("res");
    if (startup_detail::carries(res, "hC")) {
        // Stored without telling the HUD: it hears the balance once, when
        // the replay ends.
        player().setHardCurrency(res.get("hC").asInt());
        // The balance is saved before the record is removed, so the record does not leave the
        // queue ahead of the balance its reply brought.
        localStore().saveAllCurrencies();
    }
    // Taken off the queue whatever the reply said: an error reply is final.
    localStore().removePurchasedItem();
    replayNext();
}

void GameManager::endReplay(const char* why) {
    // Makes a second end harmless: the HUD is not told twice and the continuation runs once.
    if (!_replayFacade) return;
    if (why) Log::warn(CHANNEL, std::string("purchase replay stopped: ") + why + "; the waiting purchases stay for the next replay");
    _replayFacade->removeEventListener(SaveProgressEvents::SAVE_PROGRESS_DONE, _replayListener);
    _replayFacade->removeEventListener(SaveProgressEvents::SAVE_PROGRESS_ERROR, _replayErrorListener);
    // This can run inside the facade's own reply, so the facade is only destroyed on the next
    // turn. The pointer is already empty here, which lets a new replay start.
    retire(std::move(_replayFacade));
    bus().dispatchEventWith(OfflineProgressManager::UPDATE_HARD_CURRENCY, false, player().hardCurrency());
    // Moved out and cleared before the call, because the continuation may itself start a replay
    // and set _afterReplay anew.
    auto after = std::move(_afterReplay);
    _afterReplay = nullptr;
    if (after) after();
}

// ---------------------------------------------------------------------------
// Facebook profile

void GameManager::waitForProfile() {
    _awaitingProfile = true;
    Log::info(CHANNEL, "logged in to Facebook without a stored profile: the profile is read first");
    platform::facebook::FacebookExtension::instance().addEventListener(
        platform::facebook::FacebookExtension::GRAPH_FAILED,
        [this](platform::Event& e) {
            const std::string path = e.data().get("path").asString();
            // Failures of other graph requests must not end the wait, so only the two profile
            // paths count.
            if (path == "me" || path == "v2.8/me") onProfileMissing("the profile request failed");
        },
        _profileWait);
    JugglerManager::instance().root()->delayedCall(
        [this] { onProfileMissing("no profile within " + std::to_string(int(PROFILE_WAIT_SECONDS)) + " s"); },
        PROFILE_WAIT_SECONDS, _profileWait);
    FacebookManager::getInstance().getUserProfile();
}

void GameManager::onProfileMissing(const std::string& why) {
    // Failure and timeout can both come; the first clears the flag and the second does nothing, so
    // a single Init is sent.
    if (!_awaitingProfile) return;
    _awaitingProfile = false;
    _profileWait.reset();
    Log::warn(CHANNEL, "Facebook profile not read (" + why + "): the session starts as for a player not logged in");
    // REMOTE is clear: the local store answers; a profile that still comes
    // opens the online session as a late login.
    sendInit(false);
}

void GameManager::onFacebookProfile() {
    FacebookManager& facebook = FacebookManager::getInstance();
    // Once REMOTE is set, a further profile event stops here, so one login starts one online
    // session.
    if (!facebook.isSupported() || !facebook.isFBAutenticated() || GlobalConfig::REMOTE) return;
    // Before "initRemote" the start-up's own decision takes the login in.
    if (_session == 0) return;
    _awaitingProfile = false;
    // Removes the timeout too; left running, it could no longer be told apart from that of a later
    // wait.
    _profileWait.reset();
    Log::info(CHANNEL, "Facebook login: the online session starts");
    bus().execute(CommandNames::MANAGE_PRELOADER_COMMAND, Value::object({{"show", true}}));
    bus().dispatchEventWith(EventNames::RESET_HUD);
    GlobalConfig::REMOTE = true;
    resetRemoting();
    platform::ui::PopUpManager::clearPopups();
    // The snapshot goes along because the player has been playing from the device, and that
    // progress has to reach the online session.
    sendInit(true);
}

// Starts the online session like a late login, but asked for by the console: it does not check
// Facebook or REMOTE, and leaves the HUD and open popups as they are.
void GameManager::mergeAccounts() {
    if (_session == 0) {
        Log::warn(CHANNEL, "no session yet: start-up sends its own Init");
        return;
    }
    Log::info(CHANNEL, "accounts merged: the online session starts");
    bus().execute(CommandNames::MANAGE_PRELOADER_COMMAND, Value::object({{"show", true}}));
    GlobalConfig::REMOTE = true;
    resetRemoting();
    sendInit(true);
}

}  // namespace quarryDeal::manager
