/*
 * Does the pixel work: reads colours and paints, paints masks, blurs and moves them, draws
 * transformed pictures and saves PNG files. Shapes travel as coverage masks and gain colour in
 * paintMask. Image pixels hold colour already multiplied by alpha, so blending, scaling by opacity
 * and interpolation treat all four channels alike. Colours in recipes and paints are not
 * multiplied; paintMask converts them on the way in and toRgba8 converts back on the way out.
 */
#include "Image.h"

#include <algorithm>
#include <cmath>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

namespace assetgen {

namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

Color lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Needs a non-empty list in ascending order, which parsePaint ensures. Positions outside the list
// take the nearest end colour. Two stops at one position make a hard edge: with B and then C at
// 0.5, t = 0.5 gives B and anything just above starts from C.
Color stopsAt(const std::vector<std::pair<float, Color>>& stops, double t) {
    if (t <= stops.front().first) return stops.front().second;
    for (size_t i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].first) {
            float span = stops[i].first - stops[i - 1].first;
            float f = span > 0 ? static_cast<float>((t - stops[i - 1].first) / span) : 1.f;
            return lerp(stops[i - 1].second, stops[i].second, f);
        }
    }
    return stops.back().second;
}

float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
}  // namespace

Color parseColor(const Json& j) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (s.size() > 1 && s[0] == '#') {
            std::string h = s.substr(1);
            // Short forms are widened step by step: "#f80" becomes "ff8800" and then, with full
            // opacity, "ff8800ff".
            if (h.size() == 3) h = {h[0], h[0], h[1], h[1], h[2], h[2]};
            if (h.size() == 6) h += "ff";
            bool ok = h.size() == 8;
            int v[4] = {};
            for (int i = 0; ok && i < 4; ++i) {
                int hi = hexDigit(h[i * 2]), lo = hexDigit(h[i * 2 + 1]);
                ok = hi >= 0 && lo >= 0;
                v[i] = hi * 16 + lo;
            }
            if (ok) return {v[0] / 255.f, v[1] / 255.f, v[2] / 255.f, v[3] / 255.f};
        }
    } else if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Alpha counts from 0 to 255 like the other channels, so [255, 0, 0, 128] is about half
        // opaque. A list of three is fully opaque.
        float c[4] = {0, 0, 0, 255};
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) throw RecipeError("bad colour " + j.dump());
            c[i] = j[i].get<float>();
        }
        return {c[0] / 255.f, c[1] / 255.f, c[2] / 255.f, c[3] / 255.f};
    }
    throw RecipeError("bad colour " + j.dump() + " (use \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a])");
}

// Anything but an object is read as one solid colour. Gradient coordinates are fractions of the
// paint box, and the default linear gradient runs from its top to its bottom.
Paint parsePaint(const Json& j) {
    Paint p;
    if (!j.is_object()) {
        p.color = parseColor(j);
        return p;
    }
    std::string type = stringField(j, "type", "linear");
    if (type == "linear") {
        p.kind = Paint::Kind::Linear;
        p.x1 = numberField(j, "x1", 0);
        p.y1 = numberField(j, "y1", 0);
        p.x2 = numberField(j, "x2", 0);
        p.y2 = numberField(j, "y2", 1);
    } else if (type == "radial") {
        p.kind = Paint::Kind::Radial;
        p.cx = numberField(j, "cx", 0.5);
        p.cy = numberField(j, "cy", 0.5);
        p.r = numberField(j, "r", 0.5);
    } else {
        throw RecipeError("unknown paint type \"" + type + "\"");
    }
    const Json& stops = requireField(j, "stops");
    // stopsAt reads the first and last stop unchecked, so an empty list has to be refused here.
    if (!stops.is_array() || stops.empty()) throw RecipeError("gradient \"stops\" must be a list");
    for (size_t i = 0; i < stops.size(); ++i) {
        const Json& s = stops[i];
        // A list of two is a position with its colour. It can't be mistaken for a colour list,
        // which has three or four numbers.
        if (s.is_array() && s.size() == 2 && s[0].is_number()) {
            p.stops.emplace_back(s[0].get<float>(), parseColor(s[1]));
        } else {
            // Bare colours are spread evenly.
            float t = stops.size() > 1 ? static_cast<float>(i) / static_cast<float>(stops.size() - 1) : 0.f;
            p.stops.emplace_back(t, parseColor(s));
        }
    }
    // Stable, so stops at the same position keep the recipe's order and a hard edge doesn't flip.
    std::stable_sort(p.stops.begin(), p.stops.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return p;
}

// Maps the point to fractions of the box and then to a position along the stops. In a box with y
// 10 and height 20, y = 15 gives v = 0.25, which the default linear gradient uses as t.
Color Paint::at(double x, double y, const Box& box) const {
    if (kind == Kind::Solid) return color;
    double u = box.w > 0 ? (x - box.x) / box.w : 0;
    double v = box.h > 0 ? (y - box.y) / box.h : 0;
    double t;
    if (kind == Kind::Linear) {
        double dx = x2 - x1, dy = y2 - y1;
        double len2 = dx * dx + dy * dy;
        // Projects the point onto the line from start to end; dividing by the squared length makes
        // t 0 at the start and 1 at the end. A line of no length gives the first stop.
        t = len2 > 0 ? ((u - x1) * dx + (v - y1) * dy) / len2 : 0;
    } else {
        double du = u - cx, dv = v - cy;
        // The distance is taken in box fractions, so the circles turn into ellipses when the box
        // isn't square.
        t = r > 0 ? std::sqrt(du * du + dv * dv) / r : 0;
    }
    return stopsAt(stops, t);
}

void paintMask(Image& dst, const Mask& mask, const Paint& paint, const Box& paintBox, float opacity, int dx, int dy,
               Blend blend) {
    // Clips the shifted mask to the picture once, so the loops need no bounds checks.
    int x0 = std::max(0, dx), y0 = std::max(0, dy);
    int x1 = std::min(dst.w, dx + mask.w), y1 = std::min(dst.h, dy + mask.h);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            float cov = mask.a[static_cast<size_t>(y - dy) * mask.w + (x - dx)] * opacity;
            if (cov <= 0) continue;
            Pixel& d = dst.ref(x, y);
            // Erasing ignores the paint. All four channels shrink together, which keeps the colour
            // multiplied by the new alpha.
            if (blend == Blend::Erase) {
                float keep = 1 - clamp01(cov);
                d.r *= keep, d.g *= keep, d.b *= keep, d.a *= keep;
                continue;
            }
            Color c = paint.at(x + 0.5, y + 0.5, paintBox);
            // A paint alpha of 0.5 under coverage 0.5 gives a = 0.25; over an opaque pixel the
            // alpha stays 0.25 + 0.75 = 1.
            float a = clamp01(c.a * cov);
            float inv = 1 - a;
            d.r = c.r * a + d.r * inv;
            d.g = c.g * a + d.g * inv;
            d.b = c.b * a + d.b * inv;
            d.a = a + d.a * inv;
        }
    }
}

// A Gaussian blur done as a row pass and a column pass, which costs two short sums per pixel
// instead of a whole square. The result keeps the mask's size, so callers must leave a margin for
// the blur to spread into.
Mask blurMask(const Mask& m, double radius) {
    if (radius <= 0.01) return m;
    double sigma = radius / 2.0;
    // Three sigmas each way hold nearly all of the curve: radius 3 gives sigma 1.5, k = 5 and 11
    // weights. renderFont sizes its margin from this reach.
    int k = static_cast<int>(std::ceil(sigma * 3));
    std::vector<float> kernel(static_cast<size_t>(2 * k + 1));
    double sum = 0;
    for (int i = -k; i <= k; ++i) sum += kernel[static_cast<size_t>(i + k)] = static_cast<float>(std::exp(-(i * i) / (2 * sigma * sigma)));
    // Weights that add up to 1 keep evenly covered areas at their coverage.
    for (auto& v : kernel) v = static_cast<float>(v / sum);
    Mask tmp(m.w, m.h), out(m.w, m.h);
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) {
            float s = 0;
            // Reads up to k pixels past the edges, so Mask::at has to accept coordinates outside
            // the mask.
            for (int i = -k; i <= k; ++i) s += m.at(x + i, y) * kernel[static_cast<size_t>(i + k)];
            tmp.ref(x, y) = s;
        }
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) {
            float s = 0;
            for (int i = -k; i <= k; ++i) s += tmp.at(x, y + i) * kernel[static_cast<size_t>(i + k)];
            out.ref(x, y) = s;
        }
    return out;
}

// Joins two shapes by the larger coverage, so overlaps don't add up. Pixels are paired by index,
// so the masks line up only when their widths are equal.
void maxInto(Mask& dst, const Mask& src) {
    for (size_t i = 0; i < dst.a.size() && i < src.a.size(); ++i) dst.a[i] = std::max(dst.a[i], src.a[i]);
}

Mask alphaMask(const Image& img) {
    Mask m(img.w, img.h);
    for (size_t i = 0; i < img.px.size(); ++i) m.a[i] = img.px[i].a;
    return m;
}

// Makes a w by h mask with the source's top left corner at (x, y), which may be negative; whatever
// falls outside is dropped.
Mask placeMask(const Mask& src, int x, int y, int w, int h) {
    Mask m(w, h);
    for (int sy = 0; sy < src.h; ++sy)
        for (int sx = 0; sx < src.w; ++sx)
            if (x + sx >= 0 && y + sy >= 0 && x + sx < w && y + sy < h) m.ref(x + sx, y + sy) = src.at(sx, sy);
    return m;
}

Mask shiftMask(const Mask& m, int dx, int dy) {
    if (dx == 0 && dy == 0) return m;
    Mask out(m.w, m.h);
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) out.ref(x, y) = m.at(x - dx, y - dy);
    return out;
}

std::vector<Effect> readEffects(const Json& owner) {
    std::vector<Effect> out;
    for (const char* key : {"shadow", "glow"}) {
        // Null and false count as absent, so a recipe can switch off an effect that it takes from
        // a style.
        if (!owner.contains(key) || owner[key].is_null() || owner[key] == false) continue;
        bool offset = std::string(key) == "shadow";
        // A single effect is wrapped in a list so that one loop serves both forms. Shadows come
        // before glows, and renderFont paints in that order.
        Json list = owner[key].is_array() ? owner[key] : Json::array({owner[key]});
        for (const Json& e : list) {
            Effect fx;
            // A glow stays centred: its dx and dy aren't read. An empty shadow object gives dy 3,
            // blur 3 and half-transparent black.
            fx.dx = offset ? numberField(e, "dx", 0) : 0;
            fx.dy = offset ? numberField(e, "dy", 3) : 0;
            fx.blur = numberField(e, "blur", offset ? 3 : 6);
            fx.spread = numberField(e, "spread", 0);
            fx.color = parseColor(e.contains("color") ? e["color"] : Json(offset ? "#00000080" : "#FFFFFFC0"));
            out.push_back(fx);
        }
    }
    return out;
}

namespace {
Pixel sample(const Image& src, double u, double v) {
    // Bilinear between pixel centres; outside the image is transparent.
    double fu = u - 0.5, fv = v - 0.5;
    // floor rather than a plain cast, because u = 0.2 gives fu = -0.3, whose left neighbour is -1,
    // not 0. With u = 2.0, pixels 1 and 2 weigh half each.
    int x0 = static_cast<int>(std::floor(fu)), y0 = static_cast<int>(std::floor(fv));
    float tx = static_cast<float>(fu - x0), ty = static_cast<float>(fv - y0);
    Pixel out;
    const float wts[4] = {(1 - tx) * (1 - ty), tx * (1 - ty), (1 - tx) * ty, tx * ty};
    const int xs[4] = {x0, x0 + 1, x0, x0 + 1}, ys[4] = {y0, y0, y0 + 1, y0 + 1};
    for (int i = 0; i < 4; ++i) {
        // The weights of missing neighbours aren't shared out, so the picture's edges fade
        // smoothly.
        if (xs[i] < 0 || ys[i] < 0 || xs[i] >= src.w || ys[i] >= src.h) continue;
        const Pixel& p = src.at(xs[i], ys[i]);
        out.r += p.r * wts[i], out.g += p.g * wts[i], out.b += p.b * wts[i], out.a += p.a * wts[i];
    }
    return out;
}
}  // namespace

// `m` maps source to destination. The loop goes the other way, finding the source point for each
// destination pixel, so enlarging leaves no holes. That needs an inverse, hence the early return
// when the determinant is almost zero.
void drawImage(Image& dst, const Image& src, const Affine& m, float opacity, const Color* tint) {
    double det = m.a * m.d - m.b * m.c;
    if (std::fabs(det) < 1e-9 || src.w == 0 || src.h == 0) return;
    // Destination bounds of the source corners.
    double minX = 1e18, minY = 1e18, maxX = -1e18, maxY = -1e18;
    for (int i = 0; i < 4; ++i) {
        double u = (i & 1) ? src.w : 0, v = (i & 2) ? src.h : 0;
        double x = m.a * u + m.b * v + m.tx, y = m.c * u + m.d * v + m.ty;
        minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    // One extra pixel on each side leaves room for the soft edges that sampling produces.
    int x0 = std::max(0, static_cast<int>(std::floor(minX)) - 1), y0 = std::max(0, static_cast<int>(std::floor(minY)) - 1);
    int x1 = std::min(dst.w, static_cast<int>(std::ceil(maxX)) + 1), y1 = std::min(dst.h, static_cast<int>(std::ceil(maxY)) + 1);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            double px = x + 0.5 - m.tx, py = y + 0.5 - m.ty;
            // Under a plain scale of 2 the determinant is 4, so destination x = 2 has px = 2.5 and
            // reads u = 2 * 2.5 / 4 = 1.25.
            double u = (m.d * px - m.b * py) / det, v = (-m.c * px + m.a * py) / det;
            Pixel s = sample(src, u, v);
            if (s.a <= 0) continue;
            // Just the tint's colour is used; its alpha has no effect here.
            if (tint) s.r *= tint->r, s.g *= tint->g, s.b *= tint->b;
            s.r *= opacity, s.g *= opacity, s.b *= opacity, s.a *= opacity;
            Pixel& d = dst.ref(x, y);
            float inv = 1 - clamp01(s.a);
            d.r = s.r + d.r * inv, d.g = s.g + d.g * inv, d.b = s.b + d.b * inv, d.a = s.a + d.a * inv;
        }
    }
}

// Copies pixels with their alpha and doesn't blend, so transparent source pixels also replace what
// was there. Parts outside the target are skipped.
void blit(Image& dst, const Image& src, int x, int y) {
    for (int sy = 0; sy < src.h; ++sy)
        for (int sx = 0; sx < src.w; ++sx) {
            int dx = x + sx, dy = y + sy;
            if (dx >= 0 && dy >= 0 && dx < dst.w && dy < dst.h) dst.ref(dx, dy) = src.at(sx, sy);
        }
}

// The result is w by h even where the area leaves the source; those pixels keep their initial
// value.
Image crop(const Image& src, int x, int y, int w, int h) {
    Image out(w, h);
    for (int yy = 0; yy < h; ++yy)
        for (int xx = 0; xx < w; ++xx)
            if (x + xx >= 0 && y + yy >= 0 && x + xx < src.w && y + yy < src.h) out.ref(xx, yy) = src.at(x + xx, y + yy);
    return out;
}

namespace {
std::uint8_t to8(float v) { return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255.f)); }
}  // namespace

// Judges alpha after rounding to 8 bits, as toRgba8 does, so pixels too faint to show in the file
// don't widen the bounds. Visible columns 3 to 7 give bx 3 and bw 5; an empty picture gives four
// zeros, which renderFont detects by bw.
void opaqueBounds(const Image& img, int& bx, int& by, int& bw, int& bh) {
    int x0 = img.w, y0 = img.h, x1 = -1, y1 = -1;
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x)
            if (to8(img.at(x, y).a) != 0) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    if (x1 < 0) {
        bx = by = bw = bh = 0;
        return;
    }
    bx = x0, by = y0, bw = x1 - x0 + 1, bh = y1 - y0 + 1;
}

std::vector<std::uint8_t> toRgba8(const Image& img) {
    std::vector<std::uint8_t> out(img.px.size() * 4);
    for (size_t i = 0; i < img.px.size(); ++i) {
        const Pixel& p = img.px[i];
        std::uint8_t a = to8(p.a);
        // Divides the alpha back out: red 0.25 at alpha 0.5 is stored as 128. When alpha rounds to
        // 0 the whole pixel is zero, which also avoids dividing by zero.
        float inv = a ? 1.f / p.a : 0.f;
        out[i * 4 + 0] = a ? to8(p.r * inv) : 0;
        out[i * 4 + 1] = a ? to8(p.g * inv) : 0;
        out[i * 4 + 2] = a ? to8(p.b * inv) : 0;
        out[i * 4 + 3] = a;
    }
    return out;
}

void savePng(const Image& img, const std::filesystem::path& path) {
    std::vector<std::uint8_t> bytes = toRgba8(img);
    // The surface borrows `bytes` instead of copying it, so the vector must outlive the surface.
    // RGBA32 means the byte order R, G, B, A on any platform.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(bytes.data(), img.w, img.h, 32, img.w * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) throw RecipeError(std::string("cannot make a surface: ") + SDL_GetError());
    std::filesystem::create_directories(path.parent_path());
    // Written under a temporary name and renamed at the end, so a failed write leaves an earlier
    // picture at `path` untouched.
    std::filesystem::path tmp = path;
    tmp += ".part";
    int rc = IMG_SavePNG(s, tmp.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) throw RecipeError("cannot write " + path.string() + ": " + IMG_GetError());
    std::filesystem::rename(tmp, path);
}

}  // namespace assetgen
