// One recipe file in, its outputs written under the application folder.
#pragma once

#include <filesystem>
#include <vector>

#include "Common.h"

namespace assetgen {

struct RecipeResult {
    std::vector<std::filesystem::path> written;
    // Files besides the recipe that the outputs were made from (fonts).
    std::vector<std::filesystem::path> inputs;
};

// Reads, expands and builds one recipe ("kind": "atlas" or "sounds").
// RecipeError (with the recipe's name) when it cannot be built.
RecipeResult generateRecipe(const std::filesystem::path& recipe, const Options& opt);
// The same for recipe text already in memory; `name` is used in errors.
RecipeResult generateRecipeText(const std::string& text, const std::string& name, const Options& opt);

}  // namespace assetgen
