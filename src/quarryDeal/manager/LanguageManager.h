// The text table of the current language and the texts by key.
//
// Within a text, "{$name}" and "${name}" are placeholders filled from the
// parameters of byKey; a backslash followed by "n" and the mark "<br>" each
// stand for a line break; "$${key}" includes the text of another key.
//
// The table is empty until the first language file is loaded, so every
// lookup before that gives the missing-key text "KEY:" + key.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Value.h"

namespace quarryDeal::manager {

// Loads a language file and hands over its parsed content, or null when the
// file could not be loaded or read. The asset facade implements it.
class ILanguageFileLoader {
public:
    virtual ~ILanguageFileLoader() = default;
    virtual void loadLanguageFile(const std::string& path, std::function<void(const platform::Value&)> done) = 0;
};

// Where the player's chosen language is kept: the player's profile.
class ILanguageProfile {
public:
    virtual ~ILanguageProfile() = default;
    virtual std::string language() const = 0;
    virtual void setLanguage(const std::string& id) = 0;
    virtual void saveProfile() = 0;
};

class LanguageManager {
public:
    LanguageManager() = delete;

    static constexpr const char* MISSING_KEY_PREFIX = "KEY:";

    // The text of `key` with placeholders filled, line breaks made and
    // inclusions resolved `depth` levels deep. A missing key gives "KEY:" +
    // key, or the empty text when `silent` is set.
    static std::string byKey(const std::string& key, const platform::Value& parameters = {}, bool silent = false,
                             int depth = 3);
    // The same, but nothing for a missing key.
    static std::optional<std::string> lookup(const std::string& key, const platform::Value& parameters = {},
                                             int depth = 3);
    // Fills the placeholders of a text: for each parameter, its first
    // "{$name}" and then its first "${name}"; later occurrences stay.
    static std::string parse(const std::string& text, const platform::Value& parameters);

    // Makes the parsed language file the text table. Anything but an object
    // leaves the table as it was.
    static void initWithParsedJson(const platform::Value& table);

    // Makes `id` the player's language, except that asking for the language
    // that already is the player's chooses the first of LANGLIST ("en_EN");
    // then saves the profile. The caller loads the new file.
    static void switchLang(const std::string& id);
    // The player's language (from the profile when one is set).
    static std::string currentLanguage();

    // The path of a language's file: LANG_BASE_URL + its file code + ".json?v="
    // + VERSION + extraQuery. An id that is not one of the nine languages
    // takes the first language's file.
    static std::string languageFilePath(const std::string& id, const std::string& extraQuery = "");
    // Loads the language's file through the loader, records the path in
    // GlobalConfig::LANG_URL and, when it arrives as an object, makes it the
    // table. `done` hears whether the table was replaced. When another load
    // is asked for before the file arrives, only the latest is taken.
    static void loadLanguage(const std::string& id, const std::string& extraQuery = "",
                             std::function<void(bool)> done = {});

    static void setFileLoader(std::shared_ptr<ILanguageFileLoader> loader);
    static void setProfile(std::shared_ptr<ILanguageProfile> profile);

    // Empty table, no loader, no profile, language "en_EN".
    static void resetForTests();

private:
    static platform::Value _table;
    static std::string _language;
    static std::shared_ptr<ILanguageFileLoader> _loader;
    static std::shared_ptr<ILanguageProfile> _profile;
    static int _loads;
};

}  // namespace quarryDeal::manager
