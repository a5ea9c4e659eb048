// The language button and its panel: the flags each slot offers and the
// language a tap on it gives, the panel's slide, the level look closing it
// at once, the file loaded for the language in force, and quick switches of
// which only the latest file is taken.
#include <functional>

#include "HudSupport.h"
#include "quarryDeal/config/GlobalConfig.h"

namespace hud_test {
namespace {

using quarryDeal::manager::LanguageManager;
using quarryDeal::view::hud::LanguageSwitch;

// Hands out language files when the test says so.
class HeldLoader : public quarryDeal::manager::ILanguageFileLoader {
public:
    struct Load {
        std::string path;
        std::function<void(const Value&)> done;
    };
    void loadLanguageFile(const std::string& path, std::function<void(const Value&)> done) override {
        loads.push_back({path, std::move(done)});
    }
    std::vector<Load> loads;
};

class Languages : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        loader = std::make_shared<HeldLoader>();
        LanguageManager::setFileLoader(loader);
    }
    // A tap on the flag that offers the language, with the panel open.
    void tapFlag(const std::string& languageId) {
        auto* languages = hud->languageSwitch();
        if (!languages->isOpen()) {
            tap(*languages->button());
            advance(0.3);
        }
        auto flag = languages->slotFor(languageId);
        ASSERT_NE(flag, nullptr) << "no flag offers " << languageId;
        tap(*flag);
    }
    static Value table(const std::string& full) { return Value::object({{"hud_life_full", full}}); }

    std::shared_ptr<HeldLoader> loader;
    std::shared_ptr<quarryDeal::view::hud::TopHudView> hud;
};

TEST_F(Languages, EachFlagSwitchesToTheLanguageItShows) {
    LanguageManager::switchLang("pl_PL");
    hud = bar();
    auto* languages = hud->languageSwitch();
    EXPECT_EQ(languages->buttonFlag(), "pl");
    EXPECT_EQ(languages->offered(), (std::vector<std::string>{"en_EN", "fr_FR", "de_DE", "it_IT", "no_NO", "pt_PT",
                                                              "es_ES", "sv_SV"}));

    tapFlag("fr_FR");
    EXPECT_EQ(LanguageManager::currentLanguage(), "fr_FR");
    EXPECT_EQ(languages->buttonFlag(), "fr");
    EXPECT_EQ(languages->offered(), (std::vector<std::string>{"en_EN", "pl_PL", "de_DE", "it_IT", "no_NO", "pt_PT",
                                                              "es_ES", "sv_SV"}));

    // The English flag gives English, not the language the player came from.
    tapFlag("en_EN");
    EXPECT_EQ(LanguageManager::currentLanguage(), "en_EN");
    EXPECT_EQ(languages->buttonFlag(), "eng");
    EXPECT_EQ(languages->slotFor("en_EN"), nullptr) << "the language in force is not offered";
    tapFlag("pl_PL");
    EXPECT_EQ(LanguageManager::currentLanguage(), "pl_PL");

    // Each slot is named by the language of the flag it shows.
    for (const auto& id : languages->offered()) EXPECT_EQ(languages->slotFor(id)->name(), id);
    ASSERT_EQ(loader->loads.size(), 3u);
    EXPECT_EQ(loader->loads[0].path, LanguageManager::languageFilePath("fr_FR"));
    EXPECT_EQ(loader->loads[2].path, LanguageManager::languageFilePath("pl_PL"));
    EXPECT_EQ(quarryDeal::config::GlobalConfig::LANG_URL, LanguageManager::languageFilePath("pl_PL"));
}

TEST_F(Languages, ThePanelSlidesInAndOutAndTheLevelLookClosesItAtOnce) {
    hud = bar();
    auto* languages = hud->languageSwitch();
    const auto& panel = languages->panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->visible());

    tap(*languages->button());
    EXPECT_TRUE(languages->isOpen());
    EXPECT_TRUE(panel->visible());
    EXPECT_DOUBLE_EQ(panel->x(), LanguageSwitch::OPEN_FROM_X);
    advance(0.1);
    EXPECT_LT(panel->x(), LanguageSwitch::OPEN_FROM_X);
    EXPECT_GT(panel->x(), LanguageSwitch::OPEN_X);
    advance(0.15);
    EXPECT_DOUBLE_EQ(panel->x(), LanguageSwitch::OPEN_X);

    tap(*languages->button());
    EXPECT_FALSE(languages->isOpen());
    advance(0.1);
    EXPECT_TRUE(panel->visible()) << "still sliding out";
    advance(0.15);
    EXPECT_DOUBLE_EQ(panel->x(), LanguageSwitch::CLOSE_TO_X);
    EXPECT_FALSE(panel->visible());

    // A switch closes it; the level look closes it without its slide.
    tapFlag("de_DE");
    EXPECT_FALSE(languages->isOpen());
    tap(*languages->button());
    advance(0.1);
    hud->customizeHud("minigameScene");
    EXPECT_FALSE(languages->isOpen());
    EXPECT_FALSE(panel->visible());
    EXPECT_DOUBLE_EQ(panel->x(), LanguageSwitch::CLOSED_X);
    advance(0.3);
    EXPECT_DOUBLE_EQ(panel->x(), LanguageSwitch::CLOSED_X) << "no slide goes on";
}

TEST_F(Languages, OnlyTheLatestOfQuickSwitchesIsTaken) {
    hud = bar();
    hud->updateLives(5, true, 0);
    tapFlag("fr_FR");
    tapFlag("de_DE");
    ASSERT_EQ(loader->loads.size(), 2u);
    EXPECT_EQ(LanguageManager::currentLanguage(), "de_DE");

    // The French file arrives after the German one: German stays.
    loader->loads[1].done(table("VOLL"));
    EXPECT_EQ(LanguageManager::byKey("hud_life_full"), "VOLL");
    EXPECT_EQ(hud->countdownText()->text(), "VOLL") << "the bar's texts are written again";
    loader->loads[0].done(table("PLEIN"));
    EXPECT_EQ(LanguageManager::byKey("hud_life_full"), "VOLL");
    EXPECT_EQ(hud->countdownText()->text(), "VOLL");

    // A file that is not a table leaves the texts; the choice stays saved.
    tapFlag("it_IT");
    loader->loads[2].done(Value("not a table"));
    EXPECT_EQ(LanguageManager::byKey("hud_life_full"), "VOLL");
    EXPECT_EQ(LanguageManager::currentLanguage(), "it_IT");
}

}  // namespace
}  // namespace hud_test
