/*
 * Covers the text table and the choice and loading of a language. Most tests put a small table
 * straight into LanguageManager and read it back by key, which exercises placeholders, includes
 * and the answers for missing texts. Fake profile and loader objects take the place of storage and
 * file access, so switching and loading can be followed step by step. The last test reads the real
 * English file and checks it against the key constants.
 */
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FrameworkTest.h"
#include "platform/core/Log.h"
#include "quarryDeal/config/LangConsts.h"
#include "quarryDeal/config/Language.h"

using platform::Value;
using quarryDeal::manager::LanguageManager;

namespace {

class Languages : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        // Each entry isolates one rule of the text expansion; the deep1 to deep5 chain is longer
        // than the permitted nesting, so the limit shows.
        LanguageManager::initWithParsedJson(Value::object({
            {"button_buy_prize", "BUY ${prize}"},
            {"twice", "a {$x} b {$x}"},
            {"both", "{$x}-${x}"},
            {"gift", "ACCEPT\\nAND SEND"},
            {"br", "one<br>two"},
            {"inc", "x $${inner} y"},
            {"inner", "inner"},
            {"mixed", "{$p} $${inner}"},
            {"twoIncludes", "$${inner} $${inner}"},
            {"deep1", "1 $${deep2}"},
            {"deep2", "2 $${deep3}"},
            {"deep3", "3 $${deep4}"},
            {"deep4", "4 $${deep5}"},
            {"deep5", "5"},
            {"includesMissing", "a $${nope} b"},
            {"nullText", nullptr},
            {"number", 5},
        }));
    }
};

// Counts the saves, so a test can tell a stored language from one that was merely set.
struct FakeProfile : quarryDeal::manager::ILanguageProfile {
    std::string lang;
    int saves = 0;
    std::string language() const override { return lang; }
    void setLanguage(const std::string& id) override { lang = id; }
    void saveProfile() override { ++saves; }
};

struct FakeLoader : quarryDeal::manager::ILanguageFileLoader {
    std::vector<std::string> paths;
    Value reply;
    void loadLanguageFile(const std::string& path, std::function<void(const Value&)> done) override {
        paths.push_back(path);
        // Answers before it returns, so tests can read the outcome directly after loadLanguage.
        done(reply);
    }
};

}  // namespace

// Placeholders come as {$x} and ${x}, and for each form only the first occurrence is replaced: "a
// {$x} b {$x}" with x = 1 gives "a 1 b {$x}", while "{$x}-${x}" with x = 2 gives "2-2".
// Placeholders without a matching parameter stay as they are. Likewise only the first $${key} of a
// text is included.
TEST_F(Languages, ByKey) {
    struct Case {
        const char* key;
        Value parameters;
        const char* text;
    };
    // A missing key and a null text both yield "KEY:" plus the key. An include of a missing key
    // yields nothing instead, which leaves the two spaces in "a  b". Includes nest three deep by
    // default: deep1 takes in deep2, deep3 and deep4, and the reference to deep5 remains as text.
    const std::vector<Case> cases = {
        {"", Value(), "KEY:"},
        {"missing", Value(), "KEY:missing"},
        {"nullText", Value(), "KEY:nullText"},
        {"number", Value(), "5"},
        {"button_buy_prize", Value::object({{"prize", 50}}), "BUY 50"},
        {"button_buy_prize", Value(), "BUY ${prize}"},
        {"button_buy_prize", Value::object({{"other", 1}}), "BUY ${prize}"},
        {"twice", Value::object({{"x", 1}}), "a 1 b {$x}"},
        {"both", Value::object({{"x", 2}}), "2-2"},
        {"gift", Value(), "ACCEPT\nAND SEND"},
        {"br", Value(), "one\ntwo"},
        {"inc", Value(), "x inner y"},
        {"mixed", Value(), "{$p} inner"},
        {"mixed", Value::object({{"p", "P"}}), "P inner"},
        {"twoIncludes", Value(), "inner $${inner}"},
        {"deep1", Value(), "1 2 3 4 $${deep5}"},
        {"includesMissing", Value(), "a  b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(LanguageManager::byKey(c.key, c.parameters), c.text);
    }
    // With the third argument set, the missing key gives an empty text instead of the "KEY:" mark.
    EXPECT_EQ(LanguageManager::byKey("", {}, true), "");
    EXPECT_FALSE(LanguageManager::lookup("").has_value());
    EXPECT_FALSE(LanguageManager::lookup("missing").has_value());
    EXPECT_EQ(LanguageManager::byKey("inc", {}, false, 0), "x $${inner} y") << "depth 0 includes nothing";
    // Parse works on a text given directly. The two forms count separately, so the first {$a} and
    // the ${a} are filled and the second {$a} is left.
    EXPECT_EQ(LanguageManager::parse("{$a}/${a}/{$a}", Value::object({{"a", "z"}})), "z/z/{$a}");
}

// An array is rejected and the old table stays in use. An object replaces the table without
// merging, so "inner" is gone as soon as "fresh" is there.
TEST_F(Languages, TheTableIsReplacedWholeAndOnlyByAnObject) {
    platform::LogCapture capture;
    LanguageManager::initWithParsedJson(Value::array({"x"}));
    EXPECT_EQ(LanguageManager::byKey("inner"), "inner");
    LanguageManager::initWithParsedJson(Value::object({{"fresh", "new"}}));
    EXPECT_EQ(LanguageManager::byKey("fresh"), "new");
    EXPECT_EQ(LanguageManager::byKey("inner"), "KEY:inner");
    LanguageManager::resetForTests();
    EXPECT_EQ(LanguageManager::byKey("fresh"), "KEY:fresh");
}

// Asking for the language that is already set goes back to English, so the same choice works as a
// toggle: pl_PL asked while pl_PL is current stores en_EN. The profile is saved once in each case,
// even when the language does not change.
TEST_F(Languages, SwitchLang) {
    struct Case {
        const char* current;
        const char* asked;
        const char* stored;
    };
    const std::vector<Case> cases = {
        {"pl_PL", "pl_PL", "en_EN"},
        {"de_DE", "pl_PL", "pl_PL"},
        {"en_EN", "en_EN", "en_EN"},
    };
    for (const auto& c : cases) {
        auto profile = std::make_shared<FakeProfile>();
        profile->lang = c.current;
        LanguageManager::setProfile(profile);
        LanguageManager::switchLang(c.asked);
        EXPECT_EQ(profile->lang, c.stored) << c.current << " asked " << c.asked;
        EXPECT_EQ(profile->saves, 1);
        EXPECT_EQ(LanguageManager::currentLanguage(), c.stored);
    }
}

TEST_F(Languages, LoadingGoesThroughTheLoaderAndKeepsTheTableOnFailure) {
    EXPECT_EQ(quarryDeal::config::LangConsts::flagCode("sv_SV"), std::string("swe"));
    EXPECT_EQ(quarryDeal::config::LangConsts::fileCode("pt_PT"), std::string("pt_PT"));
    EXPECT_EQ(quarryDeal::config::LangConsts::LANGLIST[0], std::string("en_EN"));

    auto loader = std::make_shared<FakeLoader>();
    LanguageManager::setFileLoader(loader);
    loader->reply = Value::object({{"hello", "Hallo"}});
    bool result = false;
    // The second argument is appended to the path behind the version query, so it has to bring its
    // own leading "&".
    LanguageManager::loadLanguage("de_DE", "&ab=yzdzjzv", [&](bool ok) { result = ok; });
    EXPECT_TRUE(result);
    EXPECT_EQ(loader->paths.back(), "./assets/langs/de_DE.json?v=1.0.0&ab=yzdzjzv");
    // The path actually requested is also recorded in the global configuration.
    EXPECT_EQ(quarryDeal::config::GlobalConfig::LANG_URL, loader->paths.back());
    EXPECT_EQ(LanguageManager::byKey("hello"), "Hallo");

    // An id from outside that is not one of the nine never shapes the path.
    platform::LogCapture capture;
    loader->reply = Value();
    // Two things are checked at once: the unknown id falls back to the English path, and the null
    // reply reports failure without touching the German text loaded above.
    LanguageManager::loadLanguage("../../secret", "", [&](bool ok) { result = ok; });
    EXPECT_FALSE(result);
    EXPECT_EQ(loader->paths.back(), "./assets/langs/en_EN.json?v=1.0.0");
    EXPECT_EQ(LanguageManager::byKey("hello"), "Hallo") << "an unreadable file leaves the table";

    LanguageManager::setFileLoader(nullptr);
    // result is false at this point and the callback inverts its argument, so it turns true only
    // if the callback really runs and reports failure. Without a loader the caller still gets an
    // answer.
    LanguageManager::loadLanguage("fr_FR", "", [&](bool ok) { result = !ok; });
    EXPECT_TRUE(result);
}

TEST_F(Languages, TheShippedEnglishFileHoldsEveryKeyOfTheTable) {
    // The path starts from QD_SOURCE_DIR, so the test does not depend on the working directory.
    std::ifstream in(std::string(QD_SOURCE_DIR) + "/assets/assets/langs/en_EN.json");
    ASSERT_TRUE(in.good());
    std::stringstream text;
    text << in.rdbuf();
    bool ok = false;
    Value table = Value::parse(text.str(), &ok);
    // Parsing has to succeed before the table is installed; otherwise the key checks below would
    // fail for a misleading reason.
    ASSERT_TRUE(ok);
    LanguageManager::initWithParsedJson(table);
    using quarryDeal::config::Language;
    for (const char* key : {Language::BUTTON_OK, Language::GOLAS_TITLE, Language::CHANGE_LANG,
                            Language::HUD_LIFE_FULL, Language::UNLOCK_AREA_PAY, Language::BUTTON_CONNECT})
        EXPECT_TRUE(LanguageManager::lookup(key).has_value()) << key;
    EXPECT_EQ(LanguageManager::byKey(Language::BUTTON_BUY_WITH_PRIZE, Value::object({{"prize", 50}})), "BUY 50");
    EXPECT_EQ(LanguageManager::byKey(Language::GIFT_ACCEPT_AND_SEND), "ACCEPT\nAND SEND");
    // Other screens add their own keys beside the 96 of the shared table.
    EXPECT_GE(table.size(), 96u);
}
