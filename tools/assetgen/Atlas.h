// Atlas recipes: sub-textures drawn from shape lists and the glyph blocks
// of bitmap fonts, packed into one picture with its XML description.
#pragma once

#include <string>
#include <vector>

#include "Font.h"
#include "Image.h"
#include "Packer.h"

namespace assetgen {

struct SubTexture {
    std::string name;
    Rect rect;  // in the atlas picture
    // Set when transparent borders were trimmed: where the stored pixels
    // lie in the untrimmed frame (frameX, frameY are zero or negative).
    bool trimmed = false;
    int frameX = 0, frameY = 0, frameWidth = 0, frameHeight = 0;
};

struct Atlas {
    std::string output;  // path without extension, relative to the application folder
    Image page;
    std::vector<SubTexture> subTextures;
    std::vector<BitmapFont> fonts;
};

// Builds the atlas of an expanded recipe; nothing is written.
Atlas buildAtlas(const Json& recipe, TextRenderer& text);

// The XML description: <TextureAtlas imagePath="..."> with its SubTextures.
std::string atlasXml(const Atlas& atlas);

// Writes the picture, the description and every font's ".fnt".
void writeAtlas(const Atlas& atlas, const Options& opt, std::vector<std::filesystem::path>& written);

}  // namespace assetgen
