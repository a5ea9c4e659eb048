// The operations of a store link: the phone store through which real-money
// packs are bought. MobilePaymentsManager holds the link of the platform it
// runs on and reports back through transactionFail / transactionSuccess.
#pragma once

#include <string>

#include "platform/core/Value.h"

namespace quarryDeal::interfaces {

class IPaymentsController {
public:
    virtual ~IPaymentsController() = default;
    // Starts a store purchase of the product (the id without any store
    // prefix); the outcome comes later through MobilePaymentsManager.
    virtual void buyProduct(const std::string& productId) = 0;
    // {offerPrice: the store's price text, offerDescription: its title} of a
    // loaded product; null while the store has not delivered it.
    virtual platform::Value getProductData(const std::string& productId) = 0;
    // Loads the product details from the store again.
    virtual void refreshPaymentsData() = 0;
};

}  // namespace quarryDeal::interfaces
