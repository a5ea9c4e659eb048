/*
 * Takes a recipe from text to written outputs. The JSON is parsed and expanded before its kind is
 * read, so the kind may itself come from a variable; the kind then picks the atlas or the sound
 * writer. Recipe, JSON and file system errors raised on the way leave as RecipeError with the
 * recipe's name in front.
 */
#include "Generator.h"

#include <fstream>
#include <sstream>

#include "Atlas.h"
#include "Expand.h"
#include "Sound.h"
#include "Text.h"

namespace assetgen {

RecipeResult generateRecipeText(const std::string& text, const std::string& name, const Options& opt) {
    RecipeResult result;
    try {
        // The last two arguments make syntax errors throw and let recipes contain comments.
        Json raw = Json::parse(text, nullptr, true, true);
        Json recipe = expandRecipe(raw, builtinVars());
        std::string kind = stringField(recipe, "kind", "");
        if (kind == "atlas") {
            TextRenderer fonts(opt.fontDir);
            Atlas atlas = buildAtlas(recipe, fonts);
            writeAtlas(atlas, opt, result.written);
            // Asked after the build, when the fonts have been used.
            for (const auto& f : fonts.filesUsed()) result.inputs.push_back(f);
        } else if (kind == "sounds") {
            writeSounds(recipe, opt, result.written);
        } else {
            throw RecipeError("unknown recipe kind \"" + kind + "\" (use \"atlas\" or \"sounds\")");
        }
    } catch (const RecipeError& e) {
        throw RecipeError(name + ": " + e.what());
    } catch (const Json::exception& e) {
        throw RecipeError(name + ": " + e.what());
    } catch (const std::filesystem::filesystem_error& e) {
        throw RecipeError(name + ": " + e.what());
    }
    return result;
}

RecipeResult generateRecipe(const std::filesystem::path& recipe, const Options& opt) {
    std::ifstream in(recipe, std::ios::binary);
    if (!in) throw RecipeError(recipe.string() + ": cannot read the recipe");
    std::ostringstream text;
    text << in.rdbuf();
    return generateRecipeText(text.str(), recipe.filename().string(), opt);
}

}  // namespace assetgen
