// Facts about the device that the game reads. The clock and the time-zone
// offset live in platform::Time.
#pragma once

#include <cstdint>
#include <string>

namespace platform::app {

struct DeviceInfo {
    std::string maker = "Linux";
    std::string osName = "Linux";
    // Two-letter language code in lower case ("en", "de", "pl").
    std::string language = "en";
};

// The language code of a locale name such as "de_DE.UTF-8" or "pl"; "en"
// for "C", "POSIX", an empty or a malformed name.
std::string languageFromLocale(const char* locale);
// The device as this desktop describes it: LANG for the language.
DeviceInfo detectDevice();
// Minutes east of UTC of the local time zone at the given moment.
int localTimezoneOffsetMinutes(std::int64_t epochMs);

}  // namespace platform::app
