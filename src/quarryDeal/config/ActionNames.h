// The action field that marks a bus message as a command.
#pragma once

namespace quarryDeal::config {

struct ActionNames {
    static constexpr const char* EXECUTE_COMMAND = "executeCommand";
};

}  // namespace quarryDeal::config
