/*
 * Turns a JSON list of shapes into pixels on a canvas. A vector shape becomes a distance function
 * with a bounding box, is turned if asked, and is then sampled at pixel centres into coverage
 * masks. Text and images bring their own pixels instead and join the same path as masks. For each
 * shape, drawOne paints effects first, then outline, fill or image, and stroke, so later layers
 * cover earlier ones. Shapes work on the same canvas in list order, so an erasing shape affects
 * what was drawn before it.
 */
#include "Shapes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace assetgen {

namespace {

constexpr double PI = 3.14159265358979323846;

struct Vec {
    double x = 0, y = 0;
};

// Signed distance in pixels (negative inside) and the shape's box.
struct Geometry {
    std::function<double(double, double)> sdf;
    // Must enclose the shape: the mask functions visit just the pixels near this box. It is also
    // the default paint box for gradients.
    Box box;
};

double length(double x, double y) { return std::sqrt(x * x + y * y); }

// Projects p onto the line and clamps to the segment's ends. For a segment from (0,0) to (10,0),
// point (5,3) gives t = 0.5 and distance 3, while (13,4) clamps to t = 1 and gives 5. A segment of
// zero length counts as the point a.
double segmentDistance(Vec p, Vec a, Vec b) {
    double dx = b.x - a.x, dy = b.y - a.y;
    double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
    return length(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

// Needs at least one point, since an empty list would leave the huge start values in place. The
// callers check their point count first or pass four corners.
Box boundsOf(const std::vector<Vec>& pts) {
    double x0 = 1e18, y0 = 1e18, x1 = -1e18, y1 = -1e18;
    for (const Vec& p : pts) x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    return {x0, y0, x1 - x0, y1 - y0};
}

Geometry polygon(std::vector<Vec> pts) {
    if (pts.size() < 3) throw RecipeError("a polygon needs at least three points");
    Geometry g;
    // Must be read before the points are moved into the lambda below.
    g.box = boundsOf(pts);
    g.sdf = [pts = std::move(pts)](double x, double y) {
        Vec p{x, y};
        double d = 1e18;
        bool inside = false;
        // j trails i and starts at the last point, so the closing edge is included and the list
        // need not repeat its first point.
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const Vec& a = pts[i];
            const Vec& b = pts[j];
            d = std::min(d, segmentDistance(p, a, b));
            // Even-odd rule: each edge crossed to the right of the point flips the state. The
            // uneven comparison counts a shared corner once and skips horizontal edges, which
            // would divide by zero.
            if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
        }
        return inside ? -d : d;
    };
    return g;
}

std::vector<Vec> readPoints(const Json& j) {
    if (!j.is_array()) throw RecipeError("\"points\" must be a list of [x, y]");
    std::vector<Vec> pts;
    for (const Json& p : j) {
        Vec v;
        readPair(p, v.x, v.y);
        pts.push_back(v);
    }
    return pts;
}

std::vector<Vec> starPoints(double cx, double cy, int points, double outer, double inner, double rotateDeg) {
    std::vector<Vec> pts;
    for (int i = 0; i < points * 2; ++i) {
        // Minus 90 degrees puts the first point at the top, as y grows downwards. Outer and inner
        // points alternate: five points make ten vertices, 36 degrees apart.
        double ang = (rotateDeg - 90) * PI / 180 + i * PI / points;
        double r = (i % 2 == 0) ? outer : inner;
        pts.push_back({cx + r * std::cos(ang), cy + r * std::sin(ang)});
    }
    return pts;
}

Geometry rectangle(const Json& s, bool rounded) {
    double x = numberField(s, "x", 0), y = numberField(s, "y", 0);
    double w = requireField(s, "w").get<double>(), h = requireField(s, "h").get<double>();
    double radii[4] = {0, 0, 0, 0};  // top-left, top-right, bottom-right, bottom-left
    if (rounded) {
        const Json& r = requireField(s, "r");
        if (r.is_number()) {
            for (double& v : radii) v = r.get<double>();
        } else if (r.is_array() && r.size() == 4) {
            for (int i = 0; i < 4; ++i) radii[i] = r[static_cast<size_t>(i)].get<double>();
        } else {
            throw RecipeError("\"r\" must be a number or four numbers");
        }
        // Neighbouring corners must not run into each other: on a 40x20 box a radius of 15 becomes
        // 10. Negative radii become 0.
        for (double& v : radii) v = std::clamp(v, 0.0, std::min(w, h) / 2);
    }
    Geometry g;
    g.box = {x, y, w, h};
    double cx = x + w / 2, cy = y + h / 2, hw = w / 2, hh = h / 2;
    g.sdf = [=](double px, double py) {
        double dx = px - cx, dy = py - cy;
        // The quadrant the point lies in selects which corner radius applies.
        double r = dx < 0 ? (dy < 0 ? radii[0] : radii[3]) : (dy < 0 ? radii[1] : radii[2]);
        double qx = std::fabs(dx) - hw + r, qy = std::fabs(dy) - hh + r;
        // Distance to a box shrunk by r, less r, which rounds the corner. Outside, the first term
        // measures to the nearest side or corner; inside, the second gives the nearest side. The
        // centre of a plain 40x20 box has q = (-20, -10), so the result is -10.
        return length(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - r;
    };
    return g;
}

Geometry ellipse(double cx, double cy, double rx, double ry) {
    Geometry g;
    g.box = {cx - rx, cy - ry, 2 * rx, 2 * ry};
    // Equal radii have an exact distance; the general formula below is an estimate.
    if (std::fabs(rx - ry) < 1e-9) {
        g.sdf = [=](double x, double y) { return length(x - cx, y - cy) - rx; };
        return g;
    }
    g.sdf = [=](double x, double y) {
        double px = x - cx, py = y - cy;
        double k0 = length(px / rx, py / ry), k1 = length(px / (rx * rx), py / (ry * ry));
        // At the centre k1 is 0 and the division below would fail, so the depth to the nearest
        // edge is returned.
        if (k1 < 1e-12) return -std::min(rx, ry);
        // First-order estimate of the distance, zero on the edge and exact along both axes. With
        // rx 20 and ry 10, point (0,12) has k0 = 1.2 and k1 = 0.12, giving 2.
        return k0 * (k0 - 1) / k1;
    };
    return g;
}

Geometry polyline(std::vector<Vec> pts, double width) {
    if (pts.size() < 2) throw RecipeError("a line needs two points");
    Geometry g;
    Box b = boundsOf(pts);
    g.box = {b.x - width / 2, b.y - width / 2, b.w + width, b.h + width};
    g.sdf = [pts = std::move(pts), width](double x, double y) {
        double d = 1e18;
        // The nearest segment decides, which makes ends and joins round. The line is not closed
        // back to its first point.
        for (size_t i = 1; i < pts.size(); ++i) d = std::min(d, segmentDistance({x, y}, pts[i - 1], pts[i]));
        return d - width / 2;
    };
    return g;
}

// Builds the untransformed shape from its fields. An unknown type yields nothing, which drawOne
// reports; missing or unusable fields throw from the helpers.
std::optional<Geometry> geometryOf(const std::string& type, const Json& s) {
    if (type == "rect") return rectangle(s, false);
    if (type == "roundrect") return rectangle(s, true);
    if (type == "circle")
        return ellipse(numberField(s, "cx", 0), numberField(s, "cy", 0), requireField(s, "r").get<double>(),
                       requireField(s, "r").get<double>());
    if (type == "ellipse")
        return ellipse(numberField(s, "cx", 0), numberField(s, "cy", 0), requireField(s, "rx").get<double>(),
                       requireField(s, "ry").get<double>());
    if (type == "polygon") return polygon(readPoints(requireField(s, "points")));
    if (type == "star" || type == "regular") {
        int n = intField(s, type == "star" ? "points" : "sides", 5);
        // A star has two vertices per point, so two points already make a four-cornered polygon; a
        // regular shape needs three sides.
        if (n < (type == "star" ? 2 : 3)) throw RecipeError("too few points");
        double outer = requireField(s, "r").get<double>();
        double cx = numberField(s, "cx", 0), cy = numberField(s, "cy", 0), rot = numberField(s, "angle", 0);
        // Without "inner" the notches lie at 45% of the outer radius: r = 100 gives 45.
        if (type == "star") return polygon(starPoints(cx, cy, n, outer, numberField(s, "inner", outer * 0.45), rot));
        std::vector<Vec> pts;
        for (int i = 0; i < n; ++i) {
            double ang = (rot - 90) * PI / 180 + i * 2 * PI / n;
            pts.push_back({cx + outer * std::cos(ang), cy + outer * std::sin(ang)});
        }
        return polygon(std::move(pts));
    }
    if (type == "line") {
        std::vector<Vec> pts;
        if (s.contains("points")) {
            pts = readPoints(s["points"]);
        } else {
            pts = {{numberField(s, "x1", 0), numberField(s, "y1", 0)}, {numberField(s, "x2", 0), numberField(s, "y2", 0)}};
        }
        return polyline(std::move(pts), numberField(s, "width", 1));
    }
    return std::nullopt;
}

// Turns the shape by "rotate" degrees about "origin" (default: its centre).
Geometry rotated(Geometry g, const Json& s) {
    double deg = numberField(s, "rotate", 0);
    if (deg == 0) return g;
    double ox = g.box.x + g.box.w / 2, oy = g.box.y + g.box.h / 2;
    if (s.contains("origin")) readPair(s["origin"], ox, oy);
    double c = std::cos(deg * PI / 180), sn = std::sin(deg * PI / 180);
    std::vector<Vec> corners;
    for (int i = 0; i < 4; ++i) {
        // Bit 0 of i selects the right side and bit 1 the bottom, so 0 to 3 visit all four
        // corners, relative to the origin.
        double x = g.box.x + ((i & 1) ? g.box.w : 0) - ox, y = g.box.y + ((i & 2) ? g.box.h : 0) - oy;
        corners.push_back({ox + c * x - sn * y, oy + sn * x + c * y});
    }
    // Copied first, because the new function calls the old one and replaces it in g.
    auto inner = g.sdf;
    g.sdf = [=](double x, double y) {
        double dx = x - ox, dy = y - oy;
        // Turns the sample point back by the same angle and asks the unturned shape, which leaves
        // distances unchanged.
        return inner(ox + c * dx + sn * dy, oy - sn * dx + c * dy);
    };
    // The new box is upright around the turned corners: a 10x10 turned by 45 degrees gets one
    // about 14.1 wide. Gradients therefore follow the canvas axes, not the turned shape.
    g.box = boundsOf(corners);
    return g;
}

// Half-open pixel range: x1 and y1 are not visited.
struct Region {
    int x0, y0, x1, y1;
};

// Rounds outwards and clips to the canvas. A box from 10.2 to 20.5 with margin 2 gives columns 8
// to 23. A shape wholly off the canvas gives an empty range, so the loops do not run.
Region regionOf(const Box& b, double margin, int w, int h) {
    return {std::max(0, static_cast<int>(std::floor(b.x - margin))), std::max(0, static_cast<int>(std::floor(b.y - margin))),
            std::min(w, static_cast<int>(std::ceil(b.x + b.w + margin)) + 1),
            std::min(h, static_cast<int>(std::ceil(b.y + b.h + margin)) + 1)};
}

// One-pixel ramp across the edge: distance -0.5 or less is full, 0 is half, 0.25 is a quarter, and
// 0.5 or more is none.
float coverage(double d) { return static_cast<float>(std::clamp(0.5 - d, 0.0, 1.0)); }

// Coverage of the shape grown by `grow` pixels.
Mask fillMask(const Geometry& g, int w, int h, double grow) {
    Mask m(w, h);
    // Two pixels beyond the growth leave room for the soft edge.
    Region r = regionOf(g.box, grow + 2, w, h);
    // The + 0.5 samples pixel centres. Subtracting grow moves the edge outwards, which rounds off
    // sharp outer corners.
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) m.ref(x, y) = coverage(g.sdf(x + 0.5, y + 0.5) - grow);
    return m;
}

// Coverage of a band `width` wide centred on the shape's edge.
Mask strokeMask(const Geometry& g, int w, int h, double width) {
    Mask m(w, h);
    Region r = regionOf(g.box, width + 2, w, h);
    // The absolute distance makes both sides of the edge alike, so a stroke of width 4 reaches 2
    // pixels in and 2 out.
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) m.ref(x, y) = coverage(std::fabs(g.sdf(x + 0.5, y + 0.5)) - width / 2);
    return m;
}

// A width and paint from {"width": n, "color": paint}.
struct Band {
    double width = 0;
    Paint paint;
};
std::optional<Band> readBand(const Json& s, const char* key) {
    // A missing key, null and false all mean that there is no band.
    if (!s.contains(key) || s[key].is_null() || s[key] == false) return std::nullopt;
    const Json& b = s[key];
    Band band;
    band.width = numberField(b, "width", 2);
    band.paint = parsePaint(b.contains("color") ? b["color"] : Json("#000000"));
    return band;
}

void drawOne(Image& canvas, const Json& s, const DrawContext& ctx) {
    std::string type = stringField(s, "type", "");
    float opacity = static_cast<float>(numberField(s, "opacity", 1));
    Blend blend = stringField(s, "blend", "over") == "erase" ? Blend::Erase : Blend::Over;
    int W = canvas.w, H = canvas.h;

    std::optional<Band> stroke = readBand(s, "stroke");
    std::optional<Band> outline = readBand(s, "outline");
    // Without a "fill" key, a shape with a stroke stays hollow and one without is filled white.
    // Null or false switches the fill off.
    bool hasFill = s.contains("fill") ? !(s["fill"].is_null() || s["fill"] == false) : !stroke.has_value();
    Paint fill = hasFill && s.contains("fill") ? parsePaint(s["fill"]) : parsePaint(Json("#FFFFFF"));

    std::optional<Geometry> geom;
    // A mask that is not computed keeps width 0; the comparisons with W further down use this to
    // skip it.
    Mask fillCov, outlineCov, strokeCov;
    std::optional<Image> layer;  // image shapes draw pixels, not a mask
    Box paintBox;

    if (type == "text") {
        std::string file = stringField(s, "font", "DejaVuSans-Bold.ttf");
        int size = intField(s, "size", 24);
        std::string text = stringField(s, "text", "");
        int ow = outline ? static_cast<int>(std::lround(outline->width)) : 0;
        TextMask t = ctx.text->line(file, size, 0, text);
        // Tries one size smaller at a time until the text fits or size 6 is reached. The metrics
        // are read afterwards because they depend on the final size.
        double maxWidth = numberField(s, "maxWidth", 0);
        while (maxWidth > 0 && t.mask.w > maxWidth && size > 6) t = ctx.text->line(file, --size, 0, text);
        FontMetrics fm = ctx.text->metrics(file, size);
        std::string align = stringField(s, "align", "center"), valign = stringField(s, "valign", "middle");
        double x = numberField(s, "x", W / 2.0), y = numberField(s, "y", H / 2.0);
        double left = align == "left" ? x - t.originX : align == "right" ? x - t.mask.w : x - t.mask.w / 2.0;
        // By default the capitals are centred on y: with a capHeight of 20 and y = 50 the baseline
        // is at 60.
        double baseline = valign == "baseline" ? y
                          : valign == "top"    ? y + fm.ascent
                          : valign == "bottom" ? y + fm.descent
                                               : y + fm.capHeight / 2.0;
        // Rounded to whole pixels so the glyph mask is placed without resampling; baselineY is
        // then taken off to get from the baseline to the mask's top row.
        int mx = static_cast<int>(std::lround(left)), my = static_cast<int>(std::lround(baseline)) - t.baselineY;
        fillCov = placeMask(t.mask, mx, my, W, H);
        // The outline mask starts ow pixels further left and up so that it surrounds the fill
        // evenly.
        if (ow > 0) outlineCov = placeMask(ctx.text->line(file, size, ow, text).mask, mx - ow, my - ow, W, H);
        stroke.reset();
        paintBox = {left, baseline - fm.capHeight, static_cast<double>(t.mask.w), static_cast<double>(fm.capHeight)};
    } else if (type == "image") {
        std::string source = stringField(s, "source", "");
        // Without an image map this is a default iterator; the test below checks the map first, so
        // that iterator is not compared.
        auto it = ctx.images ? ctx.images->find(source) : decltype(ctx.images->end()){};
        if (!ctx.images || it == ctx.images->end())
            throw RecipeError("image source \"" + source + "\" is not a sub-texture drawn before this one");
        const Image& src = it->second;
        double scale = numberField(s, "scale", 1);
        double sx = numberField(s, "scaleX", scale), sy = numberField(s, "scaleY", scale);
        double ax = 0, ay = 0;
        if (s.contains("anchor")) readPair(s["anchor"], ax, ay);
        double deg = numberField(s, "rotate", 0) * PI / 180;
        double c = std::cos(deg), sn = std::sin(deg);
        // Scales in the image's own axes first, then turns.
        Affine m{c * sx, -sn * sy, sn * sx, c * sy, 0, 0};
        double x = numberField(s, "x", 0), y = numberField(s, "y", 0);
        // Moves the image so that the anchor, a fraction of its size, lands on (x, y). For a
        // source 100 wide at scale 2 with anchor 0.5 and x = 200, tx is 200 - 2 * 50 = 100.
        m.tx = x - (m.a * ax * src.w + m.b * ay * src.h);
        m.ty = y - (m.c * ax * src.w + m.d * ay * src.h);
        std::optional<Color> tint;
        if (s.contains("tint")) tint = parseColor(s["tint"]);
        // Drawn at full strength on its own canvas-sized layer, so its alpha can serve as a mask
        // for effects and erasing. Opacity comes in later, when the layer is composited.
        layer = Image(W, H);
        drawImage(*layer, src, m, 1.f, tint ? &*tint : nullptr);
        fillCov = alphaMask(*layer);
        // Images have no distance function here, so edge bands are dropped.
        stroke.reset();
        outline.reset();
    } else {
        geom = geometryOf(type, s);
        if (!geom) throw RecipeError("unknown shape type \"" + type + "\"");
        geom = rotated(*geom, s);
        paintBox = geom->box;
        if (hasFill) fillCov = fillMask(*geom, W, H, 0);
        // The outline is the whole shape grown, not a ring; the fill painted over it leaves the
        // outer border showing.
        if (outline) outlineCov = fillMask(*geom, W, H, outline->width);
        if (stroke) strokeCov = strokeMask(*geom, W, H, stroke->width);
    }
    if (s.contains("paintBox")) {
        const Json& pb = s["paintBox"];
        if (!pb.is_array() || pb.size() != 4) throw RecipeError("\"paintBox\" must be [x, y, w, h]");
        paintBox = {pb[0].get<double>(), pb[1].get<double>(), pb[2].get<double>(), pb[3].get<double>()};
    }

    // Shadows and glows go under the shape, made from everything it covers.
    std::vector<Effect> effects = readEffects(s);
    if (!effects.empty()) {
        // The maximum of the masks, not their sum, so overlapping fill, outline and stroke do not
        // count twice.
        Mask all(W, H);
        for (const Mask* m : {&fillCov, &outlineCov, &strokeCov})
            if (m->w == W) maxInto(all, *m);
        for (const Effect& fx : effects) {
            Mask src = all;
            // With a distance function, the spread starts at the outline's outer edge and stays
            // crisp until the blur.
            if (fx.spread > 0 && geom) {
                src = fillMask(*geom, W, H, fx.spread + (outline ? outline->width : 0));
            } else if (fx.spread > 0) {
                // Without a distance function, widen by blurring and boosting.
                src = blurMask(all, fx.spread);
                // Doubling moves the blurred edge outwards: coverage 0.5 becomes full and 0.25
                // becomes 0.5.
                for (float& v : src.a) v = std::min(1.f, v * 2.f);
            }
            Paint p;
            p.color = fx.color;
            // Effects are blended over the canvas even when the shape itself erases.
            paintMask(canvas, shiftMask(blurMask(src, fx.blur), static_cast<int>(std::lround(fx.dx)), static_cast<int>(std::lround(fx.dy))), p, paintBox, opacity, 0, 0, Blend::Over);
        }
    }
    if (outline && outlineCov.w == W) paintMask(canvas, outlineCov, outline->paint, paintBox, opacity, 0, 0, blend);
    if (layer) {
        // Erasing needs just the layer's coverage; otherwise its own colours are drawn, unscaled,
        // with "alpha" as a further factor on the opacity.
        if (blend == Blend::Erase)
            paintMask(canvas, fillCov, fill, paintBox, opacity, 0, 0, blend);
        else
            drawImage(canvas, *layer, Affine{}, opacity * static_cast<float>(numberField(s, "alpha", 1)), nullptr);
    } else if (hasFill && fillCov.w == W) {
        paintMask(canvas, fillCov, fill, paintBox, opacity, 0, 0, blend);
    }
    // Last, so the inner half of the stroke covers the rim of the fill.
    if (stroke && strokeCov.w == W) paintMask(canvas, strokeCov, stroke->paint, paintBox, opacity, 0, 0, blend);
}

}  // namespace

// A null list draws nothing. The first failing shape stops the work, with the shapes before it
// already on the canvas.
void drawShapes(Image& canvas, const Json& shapes, const DrawContext& ctx) {
    if (shapes.is_null()) return;
    if (!shapes.is_array()) throw RecipeError("\"shapes\" must be a list");
    for (size_t i = 0; i < shapes.size(); ++i) {
        try {
            drawOne(canvas, shapes[i], ctx);
        } catch (const RecipeError& e) {
            throw RecipeError("shape " + std::to_string(i) + " (" + shapes[i].value("type", std::string("?")) + "): " + e.what());
        } catch (const Json::exception& e) {
            throw RecipeError("shape " + std::to_string(i) + ": " + e.what());
        }
    }
}

}  // namespace assetgen
