/*
 * Cuts named regions out of one atlas picture and hands them out as textures. fromFiles reads the
 * XML, settles which picture to load and passes both to fromXml, which fills _regions through
 * addRegion. A texture is made at the first getTexture for its name and kept in _made, so
 * addRegion and removeRegion also drop the _made entry to keep the two maps in step.
 */
#include "platform/display/TextureAtlas.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/display/XmlFile.h"

namespace platform::display {

namespace {
const char* LOG_CHANNEL = "display";

// Exact order breaks ties between names that differ in letter case alone, so the result is fixed:
// "Card" comes before "card" because 'C' (67) is less than 'c' (99).
bool lessIgnoringCase(const std::string& a, const std::string& b) {
    // std::tolower is undefined for negative values other than EOF, which a signed char holds for
    // bytes above 127, hence the unsigned char parameter.
    auto lower = [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); };
    bool less = std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                             [&](char x, char y) { return lower(x) < lower(y); });
    bool greater = std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(),
                                                [&](char x, char y) { return lower(x) < lower(y); });
    if (less || greater) return less;
    return a < b;
}
}  // namespace

std::string TextureAtlas::imagePathOf(std::string_view xml) {
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size())) return "";
    // A missing element or attribute needs no check: pugixml passes empty handles along and
    // as_string turns the last one into "".
    return doc.child("TextureAtlas").attribute("imagePath").as_string();
}

std::shared_ptr<TextureAtlas> TextureAtlas::fromXml(TexturePtr texture, std::string_view xml) {
    if (!texture) {
        Log::error(LOG_CHANNEL, "atlas: no picture");
        return nullptr;
    }
    pugi::xml_document doc;
    pugi::xml_node root = detail::parseXmlRoot(doc, xml, "TextureAtlas", "atlas");
    if (!root) return nullptr;
    auto atlas = std::make_shared<TextureAtlas>(std::move(texture));
    for (pugi::xml_node n : root.children("SubTexture")) {
        std::string name = n.attribute("name").as_string();
        double w = n.attribute("width").as_double(), h = n.attribute("height").as_double();
        // A missing or non-numeric attribute reads as 0, so this test catches it too.
        if (name.empty() || w <= 0 || h <= 0) {
            Log::warn(LOG_CHANNEL, "atlas: skipping a SubTexture without name or size (\"" + name + "\")");
            continue;
        }
        Region r;
        r.rect = {n.attribute("x").as_double(), n.attribute("y").as_double(), w, h};
        double fw = n.attribute("frameWidth").as_double(), fh = n.attribute("frameHeight").as_double();
        if (fw > 0 && fh > 0)
            r.frame = Rectangle(n.attribute("frameX").as_double(), n.attribute("frameY").as_double(), fw, fh);
        r.rotated = n.attribute("rotated").as_bool();
        // A repeated name overwrites the earlier region, so the last entry wins.
        atlas->addRegion(name, r);
    }
    return atlas;
}

std::shared_ptr<TextureAtlas> TextureAtlas::fromFiles(const std::string& xmlPath, const std::string& imagePath) {
    std::string xml;
    if (!detail::readTextFile(xmlPath, xml, "atlas")) return nullptr;
    std::string picture = imagePath;
    if (picture.empty()) {
        std::string named = imagePathOf(xml);
        if (named.empty()) {
            Log::error(LOG_CHANNEL, "atlas: " + xmlPath + " names no picture");
            return nullptr;
        }
        // The picture's path is relative to the description's folder.
        picture = (std::filesystem::path(xmlPath).parent_path() / named).string();
    }
    TexturePtr texture = Texture::fromFile(picture);
    if (!texture) return nullptr;
    return fromXml(std::move(texture), xml);
}

void TextureAtlas::addRegion(const std::string& name, const Region& region) {
    _regions[name] = region;
    _made.erase(name);
}

void TextureAtlas::removeRegion(const std::string& name) {
    // Both maps must lose the name: getTexture looks in _made first and would go on serving a
    // removed region.
    _regions.erase(name);
    _made.erase(name);
}

const TextureAtlas::Region* TextureAtlas::getRegion(const std::string& name) const {
    auto it = _regions.find(name);
    return it == _regions.end() ? nullptr : &it->second;
}

TexturePtr TextureAtlas::getTexture(const std::string& name) const {
    if (auto it = _made.find(name); it != _made.end()) return it->second;
    const Region* r = getRegion(name);
    if (!r) return nullptr;
    TexturePtr t = Texture::fromTexture(_texture, r->rect, r->frame, r->rotated);
    // Later calls share this same texture until addRegion or removeRegion is called for the name;
    // _made is mutable so that this const method can fill it.
    _made[name] = t;
    return t;
}

std::vector<std::string> TextureAtlas::getNames(std::string_view prefix) const {
    std::vector<std::string> names;
    for (const auto& [name, region] : _regions)
        if (std::string_view(name).substr(0, prefix.size()) == prefix) names.push_back(name);
    // Digits compare as characters, so "walk_10" sorts before "walk_2"; frame numbers need leading
    // zeros ("walk_02") to play in order.
    std::sort(names.begin(), names.end(), lessIgnoringCase);
    return names;
}

std::vector<TexturePtr> TextureAtlas::getTextures(std::string_view prefix) const {
    std::vector<TexturePtr> out;
    for (const auto& name : getNames(prefix)) out.push_back(getTexture(name));
    return out;
}

}  // namespace platform::display
