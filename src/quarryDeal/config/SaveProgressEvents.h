// Names of the events of the request layer.
#pragma once

namespace quarryDeal::config {

struct SaveProgressEvents {
    // The reply event when the caller set no other name; data: the reply
    // envelope {ex, res, ad}.
    static constexpr const char* SAVE_PROGRESS_DONE = "saveProgressDone";
    // A transfer that failed; data: the transport's error text.
    static constexpr const char* SAVE_PROGRESS_ERROR = "saveProgressError";
};

}  // namespace quarryDeal::config
