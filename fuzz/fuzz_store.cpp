// Store files: the bytes are a store's file on disk, opened with the shape
// check of the progress store, changed and flushed, and opened again.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "FuzzSupport.h"
#include "platform/store/Store.h"

namespace fs = std::filesystem;
using platform::store::FieldKind;
using platform::store::Stores;

namespace {
const fs::path& folder() {
    static const fs::path dir = [] {
        // In memory where there is such a folder: every input writes files.
        std::error_code ec;
        const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string tmpl = (base / "qd-fuzz-store-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        return fs::path(tmpl);
    }();
    return dir;
}

void openStore() {
    Stores::resetForTests();
    Stores::instance().setDataDirectory(folder().string());
    Stores::instance().setShapeCheck("gameProgress", platform::store::fieldKinds({
                                                         {"x_countries", FieldKind::Record, true},
                                                         {"x_boosters", FieldKind::List},
                                                         {"sC", FieldKind::Number},
                                                     }));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qdfuzz::quietLogs();
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder(), ec)) fs::remove_all(e.path(), ec);
    // Half the input is the store's file, the other half its last good copy.
    const std::size_t half = size / 2;
    std::ofstream(folder() / "gameProgress.json", std::ios::binary).write(reinterpret_cast<const char*>(data),
                                                                          static_cast<std::streamsize>(half));
    std::ofstream(folder() / "gameProgress.json.last-good", std::ios::binary)
        .write(reinterpret_cast<const char*>(data + half), static_cast<std::streamsize>(size - half));
    openStore();
    auto store = Stores::instance().open("gameProgress");
    if (!store || !store->data().isObject()) std::abort();
    store->set("sC", 5);
    store->flush();
    openStore();
    auto again = Stores::instance().open("gameProgress");
    if (!again || again->get("sC").asInt() != 5) std::abort();
    return 0;
}
