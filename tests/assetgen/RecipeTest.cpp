// Recipe expansion, shape drawing and synthesis: the parts whose faults
// would show as wrong names, wrong pictures or wrong pitches.
#include <gtest/gtest.h>

#include <cmath>

#include "Expand.h"
#include "Image.h"
#include "Shapes.h"
#include "Sound.h"

using assetgen::Json;

// Expansion replaces each foreach item in place by its copies, so the output is one flat list: 0
// to 2 from the range, 3 and 4 from the list of objects, 5 to 8 from the two crossed lists.
TEST(RecipeExpansion, VariablesForeachAndStyles) {
    Json recipe = Json::parse(R"({
      "vars": { "DIR": "a/b", "BASE": 10 },
      "styles": { "red": { "fill": "#FF0000", "w": 4 } },
      "items": [
        { "foreach": { "i": { "from": 1, "to": 3 } }, "name": "${DIR}/m_${i:02}", "n": "${i-1}", "x": "${BASE*2}" },
        { "foreach": [ { "S": "x" }, { "S": "y" } ], "style": "red", "name": "${S}", "w": 8 },
        { "foreach": { "a": [1, 2], "b": ["p", "q"] }, "name": "${a}${b}" }
      ]
    })");
    Json out = assetgen::expandRecipe(recipe, assetgen::builtinVars());
    const Json& items = out["items"];
    ASSERT_EQ(items.size(), 3u + 2u + 4u);
    EXPECT_EQ(items[0]["name"], "a/b/m_01");
    // The range includes its upper end, so "to": 3 yields a third item, and ":02" pads it to "03".
    EXPECT_EQ(items[2]["name"], "a/b/m_03");
    EXPECT_EQ(items[2]["n"], 2);  // a whole "${...}" keeps its number type
    EXPECT_EQ(items[0]["x"], 20);
    EXPECT_EQ(items[3]["name"], "x");
    EXPECT_EQ(items[3]["fill"], "#FF0000");
    EXPECT_EQ(items[3]["w"], 8);  // own fields win over the style
    std::vector<std::string> product;
    for (size_t i = 5; i < 9; ++i) product.push_back(items[i]["name"]);
    // The first variable varies slowest: "a" stays at 1 while "b" runs through p and q. The names
    // of later assets depend on this order.
    EXPECT_EQ(product, (std::vector<std::string>{"1p", "1q", "2p", "2q"}));
    EXPECT_FALSE(out.contains("vars"));
}

TEST(RecipeExpansion, SharedConstantsAndUnknownNames) {
    EXPECT_EQ(assetgen::substitute("${CARD_TEXTURE_WIDTH}", assetgen::builtinVars()), 96);
    // Text around the placeholder turns the result into a string, whereas the bare placeholder
    // above it yields the number 96.
    EXPECT_EQ(assetgen::substitute("${CARD_TEXTURE_HEIGHT}x", assetgen::builtinVars()), "134x");
    EXPECT_THROW(assetgen::substitute("${NOPE}", assetgen::builtinVars()), assetgen::RecipeError);
    // A placeholder without its closing brace is an error rather than literal text.
    EXPECT_THROW(assetgen::substitute("${CARD_TEXTURE_WIDTH", assetgen::builtinVars()), assetgen::RecipeError);
}

namespace {
// Alpha runs from 0 to 1, so the sum is an area in pixels: a full pixel adds 1 and a half-covered
// edge pixel 0.5. This lets the tests compare a drawn shape with its geometric formula.
double coveredArea(const assetgen::Image& img) {
    double sum = 0;
    for (const auto& p : img.px) sum += p.a;
    return sum;
}
}  // namespace

TEST(ShapeDrawing, EdgesAreAntiAliasedAndAreasRight) {
    assetgen::DrawContext ctx;
    {
        assetgen::Image img(40, 40);
        // The rectangle spans y from 10 to 20.5, so row 20 is covered by half and the total is 20
        // * 10.5 = 210.
        assetgen::drawShapes(img, Json::parse(R"([{"type": "rect", "x": 10, "y": 10, "w": 20, "h": 10.5, "fill": "#FF0000"}])"), ctx);
        EXPECT_NEAR(coveredArea(img), 20 * 10.5, 0.01);
        EXPECT_FLOAT_EQ(img.at(15, 15).a, 1.f);
        EXPECT_FLOAT_EQ(img.at(15, 15).r, 1.f);
        EXPECT_NEAR(img.at(15, 20).a, 0.5f, 0.01f);  // half-covered row
        EXPECT_FLOAT_EQ(img.at(5, 5).a, 0.f);
    }
    {
        assetgen::Image img(64, 64);
        // Neither fill nor stroke is given, and the disc is still expected to be filled: about
        // 1256.6 px, with 4 px of room for the approximated edge.
        assetgen::drawShapes(img, Json::parse(R"([{"type": "circle", "cx": 32, "cy": 32, "r": 20}])"), ctx);
        EXPECT_NEAR(coveredArea(img), 3.14159265 * 400, 4.0);
    }
    {
        // A centred stroke alone: a ring of width 4 around radius 20.
        assetgen::Image img(64, 64);
        assetgen::drawShapes(img, Json::parse(R"([{"type": "circle", "cx": 32, "cy": 32, "r": 20, "stroke": {"width": 4, "color": "#000"}}])"), ctx);
        // The stroke lies half inside and half outside the radius, from 18 to 22, which makes
        // about 502.7 px. The empty centre shows that giving a stroke alone turns the default fill
        // off.
        EXPECT_NEAR(coveredArea(img), 3.14159265 * (22 * 22 - 18 * 18), 4.0);
        EXPECT_FLOAT_EQ(img.at(32, 32).a, 0.f);
    }
}

TEST(ShapeDrawing, CompositionOfAnEarlierPictureAndErrors) {
    std::map<std::string, assetgen::Image> drawn;
    assetgen::Image dot(4, 4);
    for (auto& p : dot.px) p = {0, 0, 1, 1};
    drawn["dot"] = dot;
    // The context holds a pointer to the map of finished pictures, so the map has to outlive the
    // drawing calls.
    assetgen::DrawContext ctx{nullptr, &drawn};
    assetgen::Image img(20, 20);
    // The 4x4 dot doubled is 8x8, and the anchor puts its middle at 10,10. It covers 6 to 14 on
    // both axes: 64 px, with 10,10 inside and 3,3 outside.
    assetgen::drawShapes(img, Json::parse(R"([{"type": "image", "source": "dot", "x": 10, "y": 10, "anchor": [0.5, 0.5], "scale": 2}])"), ctx);
    EXPECT_NEAR(coveredArea(img), 64, 0.5);
    EXPECT_FLOAT_EQ(img.at(10, 10).b, 1.f);
    EXPECT_FLOAT_EQ(img.at(3, 3).a, 0.f);

    // An unknown shape type, a source that is not in the map, a rect without its height and a fill
    // given as "red" must each raise RecipeError instead of drawing something else.
    for (const char* bad : {R"([{"type": "blob"}])", R"([{"type": "image", "source": "later"}])",
                            R"([{"type": "rect", "x": 0, "y": 0, "w": 4}])", R"([{"type": "rect", "w": 4, "h": 4, "fill": "red"}])"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(assetgen::drawShapes(img, Json::parse(bad), ctx), assetgen::RecipeError);
    }
}

namespace {
// Rising zero crossings per second: the pitch of a plain tone.
double pitchOf(const std::vector<float>& s, int sr) {
    int up = 0;
    // The comparison adds 1 when true. A sample of exactly 0 counts as risen, and the next step
    // from 0 upwards does not count again, so each wave is counted once.
    for (size_t i = 1; i < s.size(); ++i) up += s[i - 1] < 0 && s[i] >= 0;
    // Divides the crossings by the length in seconds, s.size() / sr. A wave cut at either end can
    // shift the count by one, hence the tolerance of 2 Hz in the test.
    return up * static_cast<double>(sr) / s.size();
}
}  // namespace

TEST(SoundSynthesis, NotesPitchesAndLoopLength) {
    struct Note {
        const char* name;
        double hz;
    };
    // Equal temperament around A4: C4 lies nine semitones below, 440 * 2^(-9/12) = 261.6256. The
    // names cover flats, sharps and a negative octave.
    for (const Note& n : {Note{"A4", 440.0}, Note{"C4", 261.6256}, Note{"Bb3", 233.0819}, Note{"F#5", 739.9888}, Note{"C#-1", 8.66196}})
        EXPECT_NEAR(assetgen::noteFrequency(n.name), n.hz, 0.001) << n.name;
    EXPECT_THROW(assetgen::noteFrequency("H2"), assetgen::RecipeError);

    // A flat envelope, with no attack, decay or release, leaves the sine at full level throughout,
    // so that crossings measure its pitch alone.
    Json tone = Json::parse(R"({"length": 1, "voices": [{"wave": "sine", "freq": "A4", "length": 1, "env": {"a": 0, "d": 0, "s": 1, "r": 0}}]})");
    EXPECT_NEAR(pitchOf(assetgen::renderSound(tone, 22050), 22050), 440, 2);
    // The transposition is in semitones: 12 make an octave and double the frequency.
    tone["transpose"] = 12;
    EXPECT_NEAR(pitchOf(assetgen::renderSound(tone, 22050), 22050), 880, 2);

    // A loop is exactly its beats long; its tails are folded onto its start.
    Json loop = Json::parse(R"({"tempo": 120, "echo": {"delay": 0.1}, "tracks": [{"notes": "C4:1 E4:1 G4:2"}, {"notes": "C3:3", "repeat": 2}]})");
    std::vector<float> s = assetgen::renderSound(loop, 22050);
    // The longest track decides: 1 + 1 + 2 = 4 beats against 3 * 2 = 6. At tempo 120 a beat lasts
    // 0.5 s, which gives 3 s or 66150 samples. The echo must not lengthen it.
    EXPECT_EQ(s.size(), static_cast<size_t>(6 * 0.5 * 22050));
    float peak = 0;
    for (float x : s) peak = std::max(peak, std::fabs(x));
    EXPECT_NEAR(peak, 0.8f, 0.001f);
}
