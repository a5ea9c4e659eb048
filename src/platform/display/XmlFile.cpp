/*
 * Reads a text file whole and parses XML down to an expected root element, logging failures under
 * the caller's label.
 */
#include "platform/display/XmlFile.h"

#include <fstream>
#include <sstream>

#include "platform/core/Log.h"

namespace platform::display::detail {

bool readTextFile(const std::string& path, std::string& out, const char* what) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::error("display", std::string(what) + ": cannot read " + path);
        return false;
    }
    std::ostringstream ss;
    // An empty file still counts as read and gives an empty string.
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

pugi::xml_node parseXmlRoot(pugi::xml_document& doc, std::string_view xml, const char* rootName, const char* what) {
    pugi::xml_parse_result ok = doc.load_buffer(xml.data(), xml.size());
    // The node is a handle into `doc`, so the caller must keep `doc` alive while using it. After a
    // failed parse `doc` may hold a partial tree, which is why it is not searched then.
    pugi::xml_node root = ok ? doc.child(rootName) : pugi::xml_node();
    if (!root)
        Log::error("display", std::string(what) + ": malformed description: " +
                                  (ok ? std::string("no <") + rootName + ">" : std::string(ok.description())));
    return root;
}

}  // namespace platform::display::detail
