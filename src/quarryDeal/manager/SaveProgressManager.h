// The request facade. Every exchange with the game's server goes through one,
// made by its caller for its own use. At creation it binds either to a server
// client of its own (RemoteManager) or to the one local progress store
// (OfflineProgressManager); both answer the same request names with the
// same reply envelope, so the caller does not know which one answered.
//
// The facade is online (bound to a server client) when it is not forced
// local, GlobalConfig::REMOTE is set and GlobalConfig::TEMPORAY_OFFLINE is
// clear. On every "RESET_REMOTING" of the game bus it drops every listener
// of the bound manager and binds anew; no listener, reply event name or
// handleErrors setting carries over.
//
// Listener operations go to the bound manager, so listeners sit there: on
// the local store, a listener added through any facade hears every reply of
// its name.
//
// Callers: make it, turn handleErrors off where they handle failures
// themselves, set the reply event name, add their listener for that name
// ("saveProgressDone" when none is set), call getData, remove the listener
// in their handler or their clean-up, clean the facade.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Lifetime.h"
#include "platform/core/Value.h"
#include "platform/events/EventDispatcher.h"
#include "quarryDeal/interfaces/IProgressManager.h"

namespace quarryDeal::manager {

class RemoteManager;

class SaveProgressManager {
public:
    // What the facade asks of the local progress store. By default the
    // OfflineProgressManager; tests put a stand-in in place.
    struct LocalStore {
        std::function<std::shared_ptr<interfaces::IProgressManager>()> instance;
        // Copies the gold balance and the map progress of a server reply's res.
        std::function<void(const platform::Value& res)> saveState;
        // Applies a request sent online to the stored state, without a reply.
        std::function<void(const std::string& requestName, const platform::Value& parameters)> duplicateForOffline;
        // Records an offline "Buy" for the replay online.
        std::function<void(const platform::Value& parameters)> savePurchasedItem;
        // Keeps a level's result on the device before it is sent to the
        // server, until the server has it; gives its request id ("" when
        // nothing was kept).
        std::function<std::string(const platform::Value& parameters)> keepLevelResult;
        // The server has the kept result of that request id.
        std::function<void(const std::string& requestId)> levelResultDelivered;
    };
    // Members left empty take the OfflineProgressManager's.
    static void setLocalStore(LocalStore store);
    static void resetForTests();

    // Binds at once. `forceLocal`: never bind to a server client.
    explicit SaveProgressManager(bool forceLocal = false);
    ~SaveProgressManager();
    SaveProgressManager(const SaveProgressManager&) = delete;
    SaveProgressManager& operator=(const SaveProgressManager&) = delete;

    bool isOnline() const { return _online; }
    // The manager it is bound to; null after clean().
    const std::shared_ptr<interfaces::IProgressManager>& boundManager() const { return _bound; }

    // Passed to the bound manager; a new binding starts from that manager's
    // own values.
    void setHandleSyncData(bool value);
    void setHandleErrors(bool value);
    // Online: failures reach the caller rather than a popup, transfers are
    // still retried (RemoteManager::setReportFailures). Unlike the settings
    // above it is kept across rebindings. Nothing happens on the local store,
    // which does not fail.
    void setReportFailures(bool value);

    // Sends a request through the bound manager, in this order:
    //  1. online, for a name of SAVE_STATE_REQUESTS and with a reply event
    //     name set: the reply's res.hC and res.x_countries will be copied into
    //     the local store, after the listeners added before this call heard it;
    //  2. online, for a name of DUPLICATE_FOR_OFFLINE: the request is applied
    //     to the local store at once;
    //  3. offline, for "Buy": the parameters are recorded for the replay,
    //     with a request id of their own that the replay sends;
    //  4. online, for "LevelFinished" without a "request_id" parameter: the
    //     result is kept on the device first, under the request id it is
    //     sent with, until a reply carrying the result tells it arrived;
    //  5. the bound manager gets the request.
    // The caller's parameter object is never changed. The last flag is not read.
    void getData(const std::string& requestName, const std::string& method,
                 const platform::Value& parameters = platform::Value::object(), bool resend = false,
                 bool unused = false);

    // The name under which the bound manager announces the next replies.
    void setRequestResponseEventName(const std::string& name);
    std::string requestResponseEventName() const;

    // ---- Listeners, on the bound manager (nothing after clean) ----
    void addEventListener(const std::string& type, platform::Listener& listener);
    platform::ListenerHandle addEventListener(const std::string& type, platform::EventCallback fn,
                                              const platform::Lifetime& owner);
    void removeEventListener(const std::string& type, platform::Listener& listener);
    void removeEventListener(const std::string& type, const platform::ListenerHandle& handle);
    // Of one type, or of every type when none is given.
    void removeEventListeners(const std::string& type = "");
    bool dispatchEvent(platform::Event& event);
    bool dispatchEventWith(const std::string& type, bool bubbles = false, platform::Value data = {});
    bool hasEventListener(const std::string& type) const;

    // Removes the copy listener and drops the binding and the bus listener.
    // A transfer in progress goes on; its reply reaches whatever listeners
    // are still on the client.
    void clean();

private:
    void create();
    void unbind();
    void onResetRemotingHandler();
    void onSyncCallResponse(platform::Event& event);
    // Step 4 of getData.
    void keepUntilDelivered(platform::Value& data);

    bool _forceLocal;
    bool _online = false;
    bool _reportFailures = false;
    std::shared_ptr<interfaces::IProgressManager> _bound;
    platform::Listener _copyListener;
    // Ties the bus listener to this facade.
    platform::Lifetime _lifetime;
};

}  // namespace quarryDeal::manager
