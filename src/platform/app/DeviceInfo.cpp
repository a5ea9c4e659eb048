/*
 * Reads facts about the device from the environment, SDL and the C library, with "en" and an
 * offset of 0 as fallbacks.
 */
#include "platform/app/DeviceInfo.h"

#include <SDL.h>

#include <cstdlib>
#include <ctime>

namespace platform::app {

std::string languageFromLocale(const char* locale) {
    std::string code;
    if (locale) {
        for (const char* p = locale; *p && code.size() < 3; ++p) {
            char c = *p;
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c < 'a' || c > 'z') break;
            code += c;
        }
        // As many characters were read as the code has, so this is the one that follows it:
        // "de_DE" gives "de" before '_', while "POSIX" has an 'I' after "pos" and is cleared.
        const char after = locale[code.size()];
        if (after != '\0' && after != '_' && after != '.' && after != '@' && after != '-') code.clear();
    }
    if (code.size() < 2 || code.size() > 3) return "en";
    return code;
}

DeviceInfo detectDevice() {
    DeviceInfo d;
    d.language = languageFromLocale(std::getenv("LANG"));
    d.osName = SDL_GetPlatform();
    return d;
}

int localTimezoneOffsetMinutes(std::int64_t epochMs) {
    std::time_t t = static_cast<std::time_t>(epochMs / 1000);
    std::tm local{};
    if (!localtime_r(&t, &local)) return 0;
    return static_cast<int>(local.tm_gmtoff / 60);
}

}  // namespace platform::app
