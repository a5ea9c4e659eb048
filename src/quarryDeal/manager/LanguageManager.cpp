/*
 * Turns keys into finished texts from one static table and swaps that table when a language file
 * arrives. A lookup takes the raw entry, fills the parameters, makes the line breaks and then
 * pulls in included texts by calling itself with a smaller depth. Loading is separate from
 * choosing: switchLang only stores the id, while loadLanguage builds the path, asks the loader and
 * replaces the table in the callback. The profile, when set, holds the language; otherwise a
 * static member does.
 */
#include "quarryDeal/manager/LanguageManager.h"

#include "platform/core/Log.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/config/LangConsts.h"

namespace quarryDeal::manager {

using platform::Value;

Value LanguageManager::_table = Value::object();
std::string LanguageManager::_language = config::LangConsts::LANGLIST[0];
std::shared_ptr<ILanguageFileLoader> LanguageManager::_loader;
std::shared_ptr<ILanguageProfile> LanguageManager::_profile;
int LanguageManager::_loads = 0;

namespace {

// Replaces the first occurrence of `mark` in `text`; true when there was one.
bool replaceFirst(std::string& text, const std::string& mark, const std::string& with) {
    auto pos = text.find(mark);
    if (pos == std::string::npos) return false;
    text.replace(pos, mark.size(), with);
    return true;
}

void replaceAll(std::string& text, const std::string& mark, const std::string& with) {
    // The search goes on behind the inserted text, so a replacement that contains the mark itself
    // cannot loop forever.
    for (auto pos = text.find(mark); pos != std::string::npos; pos = text.find(mark, pos + with.size()))
        text.replace(pos, mark.size(), with);
}

std::string parameterText(const Value& v) {
    if (v.isNull()) return "null";
    return v.asString();
}

}  // namespace

// Works on a copy, one parameter after another. With n = 3, "{$n} of ${n}" becomes "3 of 3".
// Parameters that are not an object leave the text as it is.
std::string LanguageManager::parse(const std::string& text, const Value& parameters) {
    std::string out = text;
    if (auto fields = parameters.objectPtr()) {
        for (const auto& [name, value] : *fields) {
            const std::string with = parameterText(value);
            replaceFirst(out, "{$" + name + "}", with);
            replaceFirst(out, "${" + name + "}", with);
        }
    }
    return out;
}

std::optional<std::string> LanguageManager::lookup(const std::string& key, const Value& parameters, int depth) {
    if (key.empty()) return std::nullopt;
    const Value& entry = _table.get(key);
    // Numbers count as texts too; a null, a boolean, a list or an object under the key is treated
    // like a missing key.
    if (!entry.isString() && !entry.isNumber()) return std::nullopt;
    std::string text = entry.asString();

    if (parameters.isObject()) text = parse(text, parameters);
    // Runs after the parameters are filled, so break marks inside a parameter's value become line
    // breaks as well.
    replaceAll(text, "\\n", "\n");
    replaceAll(text, "<br>", "\n");

    // Replaces one inclusion per call and leaves deeper ones to the recursive call, which gets no
    // parameters. In "Hi $${name}!" open is 3 and close is 10, so the key is the 4 characters from
    // 6 and 8 characters are replaced. The falling depth ends a text that includes itself.
    if (depth > 0) {
        auto open = text.find("$${");
        if (open != std::string::npos) {
            auto close = text.find('}', open + 3);
            if (close != std::string::npos) {
                const std::string included = text.substr(open + 3, close - open - 3);
                // A missing included key adds nothing.
                text.replace(open, close - open + 1, lookup(included, {}, depth - 1).value_or(""));
            }
        }
    }
    return text;
}

std::string LanguageManager::byKey(const std::string& key, const Value& parameters, bool silent, int depth) {
    // An entry that exists but is empty is returned as the empty text, without the missing-key
    // prefix.
    if (auto text = lookup(key, parameters, depth)) return *text;
    return silent ? std::string() : MISSING_KEY_PREFIX + key;
}

void LanguageManager::initWithParsedJson(const Value& table) {
    if (!table.isObject()) {
        platform::Log::warn("language", "language table is not an object; the current texts stay");
        return;
    }
    _table = table;
}

std::string LanguageManager::currentLanguage() { return _profile ? _profile->language() : _language; }

void LanguageManager::switchLang(const std::string& id) {
    const std::string chosen = id == currentLanguage() ? std::string(config::LangConsts::LANGLIST[0]) : id;
    if (_profile) {
        _profile->setLanguage(chosen);
        _profile->saveProfile();
    } else {
        _language = chosen;
    }
}

std::string LanguageManager::languageFilePath(const std::string& id, const std::string& extraQuery) {
    const config::LangEntry* entry = config::LangConsts::find(id);
    if (!entry) {
        platform::Log::warn("language", "unknown language \"" + id + "\"; loading the first language's file");
        entry = &config::LangConsts::LANGUAGES[0];
    }
    // extraQuery lands directly behind the version, so further query parameters must bring their
    // own leading "&".
    return config::GlobalConfig::LANG_BASE_URL + entry->fileCode + ".json?v=" + config::GlobalConfig::VERSION +
           extraQuery;
}

void LanguageManager::loadLanguage(const std::string& id, const std::string& extraQuery,
                                   std::function<void(bool)> done) {
    const std::string path = languageFilePath(id, extraQuery);
    // Recorded before the loader is checked, so it names the file last asked for, even when that
    // file never becomes the table.
    config::GlobalConfig::LANG_URL = path;
    if (!_loader) {
        platform::Log::warn("language", "no language file loader; the current texts stay");
        if (done) done(false);
        return;
    }
    // Each load gets its own number and the callback compares it with the newest. If loads 1 and 2
    // are under way, the reply to 1 finds _loads at 2 and reports false, whichever file arrives
    // first.
    const int request = ++_loads;
    _loader->loadLanguageFile(path, [path, request, done = std::move(done)](const Value& parsed) {
        // A later load was asked for meanwhile: only its file is taken.
        if (request != _loads) {
            platform::Log::info("language", "language file " + path + " superseded by a later choice");
            if (done) done(false);
            return;
        }
        const bool ok = parsed.isObject();
        // The table is replaced before `done` runs, so `done` can already read the new texts.
        if (ok) initWithParsedJson(parsed);
        else platform::Log::warn("language", "language file " + path + " could not be read; the current texts stay");
        if (done) done(ok);
    });
}

void LanguageManager::setFileLoader(std::shared_ptr<ILanguageFileLoader> loader) { _loader = std::move(loader); }

void LanguageManager::setProfile(std::shared_ptr<ILanguageProfile> profile) { _profile = std::move(profile); }

void LanguageManager::resetForTests() {
    _table = Value::object();
    _language = config::LangConsts::LANGLIST[0];
    _loader.reset();
    _profile.reset();
    _loads = 0;
}

}  // namespace quarryDeal::manager
