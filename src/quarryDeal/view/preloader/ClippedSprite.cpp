/*
 * Turns its clip rectangle into screen pixels, narrows it to any clip already set and draws the
 * children within.
 */
#include "quarryDeal/view/preloader/ClippedSprite.h"

#include <cmath>

#include "platform/display/RenderSupport.h"

namespace quarryDeal::view {

void ClippedSprite::render(platform::display::RenderSupport& support) {
    if (_clip.width <= 0 || _clip.height <= 0) return;
    const platform::display::Rectangle onScreen = support.matrix().transformRect(_clip);
    // Edges are rounded, not the width: from 10.4 to 15.6 gives 10 to 16, six pixels.
    SDL_Rect area{static_cast<int>(std::lround(onScreen.x)), static_cast<int>(std::lround(onScreen.y)),
                  static_cast<int>(std::lround(onScreen.right())) - static_cast<int>(std::lround(onScreen.x)),
                  static_cast<int>(std::lround(onScreen.bottom())) - static_cast<int>(std::lround(onScreen.y))};
    const SDL_Rect* current = support.clipRect();
    const bool nested = current != nullptr;
    // Copied, because setClipRect() below may change what the pointer shows. The copy is put back
    // after drawing.
    const SDL_Rect outer = nested ? *current : SDL_Rect{};
    if (nested && SDL_IntersectRect(&area, &outer, &area) != SDL_TRUE) return;
    if (area.w <= 0 || area.h <= 0) return;
    support.setClipRect(&area);
    Sprite::render(support);
    support.setClipRect(nested ? &outer : nullptr);
}

}  // namespace quarryDeal::view
