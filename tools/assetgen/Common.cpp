/*
 * Supplies the asset generator's default options, its readers of recipe fields and its file
 * output. The optional readers share one lookup that decides what counts as present, then check
 * the type and convert. Output goes through two steps: outputPath turns a recipe's relative path
 * into one under the output folder, and writeFileAtomically puts the bytes there.
 */
#include "Common.h"

#include <fstream>

namespace assetgen {

#ifndef QD_ASSETGEN_FONT_DIR
// Used only when the build defines no font folder of its own.
#define QD_ASSETGEN_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif
#ifndef QD_ASSETGEN_LAME
#define QD_ASSETGEN_LAME "lame"
#endif

// The jobs count is not set here and keeps its initial 0.
Options defaultOptions() {
    Options o;
    o.outDir = ".";
    o.fontDir = QD_ASSETGEN_FONT_DIR;
    o.lame = QD_ASSETGEN_LAME;
    return o;
}

namespace {
// An explicit null counts as absent, and so does any key looked up in a value that is not an
// object. Optional readers then use their fallback, while requireField throws.
const Json* field(const Json& j, const char* key) {
    if (!j.is_object()) return nullptr;
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return nullptr;
    return &*it;
}
[[noreturn]] void wrongType(const char* key, const char* want) {
    throw RecipeError(std::string("field \"") + key + "\" must be " + want);
}
}  // namespace

double numberField(const Json& j, const char* key, double fallback) {
    const Json* f = field(j, key);
    if (!f) return fallback;
    if (!f->is_number()) wrongType(key, "a number");
    return f->get<double>();
}

int intField(const Json& j, const char* key, int fallback) {
    const Json* f = field(j, key);
    if (!f) return fallback;
    if (!f->is_number()) wrongType(key, "a number");
    // Fractions are accepted and cut towards zero: 2.9 gives 2 and -2.9 gives -2.
    return static_cast<int>(f->get<double>());
}

bool boolField(const Json& j, const char* key, bool fallback) {
    const Json* f = field(j, key);
    if (!f) return fallback;
    if (!f->is_boolean()) wrongType(key, "true or false");
    return f->get<bool>();
}

std::string stringField(const Json& j, const char* key, const std::string& fallback) {
    const Json* f = field(j, key);
    if (!f) return fallback;
    if (!f->is_string()) wrongType(key, "a text");
    return f->get<std::string>();
}

// The result refers into j, so j must outlive it.
const Json& requireField(const Json& j, const char* key) {
    const Json* f = field(j, key);
    if (!f) throw RecipeError(std::string("missing field \"") + key + "\"");
    return *f;
}

void readPair(const Json& j, double& x, double& y) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
        throw RecipeError("expected a pair [x, y], got " + j.dump());
    x = j[0].get<double>();
    y = j[1].get<double>();
}

std::filesystem::path outputPath(const Options& opt, const std::string& relative) {
    std::filesystem::path rel(relative);
    if (relative.empty() || rel.is_absolute())
        throw RecipeError("output path must be relative to the application folder: \"" + relative + "\"");
    // The check runs on the normalised path: "a/../b" becomes "b" and passes, while "a/../../b"
    // becomes "../b" and is refused.
    for (const auto& part : rel.lexically_normal())
        if (part == "..") throw RecipeError("output path leaves the application folder: \"" + relative + "\"");
    return opt.outDir / rel.lexically_normal();
}

void writeFileAtomically(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::filesystem::path tmp = path;
    // The suffix is appended rather than replacing the extension, so "atlas1.png" and "atlas1.xml"
    // would get different temporary names. Staying in the same folder keeps the rename within one
    // file system.
    tmp += ".part";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw RecipeError("cannot write " + tmp.string());
    }
    // The block above has closed the stream by now, so its buffer is flushed before the file takes
    // its real name.
    std::filesystem::rename(tmp, path);
}

}  // namespace assetgen
