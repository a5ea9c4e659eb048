// Text through SDL_ttf: fonts opened once per file, size and outline, and
// coverage masks of single glyphs and of lines of text with their origin.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>

#include "Image.h"

typedef struct _TTF_Font TTF_Font;

namespace assetgen {

// A coverage mask and where the pen origin (left end of the baseline)
// lies in it.
struct TextMask {
    Mask mask;
    int originX = 0;
    int baselineY = 0;
};

struct FontMetrics {
    int ascent = 0, descent = 0, height = 0, lineSkip = 0, capHeight = 0;
};

class TextRenderer {
public:
    explicit TextRenderer(std::filesystem::path fontDir);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // `file` is a name in the font folder or a path. RecipeError when the
    // font cannot be opened.
    FontMetrics metrics(const std::string& file, int size);
    bool hasGlyph(const std::string& file, int size, char32_t cp);
    int advance(const std::string& file, int size, char32_t cp);
    int kerning(const std::string& file, int size, char32_t first, char32_t second);
    // One glyph; with outline > 0 the mask of the glyph grown by that many
    // pixels (the outline ring and the inside).
    TextMask glyph(const std::string& file, int size, int outline, char32_t cp);
    // A line of UTF-8 text.
    TextMask line(const std::string& file, int size, int outline, const std::string& text);

    // Every font file opened so far (for build dependencies).
    const std::set<std::filesystem::path>& filesUsed() const { return used_; }

private:
    TTF_Font* font(const std::string& file, int size, int outline);
    std::filesystem::path resolve(const std::string& file);

    std::filesystem::path fontDir_;
    std::map<std::tuple<std::string, int, int>, TTF_Font*> fonts_;
    std::set<std::filesystem::path> used_;
};

// Decodes UTF-8 into code points (bad bytes are skipped).
std::u32string decodeUtf8(const std::string& s);

}  // namespace assetgen
