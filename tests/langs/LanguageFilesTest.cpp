// The shipped language files, as the game finds them in the application
// folder: every language has a file the game can read; each translation has
// exactly the keys of the English table, in its order; every text keeps the
// placeholders, inclusions and line breaks of its English text; every
// character is one the normal bitmap fonts can draw; and no text reads like
// the refresh message, which the error popup recognises by its wording.
//
// A key added to the English table without its translations fails here,
// naming the language and the key.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "platform/core/Value.h"
#include "platform/display/BitmapFont.h"
#include "quarryDeal/config/FontNames.h"
#include "quarryDeal/config/LangConsts.h"
#include "quarryDeal/config/Language.h"
#include "quarryDeal/manager/LanguageManager.h"

using platform::Value;
using quarryDeal::config::FontNames;
using quarryDeal::config::LangConsts;
using quarryDeal::manager::LanguageManager;

namespace {

const std::string APP = QD_TEST_APP_DIR;
const std::string LANG_DIR = APP + "/assets/langs/";
const std::string FONT_DIR = APP + "/assets/fonts/";
const std::string ENGLISH = LangConsts::LANGUAGES[0].fileCode;

// The fonts that draw texts; the "_big" and blue fonts carry digits only.
const std::vector<std::string> TEXT_FONTS = {FontNames::MAIN_FONT, FontNames::BUTTONS_OUTLINE_FONT,
                                             FontNames::BUTTONS_POPUPS_OUTLINE, FontNames::BUTTONS_POPUPS_OUTLINE_PURPLE,
                                             FontNames::BUTTONS_POPUPS_OUTLINE_PURPLE_WHITE};

struct LanguageFile {
    std::string code;
    std::string problem;            // why the file cannot be used; empty when it can
    std::vector<std::string> keys;  // in file order, repeats kept
    Value table;                    // as the game reads it
};

// Reads a language file once per run.
const LanguageFile& languageFile(const std::string& code) {
    static std::map<std::string, LanguageFile> files;
    auto found = files.find(code);
    if (found != files.end()) return found->second;
    LanguageFile& file = files[code];
    file.code = code;

    std::ifstream in(LANG_DIR + code + ".json", std::ios::binary);
    if (!in) {
        file.problem = "there is no file " + code + ".json in the application's assets/langs";
        return file;
    }
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string text = bytes.str();

    bool ok = false;
    file.table = Value::parse(text, &ok);
    if (!ok || !file.table.isObject()) {
        file.problem = code + ".json is not a JSON object the game can read";
        return file;
    }
    // The game's reader keeps one text per key; the keys as written show
    // repeats and the order.
    nlohmann::json::parser_callback_t onEvent = [&file](int depth, nlohmann::json::parse_event_t event,
                                                        nlohmann::json& parsed) {
        if (event == nlohmann::json::parse_event_t::key && depth == 1) file.keys.push_back(parsed.get<std::string>());
        return true;
    };
    [[maybe_unused]] const nlohmann::json whole = nlohmann::json::parse(text, onEvent, false);
    return file;
}

std::vector<std::string> allCodes() {
    std::vector<std::string> codes;
    for (const auto& language : LangConsts::LANGUAGES) codes.push_back(language.fileCode);
    return codes;
}

std::vector<std::string> translationCodes() {
    std::vector<std::string> codes = allCodes();
    codes.erase(std::remove(codes.begin(), codes.end(), ENGLISH), codes.end());
    return codes;
}

// The length of the opening of a placeholder or inclusion at i; 0 for none.
std::size_t markOpening(const std::string& text, std::size_t i) {
    if (text.compare(i, 3, "$${") == 0) return 3;
    if (text.compare(i, 2, "${") == 0 || text.compare(i, 2, "{$") == 0) return 2;
    return 0;
}

// The marks of a text that the language manager acts on, sorted:
// placeholders "{$name}" and "${name}", inclusions "$${key}" (a mark left
// open runs to the end of the text), and the line breaks "<br>", "\n" as
// written in the file (a backslash and "n") and a real line feed.
std::vector<std::string> marksOf(const std::string& text) {
    std::vector<std::string> marks;
    std::size_t i = 0;
    while (i < text.size()) {
        if (std::size_t open = markOpening(text, i); open > 0) {
            std::size_t close = text.find('}', i + open);
            std::size_t end = close == std::string::npos ? text.size() : close + 1;
            marks.push_back(text.substr(i, end - i));
            i = end;
        } else if (text.compare(i, 4, "<br>") == 0) {
            marks.push_back("<br>");
            i += 4;
        } else if (text.compare(i, 2, "\\n") == 0) {
            marks.push_back("\\n");
            i += 2;
        } else {
            if (text[i] == '\n') marks.push_back("(line feed)");
            ++i;
        }
    }
    std::sort(marks.begin(), marks.end());
    return marks;
}

std::string listed(const std::vector<std::string>& items) {
    if (items.empty()) return "none";
    std::string out;
    for (const auto& item : items) out += (out.empty() ? "" : " ") + item;
    return out;
}

std::string codePointName(char32_t c) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(c));
    return hex;
}

// The character ids of a built ".fnt" file; empty when it cannot be read.
std::set<char32_t> glyphsOf(const std::string& fontName) {
    std::set<char32_t> glyphs;
    pugi::xml_document doc;
    if (!doc.load_file((FONT_DIR + fontName + ".fnt").c_str())) return glyphs;
    for (pugi::xml_node c : doc.child("font").child("chars").children("char")) {
        int id = c.attribute("id").as_int(-1);
        if (id >= 0) glyphs.insert(static_cast<char32_t>(id));
    }
    return glyphs;
}

class ShippedLanguageFiles : public ::testing::Test {
protected:
    void TearDown() override { LanguageManager::resetForTests(); }
};

TEST_F(ShippedLanguageFiles, EveryLanguageHasATableOfTexts) {
    for (const auto& code : allCodes()) {
        const LanguageFile& file = languageFile(code);
        if (!file.problem.empty()) {
            ADD_FAILURE() << file.problem;
            continue;
        }
        EXPECT_GT(file.table.size(), 0u) << code << ".json holds no texts";
        for (const auto& key : file.table.keys()) {
            const Value& text = file.table.get(key);
            EXPECT_TRUE(text.isString() && !text.asString().empty())
                << code << " \"" << key << "\": every text is a non-empty string";
        }
    }

    // A file under any other name is never loaded.
    std::set<std::string> known;
    for (const auto& code : allCodes()) known.insert(code + ".json");
    for (const auto& entry : std::filesystem::directory_iterator(LANG_DIR))
        EXPECT_TRUE(known.count(entry.path().filename().string()))
            << entry.path().filename().string() << " in assets/langs is not the file of any of the nine languages";
}

TEST_F(ShippedLanguageFiles, TranslationsHaveExactlyTheKeysOfEnglishInItsOrder) {
    const LanguageFile& english = languageFile(ENGLISH);
    ASSERT_TRUE(english.problem.empty()) << english.problem;
    std::map<std::string, int> englishCount;
    for (const auto& key : english.keys) ++englishCount[key];
    for (const auto& [key, n] : englishCount) EXPECT_EQ(n, 1) << ENGLISH << " has the key \"" << key << "\" " << n << " times";

    for (const auto& code : translationCodes()) {
        const LanguageFile& file = languageFile(code);
        if (!file.problem.empty()) {
            ADD_FAILURE() << file.problem;
            continue;
        }
        std::map<std::string, int> count;
        for (const auto& key : file.keys) ++count[key];
        bool sameKeys = true;
        for (const auto& key : english.keys)
            if (!count.count(key)) {
                sameKeys = false;
                ADD_FAILURE() << code << " has no translation of the English key \"" << key << "\"";
            }
        for (const auto& [key, n] : count) {
            if (!englishCount.count(key)) {
                sameKeys = false;
                ADD_FAILURE() << code << " has the key \"" << key << "\", which English does not have";
            }
            if (n > 1) {
                sameKeys = false;
                ADD_FAILURE() << code << " has the key \"" << key << "\" " << n << " times (the game keeps one)";
            }
        }
        if (!sameKeys) continue;
        auto mismatch = std::mismatch(file.keys.begin(), file.keys.end(), english.keys.begin());
        EXPECT_TRUE(mismatch.first == file.keys.end())
            << code << " has \"" << *mismatch.first << "\" where English has \"" << *mismatch.second
            << "\": keep the keys in the order of " << ENGLISH << ".json";
    }
}

TEST_F(ShippedLanguageFiles, TranslationsKeepThePlaceholdersInclusionsAndLineBreaksOfEnglish) {
    const LanguageFile& english = languageFile(ENGLISH);
    ASSERT_TRUE(english.problem.empty()) << english.problem;
    for (const auto& code : translationCodes()) {
        const LanguageFile& file = languageFile(code);
        if (!file.problem.empty()) continue;  // reported above
        for (const auto& key : english.table.keys()) {
            const Value& text = file.table.get(key);
            if (!text.isString()) continue;
            const auto expected = marksOf(english.table.get(key).asString());
            const auto marks = marksOf(text.asString());
            EXPECT_TRUE(marks == expected) << code << " \"" << key << "\" has the marks " << listed(marks)
                                       << ", English has " << listed(expected);
        }
    }
}

TEST_F(ShippedLanguageFiles, EveryCharacterIsInTheTextFonts) {
    std::map<std::string, std::set<char32_t>> fonts;
    for (const auto& name : TEXT_FONTS) {
        fonts[name] = glyphsOf(name);
        ASSERT_FALSE(fonts[name].empty()) << "the font " << name << ".fnt was not built or holds no characters";
    }
    for (const auto& code : allCodes()) {
        const LanguageFile& file = languageFile(code);
        if (!file.problem.empty()) continue;  // reported above
        for (const auto& key : file.table.keys()) {
            std::set<char32_t> reported;
            for (char32_t c : platform::display::decodeUtf8(file.table.get(key).asString())) {
                if (c == U'\n' || reported.count(c)) continue;
                std::vector<std::string> lacking;
                for (const auto& [name, glyphs] : fonts)
                    if (!glyphs.count(c)) lacking.push_back(name);
                if (lacking.empty()) continue;
                reported.insert(c);
                ADD_FAILURE() << code << " \"" << key << "\": the character " << codePointName(c)
                              << (c == 0xFFFD ? " (bytes that are not UTF-8)" : "") << " is missing from "
                              << listed(lacking);
            }
        }
    }
}

TEST_F(ShippedLanguageFiles, OnlyTheRefreshMessageReadsAsTheRefreshMessage) {
    // The error popup offers a refresh instead of a retry when its message
    // reads as the text of "game_refresh".
    const std::string refreshKey = quarryDeal::config::Language::GAME_REFRESH;
    for (const auto& code : allCodes()) {
        const LanguageFile& file = languageFile(code);
        if (!file.problem.empty()) continue;  // reported above
        LanguageManager::initWithParsedJson(file.table);
        const std::string refresh = LanguageManager::byKey(refreshKey);
        for (const auto& key : file.table.keys()) {
            if (key == refreshKey) continue;
            EXPECT_NE(LanguageManager::byKey(key), refresh)
                << code << " \"" << key << "\" reads as \"" << refreshKey << "\", so the error popup would offer a refresh";
        }
    }
}

}  // namespace
