// "notEnoughCoinsCommand" (no data): opens the out-of-coins offer
// "notEnoughCoins" on the default popup layer; when it ends with "BUY" the
// gold-coin shop follows. "ASK" and "close" do nothing more.
#pragma once

#include <memory>

#include "platform/core/Lifetime.h"
#include "quarryDeal/interfaces/ICommand.h"

namespace quarryDeal::command {

class NotEnoughCoinsCommand : public interfaces::ICommand {
public:
    // The offer's exit codes besides "close".
    static constexpr const char* BUY = "BUY";
    static constexpr const char* ASK = "ASK";

    void initControllerFactory(controller::ControllerFactory&) override {}
    void execute(const platform::Value& message) override;
    // Stops listening to the offers it opened.
    void clean() override { _popupLifetime.reset(); }

private:
    platform::Lifetime _popupLifetime;
};

}  // namespace quarryDeal::command
