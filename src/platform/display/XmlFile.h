// Reading the layer's XML descriptions (atlases, fonts).
#pragma once

#include <pugixml.hpp>

#include <string>
#include <string_view>

namespace platform::display::detail {

// The whole file; false (and a log line naming `what`) when it cannot be read.
bool readTextFile(const std::string& path, std::string& out, const char* what);
// Parses `xml` into `doc` and gives its element `rootName`; an empty node
// (and a log line naming `what`) when the text is malformed or has no such root.
pugi::xml_node parseXmlRoot(pugi::xml_document& doc, std::string_view xml, const char* rootName, const char* what);

}  // namespace platform::display::detail
