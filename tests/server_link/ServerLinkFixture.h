// Shared set-up of the server link tests: every process-wide holder starts
// fresh, the "ui" clock hangs on a test root clock that the tests advance by
// fixed steps, the popup factory records what it is asked to open, and the
// local progress store is a stand-in that records what the facade asks of it.
// FakeSender is a transport whose transfers the test answers by hand.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/Juggler.h"
#include "platform/core/Log.h"
#include "platform/core/Value.h"
#include "platform/facebook/FacebookExtension.h"
#include "platform/net/HttpClient.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/event/GameEventDispatcher.h"
#include "quarryDeal/manager/FacebookManager.h"
#include "quarryDeal/manager/JugglerManager.h"
#include "quarryDeal/manager/RemoteManager.h"
#include "quarryDeal/manager/SaveProgressManager.h"
#include "quarryDeal/view/popups/PopupFactory.h"

namespace server_link_test {

using platform::Value;
using quarryDeal::config::GlobalConfig;
using quarryDeal::manager::OutgoingRequest;
using quarryDeal::manager::RemoteManager;
using quarryDeal::manager::RequestSender;
using quarryDeal::manager::SaveProgressManager;

// A transport whose transfers wait until the test answers them.
class FakeSender : public RequestSender {
public:
    struct Transfer {
        OutgoingRequest request;
        platform::Lifetime::Token owner;
        Completion done;
        Failure failed;
        bool open = true;
    };

    Handle send(const OutgoingRequest& request, const platform::Lifetime& owner, Completion done,
                Failure failed) override {
        transfers.push_back({request, owner.token(), std::move(done), std::move(failed)});
        return transfers.size();
    }
    void cancel(Handle handle) override {
        if (handle > 0 && handle <= transfers.size()) transfers[handle - 1].open = false;
    }

    std::size_t count() const { return transfers.size(); }
    std::size_t openCount() const {
        std::size_t n = 0;
        for (const auto& t : transfers) n += t.open;
        return n;
    }
    const OutgoingRequest& last() const { return transfers.back().request; }
    // The request name of every transfer, in order.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& t : transfers) out.push_back(t.request.name);
        return out;
    }
    // A field of the last transfer ("" when absent).
    std::string field(const std::string& name) const {
        for (const auto& f : last().fields)
            if (f.name == name) return f.value;
        return {};
    }

    // Answers the latest open transfer; false when there is none or its
    // owner is gone (then nothing is called, as with the real transport).
    bool reply(const std::string& body) { return finish([&](Transfer& t) { t.done(body); }); }
    bool reply(const Value& envelope) { return reply(envelope.toJsonText()); }
    bool fail(const std::string& error = "connection dropped") {
        return finish([&](Transfer& t) { t.failed(error); });
    }

    std::vector<Transfer> transfers;

private:
    template <class Fn>
    bool finish(Fn fn) {
        for (auto i = transfers.size(); i-- > 0;) {
            if (!transfers[i].open) continue;
            transfers[i].open = false;
            if (transfers[i].owner.expired()) return false;
            Transfer t = transfers[i];  // the callback may send again
            fn(t);
            return true;
        }
        return false;
    }
};

// The local progress store as the facade sees it: answers nothing, records
// every call in `calls` ("getData Buy", "saveState", ...).
class FakeLocalStore : public quarryDeal::interfaces::IProgressManager {
public:
    void setHandleSyncData(bool v) override { _sync = v; }
    bool handleSyncData() const override { return _sync; }
    void setHandleErrors(bool v) override { _errors = v; }
    bool handleErrors() const override { return _errors; }
    void getData(const std::string& name, const std::string&, const Value& params, bool) override {
        calls.push_back("getData " + name);
        lastParams = params;
    }
    void setRequestResponseEventName(const std::string& n) override { _name = n; }
    std::string requestResponseEventName() const override { return _name; }
    void clean() override {}

    std::vector<std::string> calls;
    Value lastParams;
    Value savedStates = Value::array();

private:
    bool _sync = false, _errors = true;
    std::string _name;
};

struct OpenedPopup {
    std::string name;
    Value data;
};

class ServerLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetAll();
        root = std::make_shared<platform::anim::Juggler>("root");
        quarryDeal::manager::JugglerManager::instance().init(root);
        sender = std::make_shared<FakeSender>();
        RemoteManager::setSender(sender);
        store = std::make_shared<FakeLocalStore>();
        SaveProgressManager::LocalStore hooks;
        hooks.instance = [s = store] { return s; };
        hooks.saveState = [s = store](const Value& res) {
            s->calls.push_back("saveState");
            s->savedStates.push(res);
        };
        hooks.duplicateForOffline = [s = store](const std::string& name, const Value&) {
            s->calls.push_back("duplicateForOffline " + name);
        };
        hooks.savePurchasedItem = [s = store](const Value& params) {
            s->calls.push_back("savePurchasedItem");
            s->lastParams = params;
        };
        hooks.keepLevelResult = [s = store, n = std::make_shared<int>(0)](const Value& params) {
            s->calls.push_back("keepLevelResult");
            s->lastParams = params;
            return "kept-" + std::to_string(++*n);
        };
        hooks.levelResultDelivered = [s = store](const std::string& id) {
            s->calls.push_back("levelResultDelivered " + id);
        };
        SaveProgressManager::setLocalStore(std::move(hooks));
        quarryDeal::view::PopupFactory::instance().setOpener(
            [this](const std::string& name, const Value& data, const std::string&) {
                popups.push_back({name, data});
                return nullptr;
            });
        GlobalConfig::REMOTE = true;
        GlobalConfig::TEMPORAY_OFFLINE = false;
        GlobalConfig::API_URL = "https://api.test/zorezaviduzov/0.1.1/api/?";
    }
    void TearDown() override {
        quarryDeal::view::PopupFactory::instance().setOpener(nullptr);
        resetAll();
    }

    static void resetAll() {
        quarryDeal::event::GameEventDispatcher::resetForTests();
        quarryDeal::manager::JugglerManager::resetForTests();
        quarryDeal::manager::FacebookManager::resetForTests();
        platform::facebook::FacebookExtension::resetForTests();
        SaveProgressManager::resetForTests();
        RemoteManager::resetForTests();
        platform::net::HttpClient::resetForTests();
        GlobalConfig::resetToDefaults();
    }

    // Moves the root clock (and so the "ui" clock) on by `seconds`.
    void advance(double seconds) { root->advanceTime(seconds); }

    // Counts the events of one name raised on `target`, keeping their data.
    struct Heard {
        std::vector<Value> data;
        std::size_t count() const { return data.size(); }
    };
    template <class Target>
    std::shared_ptr<Heard> listen(Target& target, const std::string& type) {
        auto heard = std::make_shared<Heard>();
        target.addEventListener(type, [heard](platform::Event& e) { heard->data.push_back(e.data()); }, owner);
        return heard;
    }

    std::shared_ptr<platform::anim::Juggler> root;
    std::shared_ptr<FakeSender> sender;
    std::shared_ptr<FakeLocalStore> store;
    std::vector<OpenedPopup> popups;
    platform::Lifetime owner;
};

}  // namespace server_link_test
