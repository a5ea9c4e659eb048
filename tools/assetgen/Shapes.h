// Drawing of a sub-texture's shape list onto its canvas. Vector shapes are
// signed distance functions, so every edge is anti-aliased analytically;
// text comes from SDL_ttf; images are earlier sub-textures of the recipe.
#pragma once

#include <map>
#include <string>

#include "Image.h"
#include "Text.h"

namespace assetgen {

struct DrawContext {
    TextRenderer* text = nullptr;
    // Sub-textures drawn before, by name, for "image" shapes.
    const std::map<std::string, Image>* images = nullptr;
};

// Draws each shape of the list in order; RecipeError names the failing one.
void drawShapes(Image& canvas, const Json& shapes, const DrawContext& ctx);

}  // namespace assetgen
