// The language table: a language file becomes the text table, and texts are
// looked up and filled with parameters.
#include "FuzzSupport.h"
#include "platform/core/Value.h"
#include "quarryDeal/manager/LanguageManager.h"

using platform::Value;
using quarryDeal::manager::LanguageManager;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qdfuzz::quietLogs();
    bool ok = false;
    const Value table = Value::parse(qdfuzz::text(data, size), &ok);
    if (!ok) return 0;
    LanguageManager::resetForTests();
    LanguageManager::initWithParsedJson(table);
    const Value parameters = Value::object({{"0", "zero"}, {"name", "Eve"}, {"n", 3}});
    for (const auto& key : table.keys()) {
        (void)LanguageManager::byKey(key, parameters, true);
        (void)LanguageManager::parse(table.get(key).asString(), parameters);
    }
    (void)LanguageManager::byKey("missing_key", {}, true);
    return 0;
}
