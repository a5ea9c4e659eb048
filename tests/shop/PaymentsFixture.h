// The store front's tests: the neighbours' fixture (the real command table on
// the bus, the game clock on the device clock, a fake server transport) with
// the popups asked for recorded with their layers, a scripted store link and
// a recording local progress store behind every request facade.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "neighbours/NeighboursFixture.h"
#include "quarryDeal/command/SavePurcahseCommand.h"
#include "quarryDeal/interfaces/IPaymentsController.h"
#include "quarryDeal/manager/MobilePaymentsManager.h"

namespace shop_test {

using neighbours_test::OpenedPopup;
using neighbours_test::ScriptedPopup;
using platform::Value;
using quarryDeal::config::GlobalConfig;
using quarryDeal::manager::MobilePaymentsManager;

// A store link that records what it is asked; the test says what the store does.
class ScriptedLink : public quarryDeal::interfaces::IPaymentsController {
public:
    void buyProduct(const std::string& productId) override {
        bought.push_back(productId);
        if (onBuy) onBuy(productId);
    }
    Value getProductData(const std::string&) override { return {}; }
    void refreshPaymentsData() override {}

    std::vector<std::string> bought;
    std::function<void(const std::string&)> onBuy;
};

class PaymentsTest : public neighbours_test::NeighboursTest {
protected:
    void SetUp() override {
        NeighboursTest::SetUp();
        localStore = std::make_shared<server_link_test::FakeLocalStore>();
        quarryDeal::manager::SaveProgressManager::LocalStore hooks;
        hooks.instance = [s = localStore] { return s; };
        hooks.savePurchasedItem = [](const Value&) {};
        quarryDeal::manager::SaveProgressManager::setLocalStore(hooks);
        quarryDeal::view::PopupFactory::instance().setOpener(
            [this](const std::string& name, const Value& data, const std::string& layer) {
                auto popup = std::make_shared<ScriptedPopup>(data);
                popups.push_back({name, data, popup});
                layers.push_back(layer);
                return popup;
            });
    }
    // The store front of a device of that maker, with a scripted link on the phones.
    MobilePaymentsManager& storeFront(const std::string& maker, const std::string& osName = "Linux") {
        platform::app::Application::instance().setDevice({maker, osName, "en"});
        MobilePaymentsManager::setLinkMaker([this](int platform) -> std::unique_ptr<quarryDeal::interfaces::IPaymentsController> {
            askedPlatforms.push_back(platform);
            auto made = std::make_unique<ScriptedLink>();
            link = made.get();
            return made;
        });
        return MobilePaymentsManager::instance();
    }
    // The status popup asked for last (its data), checked to stand on the middle layer.
    Value lastStatus() const {
        for (std::size_t i = popups.size(); i-- > 0;)
            if (popups[i].name == "transactionStatusPopup") {
                EXPECT_EQ(layers[i], "middlePopupLayer");
                return popups[i].data;
            }
        return {};
    }
    static std::string text(const char* key) { return quarryDeal::manager::LanguageManager::byKey(key); }

    std::shared_ptr<server_link_test::FakeLocalStore> localStore;
    std::vector<std::string> layers;
    std::vector<int> askedPlatforms;
    ScriptedLink* link = nullptr;
};

}  // namespace shop_test
