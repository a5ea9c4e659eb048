/*
 * Reads the seed and three companion JSON files into one shared SeedData, then builds from the
 * seed the sorted area list and the flat level list that the checks walk. The lists hold pointers
 * into the parsed seed, so that tree has to stay unchanged once they are filled. A read or parse
 * failure is not thrown but added as text to loadProblems, which a test has to look at before it
 * relies on the data. The layout functions share one recursive walk that adds up node positions,
 * and take from it edges or names.
 */
#include "SeedData.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

namespace seed_test {

namespace {

// Lines past this number are counted but not printed: 30 problems give 25 lines and "... and 5
// more".
constexpr std::size_t REPORTED = 25;

// Failures are appended to the text, not thrown, so one run can name all the files that could not
// be read or parsed.
Value readJson(const std::string& path, std::string& problems) {
    std::ifstream in(path);
    if (!in) {
        problems += "cannot read " + path + "\n";
        return Value();
    }
    std::stringstream text;
    text << in.rdbuf();
    bool ok = false;
    Value v = Value::parse(text.str(), &ok);
    if (!ok) problems += path + " is not valid JSON\n";
    return v;
}

// Calls visit(node, x, y) for a layout node and every node under it, with
// positions in the layout's root frame; the layout builder cuts every
// coordinate to whole design units.
void walkLayout(const Value& node, double x, double y, const std::function<void(const Value&, double, double)>& visit) {
    if (!node.isObject()) return;
    const Value& a = node.get("attributes");
    // The cut is made on each node before adding, not on the sum: 10.6 inside 10.6 gives 20, while
    // cutting the sum would give 21.
    x += std::trunc(a.get("x").asNumber(0));
    y += std::trunc(a.get("y").asNumber(0));
    visit(node, x, y);
    const Value& children = node.get("children");
    for (std::size_t i = 0; i < children.size() && children.isArray(); ++i) walkLayout(children.at(i), x, y, visit);
}

// A missing width or height reads as 0, and one below a whole unit is cut to 0, so such nodes
// count as unsized.
double size(const Value& node, const char* key) { return std::trunc(node.get("attributes").get(key).asNumber(0)); }

}  // namespace

std::string Problems::report() const {
    std::string out;
    for (std::size_t i = 0; i < _lines.size() && i < REPORTED; ++i) out += "  " + _lines[i] + "\n";
    if (_lines.size() > REPORTED) out += "  ... and " + std::to_string(_lines.size() - REPORTED) + " more\n";
    return std::to_string(_lines.size()) + " problem(s):\n" + out;
}

const SeedData& SeedData::get() {
    static const SeedData data = [] {
        SeedData d;
        const std::string app = QD_TEST_APP_DIR;
        d.seed = readJson(app + "/localConfig.json", d.loadProblems);
        d.tutorialDeals = readJson(app + "/assets/common/tutorialCardsDefinition.json", d.loadProblems);
        d.sceneLayout = readJson(app + "/assets/minigame/minigameScene.json", d.loadProblems);
        d.hudLayout = readJson(app + "/assets/topHud/topHud.json", d.loadProblems);

        // Held by reference, because the area and record pointers taken below point into this
        // tree.
        const Value& countries = d.seed.get("x_countries");
        if (auto areas = countries.objectPtr())
            for (const auto& [name, area] : *areas) d.areas.emplace_back(name, &area);
        std::stable_sort(d.areas.begin(), d.areas.end(), [](const auto& a, const auto& b) {
            const auto oa = a.second->get("x_order").asInt(0), ob = b.second->get("x_order").asInt(0);
            return oa != ob ? oa < ob : a.first < b.first;
        });
        int global = 0;
        for (const auto& [name, area] : d.areas) {
            std::vector<LevelRef> inArea;
            if (auto keys = area->objectPtr())
                for (const auto& [key, record] : *keys) {
                    // Level records share the area's object with plain fields such as x_order,
                    // which are passed over here.
                    if (key.rfind("level_", 0) != 0) continue;
                    LevelRef ref;
                    ref.area = name;
                    ref.areaOrder = static_cast<int>(area->get("x_order").asInt(0));
                    // The prefix "level_" is six characters long, so "level_12" leaves "12".
                    ref.number = static_cast<int>(Value(key.substr(6)).asInt(0));
                    ref.record = &record;
                    inArea.push_back(ref);
                }
            // Sorted as numbers, since as text "level_10" would come before "level_2".
            std::stable_sort(inArea.begin(), inArea.end(),
                             [](const LevelRef& a, const LevelRef& b) { return a.number < b.number; });
            for (auto& ref : inArea) {
                // The count runs on from area to area: after 20 levels in the first, the second
                // area's first level gets 21.
                ref.globalNumber = ++global;
                d.levels.push_back(ref);
            }
        }
        return d;
    }();
    return data;
}

Value SeedData::setting(const std::string& key) const {
    const Value& list = seed.get("x_settings");
    // The first entry with the key wins, so a repeated key goes unnoticed here.
    for (std::size_t i = 0; i < list.size() && list.isArray(); ++i)
        if (list.at(i).get("k").asString() == key) return list.at(i).get("v");
    return Value();
}

const LevelRef* SeedData::level(const std::string& area, int number) const {
    for (const auto& ref : levels)
        if (ref.area == area && ref.number == number) return &ref;
    return nullptr;
}

BoardArea freeBoardArea(const SeedData& data) {
    BoardArea area;
    // The deck, hand, joker slot, buttons and their decoration begin at the
    // highest top edge of any sized node of the card-game scene.
    double controlsTop = std::numeric_limits<double>::infinity();
    walkLayout(data.sceneLayout, 0, 0, [&](const Value& node, double, double y) {
        // The root is left out by its address; a sized root at y 0 would otherwise put the top of
        // the controls at 0.
        if (&node != &data.sceneLayout && size(node, "width") > 0 && size(node, "height") > 0)
            controlsTop = std::min(controlsTop, y);
    });
    // Without a sized node the value is still infinite, and the default bottom of 600 stays.
    if (std::isfinite(controlsTop)) area.bottom = controlsTop;

    // The top bar over a level: its level elements and the parts it shows
    // in both of its layouts.
    static const std::set<std::string> shownInLevels = {"minigameElements", "hardCurrencyContainer",
                                                        "hardCurrencyButton", "pauseContainer", "soundsContainer",
                                                        "musicContainer"};
    double hudBottom = 0;
    const Value& hudChildren = data.hudLayout.get("children");
    for (std::size_t i = 0; i < hudChildren.size() && hudChildren.isArray(); ++i) {
        const Value& part = hudChildren.at(i);
        if (!shownInLevels.count(part.get("attributes").get("name").asString())) continue;
        walkLayout(part, 0, 0, [&](const Value& node, double, double y) {
            // The lowest bottom edge wins: a node at y 10 with height 50 gives 60. The start value
            // 0 keeps the result from going negative.
            hudBottom = std::max(hudBottom, y + size(node, "height"));
        });
    }
    area.top = hudBottom;
    return area;
}

std::set<std::string> layoutNames(const std::string& path, std::string& problems) {
    std::set<std::string> names;
    walkLayout(readJson(std::string(QD_TEST_APP_DIR) + "/" + path, problems), 0, 0,
               [&](const Value& node, double, double) { names.insert(node.get("attributes").get("name").asString()); });
    return names;
}

bool isWhole(const Value& v) {
    if (v.isInt()) return true;
    // A double passes when it has no fraction: 3.0 does, 3.5 does not.
    if (v.isDouble()) return std::trunc(v.asNumber()) == v.asNumber();
    if (v.isString()) {
        const std::string s = v.asString();
        // Text may hold digits only, so "12" passes while "", "-1" and "1.0" do not, although the
        // number -1 passes above.
        return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    }
    return false;
}

int trailingNumber(const std::string& id) {
    const auto at = id.rfind('_');
    // Without this test an id ending in "_" would leave an empty tail, which the digit test would
    // let through to stoi.
    if (at == std::string::npos || at + 1 >= id.size()) return -1;
    const std::string tail = id.substr(at + 1);
    if (!std::all_of(tail.begin(), tail.end(), [](char c) { return c >= '0' && c <= '9'; })) return -1;
    return std::stoi(tail);
}

}  // namespace seed_test
