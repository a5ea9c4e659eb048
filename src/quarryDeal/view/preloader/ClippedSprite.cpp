#include "quarryDeal/view/preloader/ClippedSprite.h"

#include <cmath>

#include "platform/display/RenderSupport.h"

namespace quarryDeal::view {

void ClippedSprite::render(platform::display::RenderSupport& support) {
    if (_clip.width <= 0 || _clip.height <= 0) return;
    support.flush();
    SDL_Renderer* sdl = support.sdlRenderer();
    const platform::display::Rectangle onScreen = support.matrix().transformRect(_clip);
    SDL_Rect area{static_cast<int>(std::lround(onScreen.x)), static_cast<int>(std::lround(onScreen.y)),
                  static_cast<int>(std::lround(onScreen.right())) - static_cast<int>(std::lround(onScreen.x)),
                  static_cast<int>(std::lround(onScreen.bottom())) - static_cast<int>(std::lround(onScreen.y))};
    SDL_Rect outer{};
    const bool nested = sdl && SDL_RenderIsClipEnabled(sdl);
    if (nested) {
        SDL_RenderGetClipRect(sdl, &outer);
        if (SDL_IntersectRect(&area, &outer, &area) != SDL_TRUE) return;
    }
    if (area.w <= 0 || area.h <= 0) return;
    if (sdl) SDL_RenderSetClipRect(sdl, &area);
    Sprite::render(support);
    support.flush();
    if (sdl) SDL_RenderSetClipRect(sdl, nested ? &outer : nullptr);
}

}  // namespace quarryDeal::view
