// qd-assetgen: builds pictures, bitmap fonts and sounds from recipe files.
//
//   qd-assetgen [--out DIR] [--font-dir DIR] [--lame PROGRAM] [--jobs N]
//               [--stamp FILE [--depfile FILE]] RECIPE.json...
//
// Outputs go under --out (the application folder). With --stamp, the stamp
// file is touched once every recipe has been built, and --depfile lists
// the recipes and the fonts they used, for the build's dependency scan.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "Generator.h"

namespace {

std::string escapeDep(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == ' ' || c == '#' || c == '\\') out += '\\';
        if (c == '$') out += '$';
        out += c;
    }
    return out;
}

int usage() {
    std::fprintf(stderr,
                 "usage: qd-assetgen [--out DIR] [--font-dir DIR] [--lame PROGRAM] [--jobs N]\n"
                 "                   [--stamp FILE [--depfile FILE]] RECIPE.json...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    assetgen::Options opt = assetgen::defaultOptions();
    std::string stamp, depfile;
    std::vector<std::filesystem::path> recipes;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "qd-assetgen: %s needs a value\n", a.c_str());
                std::exit(usage());
            }
            return argv[++i];
        };
        if (a == "--out") opt.outDir = value();
        else if (a == "--font-dir") opt.fontDir = value();
        else if (a == "--lame") opt.lame = value();
        else if (a == "--jobs") opt.jobs = std::atoi(value().c_str());
        else if (a == "--stamp") stamp = value();
        else if (a == "--depfile") depfile = value();
        else if (a == "--help" || a == "-h") return usage();
        else if (!a.empty() && a[0] == '-') return usage();
        else recipes.emplace_back(a);
    }
    if (recipes.empty()) return usage();

    std::set<std::filesystem::path> inputs;
    for (const auto& r : recipes) {
        try {
            assetgen::RecipeResult res = assetgen::generateRecipe(r, opt);
            inputs.insert(std::filesystem::absolute(r));
            for (const auto& f : res.inputs) inputs.insert(f);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "qd-assetgen: %s\n", e.what());
            return 1;
        }
    }
    if (!depfile.empty() && !stamp.empty()) {
        std::ofstream d(depfile, std::ios::trunc);
        d << escapeDep(stamp) << ":";
        for (const auto& f : inputs) d << " \\\n  " << escapeDep(f.string());
        d << "\n";
    }
    if (!stamp.empty()) {
        std::filesystem::create_directories(std::filesystem::path(stamp).parent_path());
        std::ofstream s(stamp, std::ios::trunc);
        s << "built\n";
        if (!s) {
            std::fprintf(stderr, "qd-assetgen: cannot write %s\n", stamp.c_str());
            return 1;
        }
    }
    return 0;
}
