// The nine languages: their ids, flag codes and language file codes. The
// first id is the fallback.
#pragma once

#include <array>
#include <string_view>

namespace quarryDeal::config {

struct LangEntry {
    const char* id;
    // Flag textures are "anew_lang_" + code + "_Idle" / "_hover".
    const char* flagCode;
    // The file is LANG_BASE_URL + file code + ".json".
    const char* fileCode;
};

struct LangConsts {
    static constexpr std::array<LangEntry, 9> LANGUAGES = {{
        {"en_EN", "eng", "en_EN"},
        {"pl_PL", "pl", "pl_PL"},
        {"fr_FR", "fr", "fr_FR"},
        {"de_DE", "ger", "de_DE"},
        {"it_IT", "ita", "it_IT"},
        {"no_NO", "nor", "no_NO"},
        {"pt_PT", "port", "pt_PT"},
        {"es_ES", "sp", "es_ES"},
        {"sv_SV", "swe", "sv_SV"},
    }};

    static constexpr std::array<const char*, 9> LANGLIST = {
        LANGUAGES[0].id, LANGUAGES[1].id, LANGUAGES[2].id, LANGUAGES[3].id, LANGUAGES[4].id,
        LANGUAGES[5].id, LANGUAGES[6].id, LANGUAGES[7].id, LANGUAGES[8].id};

    // The entry of a language id, or nullptr for an id that is not one of the nine.
    static constexpr const LangEntry* find(std::string_view id) {
        for (const auto& e : LANGUAGES)
            if (id == e.id) return &e;
        return nullptr;
    }
    // LANGBUTTONIMAGECODES and LANGFILECODES as look-ups; "" for an unknown id.
    static constexpr const char* flagCode(std::string_view id) {
        const LangEntry* e = find(id);
        return e ? e->flagCode : "";
    }
    static constexpr const char* fileCode(std::string_view id) {
        const LangEntry* e = find(id);
        return e ? e->fileCode : "";
    }
};

}  // namespace quarryDeal::config
