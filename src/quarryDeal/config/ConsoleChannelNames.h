// Log channels of the debug console.
#pragma once

namespace quarryDeal::config {

struct ConsoleChannelNames {
    // Requests sent and replies received by the server client; a wrong start-up reply.
    static constexpr const char* REMOTE_CHANNEL = "REMOTE_CHANNEL";
    // Store purchases and receipts.
    static constexpr const char* PAYMENTS_CHANNEL = "PAYMENTS_CHANNEL";
    // The timed countdowns.
    static constexpr const char* REFILL = "REFILL";
    // Reserved for assets; nothing logs on it.
    static constexpr const char* ASSETS_CHANNEL = "ASSETS_CHANNEL";
};

}  // namespace quarryDeal::config
