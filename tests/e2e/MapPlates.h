// Where a level's plate stands on the map of the 1365-unit stage, for taps
// of the input scripts: the book's page starts at x 282.5 and a plate is 64
// units square.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/Value.h"

namespace e2e {

// "x y" of the plate's centre, or "" when the area's page has no such level.
inline std::string plateCentre(const std::string& area, const std::string& level) {
    std::ifstream pageFile(std::filesystem::path(QD_TEST_APP_DIR) / ("assets/map/countries/" + area + "Map.json"));
    std::stringstream pageText;
    pageText << pageFile.rdbuf();
    const platform::Value page = platform::Value::parse(pageText.str());
    for (std::size_t i = 0; i < page.get("children").size(); ++i) {
        const platform::Value& plate = page.get("children").at(i).get("attributes");
        if (plate.get("name").asString() == level)
            return std::to_string(static_cast<int>(282.5 + plate.get("x").asNumber() * 1.28 + 32)) + " " +
                   std::to_string(static_cast<int>(plate.get("y").asNumber() * 1.28 + 32));
    }
    return "";
}

}  // namespace e2e
