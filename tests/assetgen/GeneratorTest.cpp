// Whole recipes through the generator: the same recipe gives the same
// bytes every time, and broken recipes fail with a message that names them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "Generator.h"

namespace fs = std::filesystem;

namespace {

// Small but broad: a gradient, a blurred shadow, outlined text, a trimmed picture and a font with
// letters outside ASCII. Each could bring in a difference between runs.
const char* const SMALL_ATLAS = R"({
  "kind": "atlas",
  "output": "pics/small",
  "subTextures": [
    { "name": "box", "width": 24, "height": 20,
      "shapes": [ { "type": "roundrect", "x": 2, "y": 2, "w": 20, "h": 16, "r": 4,
                    "fill": { "type": "linear", "stops": ["#FF8800", "#AA3300"] },
                    "shadow": { "dy": 1, "blur": 2 } } ] },
    { "name": "label", "width": 40, "height": 20, "trim": true,
      "shapes": [ { "type": "text", "text": "Ok", "size": 14, "outline": { "width": 1, "color": "#000" } } ] }
  ],
  "fonts": [ { "name": "tiny", "size": 12, "chars": "AB12ąż", "outline": { "width": 1, "color": "#333" }, "shadow": {} } ]
})";

// One sound is built from voices and the other from note tracks. The noise wave matters most here,
// since its samples must repeat exactly for the files to match.
const char* const SMALL_SOUNDS = R"({
  "kind": "sounds",
  "sounds": [
    { "output": "snd/blip.mp3", "voices": [ { "wave": "square", "freq": "C5", "slide": 7, "length": 0.05 },
                                             { "wave": "noise", "length": 0.02, "filter": { "type": "highpass", "cutoff": 3000 } } ] },
    { "output": "snd/loop.mp3", "tempo": 140, "tracks": [ { "wave": "triangle", "notes": "C5:1 E5:1 | G5:2" } ] }
  ]
})";

fs::path freshDir(const std::string& name) {
    // Emptied before use, so files from an earlier run cannot enter the comparison. Callers need
    // distinct names, or one would delete the other's output.
    fs::path dir = fs::path(QD_TEST_ARTIFACTS_DIR) / "assetgen" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::map<std::string, std::string> filesUnder(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        // Keyed by the path below dir, so that results from two different folders can be compared
        // directly. The map also sorts the names, whatever order the directory walk gives.
        files[fs::relative(e.path(), dir).string()] = bytes.str();
    }
    return files;
}

assetgen::Options optionsFor(const fs::path& dir) {
    assetgen::Options opt = assetgen::defaultOptions();
    opt.outDir = dir;
    return opt;
}

}  // namespace

TEST(Generator, SameRecipeGivesTheSameBytes) {
    std::map<std::string, std::string> runs[2];
    for (int run = 0; run < 2; ++run) {
        fs::path dir = freshDir(run == 0 ? "first" : "second");
        assetgen::Options opt = optionsFor(dir);
        opt.jobs = run == 0 ? 1 : 4;  // the order of work must not matter
        assetgen::RecipeResult atlas = assetgen::generateRecipeText(SMALL_ATLAS, "small-atlas", opt);
        assetgen::generateRecipeText(SMALL_SOUNDS, "small-sounds", opt);
        // The picture, its XML and the font file. The font adds no picture of its own, as the list
        // of names below shows.
        EXPECT_EQ(atlas.written.size(), 3u);
        EXPECT_FALSE(atlas.inputs.empty()) << "the font used is a build input";
        runs[run] = filesUnder(dir);
    }
    std::vector<std::string> names;
    for (const auto& [name, bytes] : runs[0]) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"pics/small.png", "pics/small.xml", "pics/tiny.fnt", "snd/blip.mp3", "snd/loop.mp3"}));
    // Compared as a plain truth value, so a failure prints this message and not the raw bytes of
    // the files.
    EXPECT_TRUE(runs[0] == runs[1]) << "two runs of one recipe differ";
    // The label was drawn in a 40 wide area and then trimmed to what is visible. The XML must keep
    // the 40 so that the picture can be placed as if it had not been cut.
    EXPECT_NE(runs[0]["pics/small.xml"].find("frameWidth=\"40\""), std::string::npos) << "the trimmed label lost its frame";
}

TEST(Generator, BrokenRecipesFailWithTheirName) {
    fs::path dir = freshDir("broken");
    assetgen::Options opt = optionsFor(dir);
    // A recipe and a piece of the message it must give, which shows that it failed for the
    // intended reason and not for some other.
    struct Case {
        const char* recipe;
        const char* fragment;
    };
    // The faults lie at different stages: the output path, packing (100 wide against a limit of
    // 64), duplicate names, the font file, the wave, the recipe kind and the JSON itself.
    for (const Case& c : {
             Case{R"({"kind": "atlas", "output": "../x", "subTextures": []})", "leaves the application folder"},
             Case{R"({"kind": "atlas", "output": "x", "maxSize": 64, "subTextures": [{"name": "big", "width": 100, "height": 10}]})",
                  "do not fit"},
             Case{R"({"kind": "atlas", "output": "x", "subTextures": [{"name": "a", "width": 4, "height": 4}, {"name": "a", "width": 4, "height": 4}]})",
                  "used twice"},
             Case{R"({"kind": "atlas", "output": "x", "fonts": [{"name": "f", "file": "NoSuchFont.ttf"}]})", "cannot open font"},
             Case{R"({"kind": "sounds", "sounds": [{"output": "s.mp3", "voices": [{"wave": "organ"}]}]})", "unknown wave"},
             Case{R"({"kind": "pictures"})", "unknown recipe kind"},
             Case{R"({"kind": "atlas", )", "parse"},
         }) {
        SCOPED_TRACE(c.recipe);
        try {
            assetgen::generateRecipeText(c.recipe, "bad.json", opt);
            // Reached when nothing was thrown. An exception of another type is not caught here and
            // fails the test through the framework.
            ADD_FAILURE() << "no error";
        } catch (const assetgen::RecipeError& e) {
            std::string what = e.what();
            // Searching backwards from position 0 can match just at the start, so this tests for a
            // prefix: the message must open with the recipe's name.
            EXPECT_EQ(what.rfind("bad.json: ", 0), 0u) << what;
            EXPECT_NE(what.find(c.fragment), std::string::npos) << what;
        }
    }
    // A recipe that fails must leave no output behind, neither the sound with the unknown wave
    // nor, one folder up, the picture that "../x" would have written.
    EXPECT_FALSE(fs::exists(dir / "s.mp3"));
    EXPECT_FALSE(fs::exists(dir.parent_path() / "x.png"));
}
