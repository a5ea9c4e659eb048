// A texture atlas: one picture and an XML description of named regions,
//   <TextureAtlas imagePath="atlas.png">
//     <SubTexture name="card" x="0" y="0" width="96" height="134"
//                 frameX="-2" frameY="0" frameWidth="100" frameHeight="134" rotated="false"/>
//   </TextureAtlas>
// The frame attributes are given for trimmed regions only. For a region with
// rotated="true", x, y, width and height describe the area in the picture
// (where the picture lies turned clockwise) and the texture shows it upright.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/Texture.h"

namespace platform::display {

class TextureAtlas {
public:
    struct Region {
        Rectangle rect;
        std::optional<Rectangle> frame;
        bool rotated = false;
    };

    explicit TextureAtlas(TexturePtr texture) : _texture(std::move(texture)) {}

    // Parses the description for an already loaded picture. Malformed XML is
    // logged and gives nullptr; malformed entries (no name, no size) are
    // logged and skipped.
    static std::shared_ptr<TextureAtlas> fromXml(TexturePtr texture, std::string_view xml);
    // Loads the description and its picture; an empty `imagePath` takes the
    // picture named by the description's "imagePath", beside the XML file.
    static std::shared_ptr<TextureAtlas> fromFiles(const std::string& xmlPath, const std::string& imagePath = "");
    // The "imagePath" of a description, "" when there is none or it is malformed.
    static std::string imagePathOf(std::string_view xml);

    void addRegion(const std::string& name, const Region& region);
    void removeRegion(const std::string& name);

    // nullptr for unknown names.
    TexturePtr getTexture(const std::string& name) const;
    // The textures whose names start with `prefix`, in name order (letter case
    // ignored, then exact order), as the frames of a clip want them.
    std::vector<TexturePtr> getTextures(std::string_view prefix = "") const;
    std::vector<std::string> getNames(std::string_view prefix = "") const;
    const Region* getRegion(const std::string& name) const;
    const TexturePtr& texture() const { return _texture; }

private:
    TexturePtr _texture;
    std::map<std::string, Region> _regions;
    mutable std::map<std::string, TexturePtr> _made;  // textures made so far, by name
};

using TextureAtlasPtr = std::shared_ptr<TextureAtlas>;

}  // namespace platform::display
