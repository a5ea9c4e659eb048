// Shared pieces of the asset generator: the JSON type of recipes, the error
// type, the generator's options and lenient readers of recipe fields.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace assetgen {

// Recipes keep their key order: expansions and outputs follow it.
using Json = nlohmann::ordered_json;

// A recipe that cannot be built: bad field, missing font, failed encoder.
struct RecipeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Options {
    // Root of the application folder; recipe outputs are relative to it.
    std::filesystem::path outDir;
    // Folder searched for the TTF files that recipes name.
    std::filesystem::path fontDir;
    // The MP3 encoder program.
    std::string lame;
    // Worker threads for recipes with many independent outputs (sounds).
    int jobs = 0;
};

// The options of this build: font folder and encoder from the build setup.
Options defaultOptions();

// Field readers. A missing field gives the fallback; a field of the wrong
// type is a RecipeError naming the key.
double numberField(const Json& j, const char* key, double fallback);
int intField(const Json& j, const char* key, int fallback);
bool boolField(const Json& j, const char* key, bool fallback);
std::string stringField(const Json& j, const char* key, const std::string& fallback);
// A required field; RecipeError when missing.
const Json& requireField(const Json& j, const char* key);
// Reads [x, y] as two numbers.
void readPair(const Json& j, double& x, double& y);

// A recipe output path joined to the output folder. Absolute paths and
// paths that climb out of the folder are refused.
std::filesystem::path outputPath(const Options& opt, const std::string& relative);

// Writes a file whole: to a neighbour first, then renamed over the target,
// so an interrupted run never leaves half a file under the real name.
void writeFileAtomically(const std::filesystem::path& path, const std::string& bytes);

}  // namespace assetgen
