// The least store front: start-up's step "INIT_PAYMENTS" only makes its
// first access. It picks the store by the device maker's text ("iOS": the
// App Store, "Android": Google Play, otherwise none) and logs that choice;
// products, purchases and receipts come with the store link itself.
#pragma once

#include <string>

namespace quarryDeal::manager {

class MobilePaymentsManager {
public:
    static constexpr const char* PAYMENTS_CHANNEL = "PAYMENTS_CHANNEL";

    // Made on first access.
    static MobilePaymentsManager& instance();
    static bool exists();
    static void resetForTests();

    // "ios", "android", or "" where the device has no store.
    const std::string& storeName() const { return _storeName; }

private:
    MobilePaymentsManager();
    std::string _storeName;
};

}  // namespace quarryDeal::manager
