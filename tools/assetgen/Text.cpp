/*
 * Turns text into coverage masks through SDL_ttf and reports the font measurements that go with
 * them. Requests pass through one cache of open fonts, filled on first use and closed by the
 * destructor. Rendering takes two fonts from it: a plain one to measure and, for an outline, a
 * second one to draw. The drawn surface is then reduced to its alpha channel and given an origin
 * computed from the plain measurements.
 */
#include "Text.h"

#include <algorithm>

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

namespace assetgen {

std::u32string decodeUtf8(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // n is the number of continuation bytes announced by the lead byte, or -1 when it cannot
        // start a character. For C3 A9, C3 >> 5 is 6, so n is 1; the lead keeps its low five bits
        // (3), and 3 << 6 | 0x29 gives U+00E9.
        int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        bool ok = n >= 0 && i + n < s.size();
        char32_t cp = ok ? (n == 0 ? c : (c & (0x3F >> n))) : 0;
        for (int k = 1; ok && k <= n; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            ok = (cc >> 6) == 2;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            // Moves on by one byte, not by the announced length, so a valid character right after
            // a broken sequence is still found.
            ++i;
            continue;
        }
        i += n + 1;
        out.push_back(cp);
    }
    return out;
}

TextRenderer::TextRenderer(std::filesystem::path fontDir) : fontDir_(std::move(fontDir)) {
    if (!TTF_WasInit() && TTF_Init() != 0) throw RecipeError(std::string("cannot start SDL_ttf: ") + TTF_GetError());
}

// The map owns the font handles. Copying is disabled in the class, so each handle is closed once.
TextRenderer::~TextRenderer() {
    for (auto& [key, f] : fonts_) TTF_CloseFont(f);
}

std::filesystem::path TextRenderer::resolve(const std::string& file) {
    std::filesystem::path p(file);
    if (p.is_absolute() || std::filesystem::exists(p)) return p;
    return fontDir_ / p;
}

TTF_Font* TextRenderer::font(const std::string& file, int size, int outline) {
    // The outline is a setting of the open font itself, so it belongs to the key: changing it on a
    // shared handle would alter the measurements taken from the plain font.
    auto key = std::make_tuple(file, size, outline);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    std::filesystem::path path = resolve(file);
    TTF_Font* f = TTF_OpenFont(path.c_str(), size);
    if (!f) throw RecipeError("cannot open font " + path.string() + ": " + TTF_GetError());
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    TTF_SetFontKerning(f, 1);
    if (outline > 0) TTF_SetFontOutline(f, outline);
    // Reached only once the font has opened, so a failed name never becomes a build dependency.
    used_.insert(std::filesystem::absolute(path));
    fonts_[key] = f;
    return f;
}

FontMetrics TextRenderer::metrics(const std::string& file, int size) {
    TTF_Font* f = font(file, size, 0);
    FontMetrics m;
    m.ascent = TTF_FontAscent(f);
    m.descent = TTF_FontDescent(f);
    m.height = TTF_FontHeight(f);
    m.lineSkip = TTF_FontLineSkip(f);
    int minx, maxx, miny, maxy, adv;
    // The top of a capital H above the baseline serves as the cap height; it stays 0 if the font
    // cannot measure that letter.
    if (TTF_GlyphMetrics32(f, 'H', &minx, &maxx, &miny, &maxy, &adv) == 0) m.capHeight = maxy;
    return m;
}

bool TextRenderer::hasGlyph(const std::string& file, int size, char32_t cp) {
    return TTF_GlyphIsProvided32(font(file, size, 0), cp) != 0;
}

int TextRenderer::advance(const std::string& file, int size, char32_t cp) {
    // Only adv needs a start value: it is what the caller gets, 0, when the glyph has no metrics.
    int minx, maxx, miny, maxy, adv = 0;
    TTF_GlyphMetrics32(font(file, size, 0), cp, &minx, &maxx, &miny, &maxy, &adv);
    return adv;
}

int TextRenderer::kerning(const std::string& file, int size, char32_t first, char32_t second) {
    return TTF_GetFontKerningSizeGlyphs32(font(file, size, 0), first, second);
}

namespace {
Mask surfaceAlpha(SDL_Surface* s) {
    // In this format alpha is the top byte of each pixel, so a shift by 24 isolates it whatever
    // format the surface had.
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    Mask m(conv->w, conv->h);
    SDL_LockSurface(conv);
    for (int y = 0; y < conv->h; ++y) {
        // The pitch counts bytes and may include padding, so the row offset is added before the
        // cast to 32-bit pixels.
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(conv->pixels) + y * conv->pitch);
        for (int x = 0; x < conv->w; ++x) m.ref(x, y) = static_cast<float>(row[x] >> 24) / 255.f;
    }
    SDL_UnlockSurface(conv);
    SDL_FreeSurface(conv);
    return m;
}

// Takes the coverage of a rendering and places its origin: the pen start
// of a glyph whose left bearing is `minx`, and the baseline of a line whose
// highest point is `top` above it.
TextMask fromSurface(SDL_Surface* s, TTF_Font* plain, int minx, int top, int outline, const std::string& what) {
    // Takes over the surface, which is freed below; a null one means that rendering failed.
    if (!s) throw RecipeError("cannot render " + what + ": " + TTF_GetError());
    TextMask out;
    out.mask = surfaceAlpha(s);
    SDL_FreeSurface(s);
    int ascent = TTF_FontAscent(plain);
    out.originX = std::max(0, -minx) + outline;
    // With ascent 20, top 23 and outline 3 the baseline is row 20 + 3 + 3 = 26; a top of 15 adds
    // nothing and gives 23.
    out.baselineY = ascent + std::max(0, top - ascent) + outline;
    return out;
}
}  // namespace

// SDL_ttf draws a glyph or line with the line's top at row 0 and the pen
// start at column max(0, -left bearing); the baseline lies at the ascent,
// lower by as much as a glyph reaches above the ascent. An outlined
// rendering is the plain one grown by the outline on every side.
TextMask TextRenderer::glyph(const std::string& file, int size, int outline, char32_t cp) {
    TTF_Font* plain = font(file, size, 0);
    int minx, maxx, miny, maxy, adv;
    if (TTF_GlyphMetrics32(plain, cp, &minx, &maxx, &miny, &maxy, &adv) != 0)
        throw RecipeError("font " + file + " has no metrics for U+" + std::to_string(static_cast<unsigned>(cp)));
    TTF_Font* f = font(file, size, outline);
    return fromSurface(TTF_RenderGlyph32_Blended(f, cp, SDL_Color{255, 255, 255, 255}), plain, minx, maxy, outline, "a glyph");
}

TextMask TextRenderer::line(const std::string& file, int size, int outline, const std::string& text) {
    TTF_Font* plain = font(file, size, 0);
    std::u32string cps = decodeUtf8(text);
    int minx = 0, top = 0;
    // Only the first character can push the pen start to the right, but any character may rise
    // above the ascent, so the highest top of all is kept.
    if (!cps.empty()) {
        int mx, xx, my, yy, adv;
        if (TTF_GlyphMetrics32(plain, cps.front(), &mx, &xx, &my, &yy, &adv) == 0) minx = mx;
        for (char32_t cp : cps)
            if (TTF_GlyphMetrics32(plain, cp, &mx, &xx, &my, &yy, &adv) == 0) top = std::max(top, yy);
    }
    // An empty line has nothing to render, so it gets a blank 1x1 mask with its origin at 0, 0.
    // The plain font was already opened above, so a bad font name is still reported.
    if (text.empty()) {
        TextMask empty;
        empty.mask = Mask(1, 1);
        return empty;
    }
    TTF_Font* f = font(file, size, outline);
    return fromSurface(TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255}), plain, minx, top, outline, "text");
}

}  // namespace assetgen
