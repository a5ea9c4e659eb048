// Constants that the asset generator and the game must agree on. The
// generator includes this header and offers every constant to its recipes
// by name, so a recipe can write "${CARD_TEXTURE_WIDTH}" where it needs one.
#pragma once

namespace quarryDeal::config {

// Size in pixels of the "background" card texture: the card image that every
// card view is drawn on. The cover rule measures card overlap with it too.
constexpr int CARD_TEXTURE_WIDTH = 96;
constexpr int CARD_TEXTURE_HEIGHT = 134;

}  // namespace quarryDeal::config
