// Input scripts of headless runs.
#include "FuzzSupport.h"
#include "platform/app/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto script = platform::app::parseInputScript(qdfuzz::text(data, size));
    for (const auto& c : script.commands)
        if (c.kind == platform::app::ScriptCommand::Kind::Wait &&
            !(c.seconds >= 0 && c.seconds <= platform::app::MAX_WAIT_SECONDS))
            __builtin_trap();
    // Error lines are printable text, whatever bytes the script held.
    for (const auto& e : script.errors)
        for (char ch : e)
            if (static_cast<unsigned char>(ch) < 0x20 || static_cast<unsigned char>(ch) > 0x7e) __builtin_trap();
    return 0;
}
