/*
 * Takes a purchase from the shop to the store link and turns the link's answer into currency or
 * lives. buyProduct keeps the product id and waits for the status popup, onStatusShown then calls
 * the link, and the link answers through transactionFail or transactionSuccess. One popup pointer
 * and one lifetime are shared by these steps: showing or hiding a status ends the wait attached to
 * the popup before it. Crediting depends on GlobalConfig::player being set.
 */
#include "quarryDeal/manager/MobilePaymentsManager.h"

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/config/LayerNames.h"
#include "quarryDeal/config/PaymentsConst.h"
#include "quarryDeal/config/PopupNames.h"
#include "quarryDeal/config/RequestNames.h"
#include "quarryDeal/event/GameEventDispatcher.h"
#include "quarryDeal/manager/LanguageManager.h"
#include "quarryDeal/manager/OfflineProgressManager.h"
#include "quarryDeal/manager/PurchaseCredit.h"
#include "quarryDeal/manager/SaveProgressManager.h"
#include "quarryDeal/model/Player.h"

namespace quarryDeal::manager {

using config::GlobalConfig;
using config::PaymentsConst;
using platform::Log;
using platform::Value;

namespace {

std::unique_ptr<MobilePaymentsManager>& slot() {
    static std::unique_ptr<MobilePaymentsManager> manager;
    return manager;
}

// The store links of the phones plug in here; the desktop has none.
std::unique_ptr<interfaces::IPaymentsController> builtInLink(int) { return nullptr; }

MobilePaymentsManager::LinkMaker& linkMaker() {
    static MobilePaymentsManager::LinkMaker maker = builtInLink;
    return maker;
}

// Searching backwards from position 0 can only match at the very start: "soft_hard_" does not
// start with "hard_".
bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

MobilePaymentsManager& MobilePaymentsManager::instance() {
    if (!slot()) slot().reset(new MobilePaymentsManager());
    return *slot();
}

bool MobilePaymentsManager::exists() { return slot() != nullptr; }

void MobilePaymentsManager::resetForTests() {
    slot().reset();
    linkMaker() = builtInLink;
}

// The maker is called once, in the constructor, so a change after the first instance() has no
// effect on that instance.
void MobilePaymentsManager::setLinkMaker(LinkMaker maker) { linkMaker() = maker ? std::move(maker) : builtInLink; }

// The search is case-sensitive and matches anywhere in the text; "iOS" wins if both words occur.
int MobilePaymentsManager::platformOf(const std::string& deviceMaker) {
    if (deviceMaker.find("iOS") != std::string::npos) return IOS_PLATFORM;
    if (deviceMaker.find("Android") != std::string::npos) return ANDROID_PLATFORM;
    return OTHER_PLATFORM;
}

MobilePaymentsManager::MobilePaymentsManager() {
    _platform = platformOf(platform::app::Application::instance().device().maker);
    if (_platform != OTHER_PLATFORM) _link = linkMaker()(_platform);
    _facade = std::make_unique<SaveProgressManager>();
    // Indexed by _platform, so the order has to follow the constants: 0 other, 1 Android, 2 iOS.
    static const char* const NAMES[] = {"no store on this device", "the Android store", "the iOS store"};
    Log::info(PAYMENTS_CHANNEL, std::string("MobilePaymentsManager: ") + NAMES[_platform] +
                                    (_platform != OTHER_PLATFORM && !_link ? " (its link is not available)" : ""));
}

// The popup is shared and may outlive the manager, so the listener that captures this is dropped
// first. The destructor is defined here because the header only forward-declares
// SaveProgressManager, and unique_ptr needs the complete type to delete it.
MobilePaymentsManager::~MobilePaymentsManager() {
    _statusLifetime.reset();
    if (_facade) _facade->clean();
}

// ---------------------------------------------------------------------------
// Purchases

void MobilePaymentsManager::buyProduct(const std::string& productId) {
    if (!_link) {
        Log::info(PAYMENTS_CHANNEL, "no store link for " + productId);
        showStatus(LanguageManager::byKey("shop_error"), false);
        return;
    }
    // Kept in a member because the store is called later, from the popup's event.
    _productId = productId;
    Log::info(PAYMENTS_CHANNEL, "buying " + productId);
    auto popup = showStatus(LanguageManager::byKey("shop_connection"), true);
    if (!popup) {
        // Without its status popup the purchase still goes ahead.
        onStatusShown();
        return;
    }
    // Has to come after showStatus, which resets _statusLifetime and would remove the listener
    // again.
    popup->events().addEventListener(
        interfaces::IPopup::POPUP_SHOWN, [this](platform::Event&) { onStatusShown(); }, _statusLifetime);
}

void MobilePaymentsManager::onStatusShown() {
    // Ends the listener, so one popup starts the purchase at most once.
    _statusLifetime.reset();
    if (_link) _link->buyProduct(_productId);
}

void MobilePaymentsManager::transactionFail(const std::string& message) {
    Log::info(PAYMENTS_CHANNEL, "purchase failed: " + message);
    // showStatus replaces the current popup without dismissing it, so the connection popup has to
    // be closed first.
    hideStatusPopup();
    showStatus(message, false);
}

void MobilePaymentsManager::transactionSuccess(const std::string& message, const std::string& productId) {
    Log::info(PAYMENTS_CHANNEL, "purchase succeeded: " + productId);
    hideStatusPopup();
    const auto& app = platform::app::Application::instance();
    if (app.device().osName.find("iPhone") != std::string::npos && !app.isRenderingSuspended())
        showStatus(message, false);
    // Outside the condition above: the pack is credited whether or not a message is shown.
    creditProduct(productId);
}

bool MobilePaymentsManager::creditProduct(const std::string& storeId) {
    const std::string productId = PaymentsConst::withoutStorePrefix(storeId);
    const auto amount = PaymentsConst::amountOf(productId);
    auto& player = GlobalConfig::player;
    // Tests whether an amount was found, not its value. Without a player nothing is changed or
    // sent.
    if (!amount || !player) {
        Log::error(PAYMENTS_CHANNEL, "nothing to credit for the product \"" + productId + "\"");
        return false;
    }
    auto& bus = event::GameEventDispatcher::instance();
    auto& store = OfflineProgressManager::getInstance();
    if (startsWith(productId, PaymentsConst::HARD_PREFIX)) {
        player->setHardCurrency(player->hardCurrency() + *amount);
        // The request carries only the gold added, the event the new total: 500 gold on top of 40
        // sends hc 500 and announces 540.
        _facade->getData(config::RequestNames::SAVE_ORDER, "POST", Value::object({{"hc", *amount}}));
        bus.dispatchEventWith(OfflineProgressManager::UPDATE_HARD_CURRENCY, false, Value(player->hardCurrency()));
    } else if (startsWith(productId, PaymentsConst::SOFT_PREFIX)) {
        player->setSoftCurrency(player->softCurrency() + *amount);
        bus.dispatchEventWith(OfflineProgressManager::UPDATE_SOFT_CURRENCY, false, Value(player->softCurrency()));
        // Unlike the gold order, this saves the new total, not the amount added.
        store.getData(config::RequestNames::SAVE_PLAYER, "POST", Value::object({{"sC", player->softCurrency()}}));
    } else if (startsWith(productId, PaymentsConst::ENERGY_PREFIX)) {
        // An amount of 1000 still credits single lives, 1001 is unlimited time. −1 lies below the
        // threshold and so needs its own test.
        if (*amount > UNLIMITED_LIVES_THRESHOLD || *amount == -1)
            purchase_credit::creditUnlimitedLives(*amount);
        else
            purchase_credit::creditLives(*amount);
        store.saveE();
    } else {
        // Reached when the id has an amount but none of the three prefixes; it returns without a
        // log line.
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Status popup

std::shared_ptr<interfaces::IPopup> MobilePaymentsManager::showStatus(const std::string& message, bool withoutButtons) {
    Value data = Value::object({{"message", message}});
    if (withoutButtons) {
        data.set("hideCloseButton", true);
        data.set("hideOkButton", true);
    }
    // Drops a wait on the previous popup, so a purchase still waiting for that popup to show is
    // not started by it later.
    _statusLifetime.reset();
    _statusPopup = interfaces::popups().openPopup(config::PopupNames::TRANSACTION_STATUS_POPUP, data,
                                                  config::LayerNames::MIDDLE_POPUP_LAYER);
    return _statusPopup;
}

void MobilePaymentsManager::hideStatusPopup() {
    _statusLifetime.reset();
    // The member is null before dismiss runs, so code reacting to the dismissal no longer sees the
    // old popup as the current one.
    auto popup = std::move(_statusPopup);
    if (popup) popup->dismiss();
}

}  // namespace quarryDeal::manager
