// The game's one front to the phone's store. Made on first access (start-up's
// step "INIT_PAYMENTS"), it picks the store link by the device maker's text
// ("iOS": the iOS link, "Android": the Android link, otherwise none, as on
// the desktop) and makes its own request facade.
//
// A purchase: the shop hands over the product id of a real-money pack; the
// status popup "shop_connection" without working buttons goes up on the
// middle popup layer (above the shop on the default layer) and, once it has
// shown, the link starts the store's purchase. The link reports back with
// transactionFail (the message shown with OK and close) or
// transactionSuccess, which hides the status popup, shows the message only
// on an iPhone that renders, and credits the pack by its product id. Without
// a link every purchase shows "shop_error".
//
// Credit by product id (a leading "meridian_" is dropped; the amount always
// comes from PaymentsConst): "hard_" gold (+ "SaveOrder" {hc} through the
// facade, "UPDATE_HARD_CURRENCY"), "soft_" silver ("UPDATE_SOFT_CURRENCY",
// then "SavePlayer" {sC} straight to the local store), "energy_" lives, or
// unlimited lives for amounts above 1000 seconds and −1 (for ever), through
// the lives commands. Ids outside the table credit nothing.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Lifetime.h"
#include "quarryDeal/interfaces/IPaymentsController.h"
#include "quarryDeal/interfaces/IPopups.h"

namespace quarryDeal::manager {

class SaveProgressManager;

class MobilePaymentsManager {
public:
    static constexpr const char* PAYMENTS_CHANNEL = "PAYMENTS_CHANNEL";
    static constexpr int OTHER_PLATFORM = 0;
    static constexpr int ANDROID_PLATFORM = 1;
    static constexpr int IOS_PLATFORM = 2;
    // Amounts of "energy_" packs above this are seconds of unlimited lives.
    static constexpr int UNLIMITED_LIVES_THRESHOLD = 1000;

    // Makes the store link of a platform (ANDROID_PLATFORM, IOS_PLATFORM);
    // null when there is none.
    using LinkMaker = std::function<std::unique_ptr<interfaces::IPaymentsController>(int platform)>;

    // Made on first access.
    static MobilePaymentsManager& instance();
    static bool exists();
    static void resetForTests();
    // The links made for the next instance; null restores the built-in ones.
    static void setLinkMaker(LinkMaker maker);
    // The platform of a device maker's text.
    static int platformOf(const std::string& deviceMaker);

    ~MobilePaymentsManager();
    MobilePaymentsManager(const MobilePaymentsManager&) = delete;
    MobilePaymentsManager& operator=(const MobilePaymentsManager&) = delete;

    int platform() const { return _platform; }
    interfaces::IPaymentsController* paymentsController() const { return _link.get(); }

    // Called by the shop with the product id without a store prefix.
    void buyProduct(const std::string& productId);
    // Called by the store link.
    void transactionFail(const std::string& message);
    void transactionSuccess(const std::string& message, const std::string& productId);

    // Credits the pack of that product id (with or without "meridian_");
    // false when the id credits nothing.
    bool creditProduct(const std::string& productId);

    // The status popup shown last, or null.
    const std::shared_ptr<interfaces::IPopup>& currentStatusPopup() const { return _statusPopup; }

private:
    MobilePaymentsManager();
    void hideStatusPopup();
    // Adds a status popup on the middle layer and makes it the current one.
    std::shared_ptr<interfaces::IPopup> showStatus(const std::string& message, bool withoutButtons);
    void onStatusShown();

    int _platform = OTHER_PLATFORM;
    std::unique_ptr<interfaces::IPaymentsController> _link;
    std::shared_ptr<interfaces::IPopup> _statusPopup;
    std::string _productId;
    std::unique_ptr<SaveProgressManager> _facade;
    platform::Lifetime _statusLifetime;
};

}  // namespace quarryDeal::manager
