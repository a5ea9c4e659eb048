#!/usr/bin/env python3
"""Writes the map's book and area pages: the layouts assets/assets/map/mapScene.json
and assets/assets/map/countries/area<N>Map.json, and the recipes of the page
pictures tools/recipes/map/mapPage<N>.json (one picture per area, its path
drawn through the places of the level buttons).

Stage units: a page is 800 x 768 with the book's spine at x = 400; layouts
are in design units (stage / 1.28). Run it again after changing a path or a
scene here; the outputs are committed."""
import json
import math
import os
import random

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
S = 1.28
PIC_X, PIC_Y, PIC_W, PIC_H = 20, 62, 760, 600      # the page picture, stage units (= its pixels)
PLATE = 64                                          # plate side, stage units
HOLDER_W, HOLDER_H = 50, 64                         # level holder, design units


def d(v):
    return round(v / S, 3)


def node(kind, name, x, y, w, h, texture="", children=None, **extra):
    n = {"general": {"type": kind}, "attributes": {"name": name, "x": x, "y": y, "width": w, "height": h}}
    if kind != "text":
        n.update({"texture": texture, "scalingGridRect": None, "layoutData": None, "children": children or []})
    n.update(extra)
    return n


def text(name, x, y, w, h, value, size, color="#ffffff"):
    return node("text", name, x, y, w, h, text=value, fontName="rundschrift", fontSize=size, fontColor=color,
                alignment="center", bold=False, italic=False)


# ---------------------------------------------------------------- areas

AREAS = {
    1: dict(theme="meadow", sky="#BFE8A0", ground="#6FB650", accent="#3E8A36", path="#F3E2B0", edge="#B89A5A"),
    2: dict(theme="desert", sky="#F7E4A8", ground="#E2B866", accent="#B9863A", path="#FFF4D6", edge="#A8783A"),
    3: dict(theme="lake", sky="#BFE6F6", ground="#7FC0E4", accent="#2F7FB8", path="#F6EED8", edge="#8C7A58"),
    4: dict(theme="blossom", sky="#F9D9E4", ground="#E9A6BE", accent="#B85A84", path="#FFF2F6", edge="#A8607E"),
    5: dict(theme="forest", sky="#CFE6B0", ground="#5E9A48", accent="#2E5E2A", path="#E8D6A8", edge="#7A6038"),
    6: dict(theme="crystal", sky="#E6DAF6", ground="#B79AE0", accent="#6A48A8", path="#F8F2FF", edge="#7A62A8"),
    7: dict(theme="marsh", sky="#CDEEE2", ground="#6CB8A0", accent="#2E7A66", path="#EEE6C8", edge="#6E7A50"),
    8: dict(theme="canyon", sky="#F6D8B6", ground="#D08A58", accent="#8E4E2A", path="#FCEAD2", edge="#8A5A36"),
    9: dict(theme="snow", sky="#EEF2FA", ground="#C8D4EA", accent="#7A8EB8", path="#FFFFFF", edge="#8A98B8"),
}

# Per area, the path of each half page as points in [0, 1] x [0, 1]
# (0, 0 the half's top-left); ten places are spread evenly along each.
PATHS = {
    1: ([(0.1, 0.95), (0.9, 0.85), (0.15, 0.6), (0.85, 0.4), (0.2, 0.15), (0.8, 0.02)],
        [(0.15, 0.98), (0.85, 0.8), (0.2, 0.55), (0.8, 0.3), (0.3, 0.02)]),
    2: ([(0.05, 0.9), (0.5, 0.98), (0.95, 0.75), (0.5, 0.5), (0.05, 0.3), (0.5, 0.02), (0.95, 0.1)],
        [(0.05, 0.92), (0.95, 0.95), (0.6, 0.55), (0.05, 0.45), (0.4, 0.05), (0.95, 0.0)]),
    3: ([(0.5, 0.98), (0.05, 0.75), (0.35, 0.45), (0.95, 0.55), (0.85, 0.15), (0.3, 0.02)],
        [(0.1, 0.95), (0.6, 0.98), (0.95, 0.6), (0.5, 0.45), (0.05, 0.2), (0.7, 0.0)]),
    4: ([(0.05, 0.98), (0.05, 0.5), (0.5, 0.35), (0.95, 0.55), (0.95, 0.9), (0.6, 0.75), (0.4, 0.0)],
        [(0.1, 0.9), (0.9, 0.98), (0.9, 0.45), (0.1, 0.4), (0.5, 0.0)]),
    5: ([(0.9, 0.98), (0.1, 0.9), (0.5, 0.6), (0.95, 0.45), (0.1, 0.25), (0.55, 0.0)],
        [(0.05, 0.75), (0.35, 0.98), (0.95, 0.85), (0.65, 0.4), (0.95, 0.05), (0.2, 0.1)]),
    6: ([(0.05, 0.95), (0.95, 0.95), (0.95, 0.05), (0.05, 0.05), (0.1, 0.6), (0.6, 0.55)],
        [(0.5, 0.98), (0.05, 0.7), (0.5, 0.45), (0.95, 0.7), (0.9, 0.2), (0.3, 0.0)]),
    7: ([(0.05, 0.6), (0.3, 0.98), (0.7, 0.7), (0.95, 0.98), (0.95, 0.4), (0.5, 0.3), (0.15, 0.02)],
        [(0.05, 0.98), (0.5, 0.8), (0.95, 0.95), (0.75, 0.5), (0.2, 0.4), (0.85, 0.0)]),
    8: ([(0.2, 0.98), (0.95, 0.8), (0.1, 0.65), (0.9, 0.45), (0.05, 0.25), (0.7, 0.02)],
        [(0.05, 0.85), (0.5, 0.98), (0.95, 0.75), (0.5, 0.55), (0.05, 0.35), (0.5, 0.15), (0.95, 0.0)]),
    9: ([(0.5, 0.98), (0.95, 0.7), (0.5, 0.45), (0.05, 0.7), (0.05, 0.15), (0.6, 0.0)],
        [(0.05, 0.98), (0.95, 0.98), (0.5, 0.7), (0.95, 0.4), (0.05, 0.35), (0.5, 0.0)]),
}


def spread(points, n):
    """n places spread evenly along the polyline."""
    lengths = [math.dist(points[i], points[i + 1]) for i in range(len(points) - 1)]
    total = sum(lengths)
    out = []
    for k in range(n):
        at = total * k / (n - 1)
        for i, seg in enumerate(lengths):
            if at <= seg or i == len(lengths) - 1:
                f = 0 if seg == 0 else min(1, at / seg)
                a, b = points[i], points[i + 1]
                out.append((a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f))
                break
            at -= seg
    return out


def level_centres(area):
    """Stage centres of the twenty plates."""
    left, right = PATHS[area]
    inner_x = (70, 330)   # plate centres of a half, stage x (left half)
    inner_y = (118, 560)
    out = []
    for half, path in ((0, left), (1, right)):
        for (u, v) in spread(path, 10):
            x = inner_x[0] + (inner_x[1] - inner_x[0]) * u + half * 400
            y = inner_y[0] + (inner_y[1] - inner_y[0]) * v
            out.append((x, y))
    return relax(out)


def relax(points, gap=80, rounds=200):
    """Pushes plates apart until no two centres are closer than `gap`,
    each staying on its own half page."""
    pts = [list(p) for p in points]
    for _ in range(rounds):
        moved = False
        for i in range(len(pts)):
            for j in range(i + 1, len(pts)):
                dx, dy = pts[j][0] - pts[i][0], pts[j][1] - pts[i][1]
                dist = math.hypot(dx, dy)
                if dist >= gap:
                    continue
                moved = True
                if dist < 1e-6:
                    dx, dy, dist = 0.0, 1.0, 1.0
                push = (gap - dist) / 2 + 0.5
                for k, sign in ((i, -1), (j, 1)):
                    pts[k][0] += sign * dx / dist * push
                    pts[k][1] += sign * dy / dist * push
        for k, p in enumerate(pts):
            half = 0 if k < 10 else 400
            p[0] = min(max(p[0], 62 + half), 338 + half)
            p[1] = min(max(p[1], 112), 600)
        if not moved:
            break
    return [tuple(p) for p in pts]


def chest_places(area, centres):
    """One chest place in each half, away from the plates."""
    rnd = random.Random(100 + area)
    out = []
    for half in (0, 1):
        best = None
        for _ in range(400):
            x = rnd.uniform(60, 340) + half * 400
            y = rnd.uniform(110, 560)
            gap = min(math.dist((x, y), c) for c in centres)
            if best is None or gap > best[0]:
                best = (gap, x, y)
        out.append((best[1], best[2]))
    return out


def level_node(k, cx, cy):
    hx, hy = cx - PLATE / 2, cy - PLATE / 2
    stars = []
    for i in range(3):
        stars.append(node("movie clip", "star_%d" % i, i * 15, 0, 14, 14, children=[
            node("bitmap", "", 0, 0, 14, 14, "map_star_empty"),
            node("bitmap", "active", 0, 0, 14, 14, "map_star_active")]))
    return node("movie clip", "level_%d" % k, d(hx), d(hy), HOLDER_W, HOLDER_H, children=[
        node("movie clip", "plateButton", 0, 0, 50, 50, children=[node("bitmap", "", 0, 0, 50, 50, "plate_NORMAL")]),
        text("levelNumber", 5, 14, 40, 24, str(k), 20, "#5a3a1e"),
        node("movie clip", "starsContainer", 3, 48, 44, 14, children=stars)])


def chest_node(area, i, cx, cy):
    return node("movie clip", "area%d_chest_%d" % (area, i), d(cx - 30), d(cy - 25), 47, 39, children=[
        node("bitmap", "", 0, 0, 47, 39, "map_chest"),
        text("starsAmount", 8, 38, 32, 16, "0", 14)])


def page_layout(area, centres, chests):
    picture = node("bitmap", "brambleMap%d" % area, d(PIC_X), d(PIC_Y), d(PIC_W), d(PIC_H), "brambleMap%d" % area)
    children = []
    if area <= 3:
        # Areas 1 to 3 hold their picture in "map", where decorations go.
        picture["attributes"].update({"name": "", "x": 0, "y": 0})
        children.append(node("movie clip", "map", d(PIC_X), d(PIC_Y), d(PIC_W), d(PIC_H), children=[picture]))
    else:
        children.append(picture)
    for k, (cx, cy) in enumerate(centres, start=1):
        children.append(level_node(k, cx, cy))
    for i, (cx, cy) in enumerate(chests, start=1):
        children.append(chest_node(area, i, cx, cy))
    return node("movie clip", "", 0, 0, 0, 0, children=children)


# ---------------------------------------------------------------- pictures

def scenery(area, style, centres, chests, pond=None):
    rnd = random.Random(area * 7919)
    shapes = [{"type": "rect", "x": 0, "y": 0, "w": PIC_W, "h": PIC_H,
               "fill": {"type": "linear", "stops": [style["sky"], style["ground"]]}}]
    theme = style["theme"]
    taken = [(x - PIC_X, y - PIC_Y) for x, y in centres] + [(x - PIC_X, y - PIC_Y) for x, y in chests]

    def free(x, y, r):
        return all(math.dist((x, y), p) > r + 40 for p in taken)

    def spot(r, tries=60):
        for _ in range(tries):
            x, y = rnd.uniform(10, PIC_W - 10), rnd.uniform(10, PIC_H - 10)
            if free(x, y, r) and abs(x - PIC_W / 2) > r + 6:
                taken.append((x, y))
                return x, y
        return None

    # Broad ground features first.
    for _ in range(5):
        x, y = rnd.uniform(0, PIC_W), rnd.uniform(PIC_H * 0.3, PIC_H)
        shapes.append({"type": "ellipse", "cx": x, "cy": y, "rx": rnd.uniform(120, 220), "ry": rnd.uniform(40, 80),
                       "fill": style["accent"], "opacity": 0.22})
    if pond:
        px, py = pond[0] - PIC_X, pond[1] - PIC_Y
        taken.append((px, py))
        shapes.append({"type": "ellipse", "cx": px, "cy": py, "rx": 78, "ry": 40,
                       "fill": {"type": "radial", "stops": ["#9AD8F8", "#3A8AC8"]},
                       "stroke": {"width": 4, "color": "#2A6A9A"}})
    if theme in ("lake", "marsh", "meadow"):
        for _ in range(2 if theme != "lake" else 4):
            p = spot(70)
            if p:
                shapes.append({"type": "ellipse", "cx": p[0], "cy": p[1], "rx": 70, "ry": 34,
                               "fill": {"type": "radial", "stops": ["#8FD0F4", "#3A8AC8"]},
                               "stroke": {"width": 3, "color": "#2A6A9A"}})
    # The path under the plates, across the spine between the halves.
    pts = [[x - PIC_X, y - PIC_Y] for x, y in centres]
    shapes.append({"type": "line", "points": pts, "width": 26, "fill": style["edge"], "opacity": 0.9})
    shapes.append({"type": "line", "points": pts, "width": 18, "fill": style["path"]})
    for (a, b) in zip(pts, pts[1:]):
        for f in (0.33, 0.66):
            shapes.append({"type": "circle", "cx": a[0] + (b[0] - a[0]) * f, "cy": a[1] + (b[1] - a[1]) * f, "r": 3,
                           "fill": style["edge"], "opacity": 0.6})
    # Scenery of the area.
    for _ in range(34):
        r = rnd.uniform(14, 26)
        p = spot(r)
        if not p:
            continue
        x, y = p
        if theme in ("meadow", "forest", "blossom"):
            crown = {"meadow": "#3E9A3A", "forest": "#2A6A2E", "blossom": "#F4A8C8"}[theme]
            shapes.append({"type": "rect", "x": x - 4, "y": y, "w": 8, "h": r * 1.1, "fill": "#7A4A22"})
            shapes.append({"type": "circle", "cx": x, "cy": y - r * 0.2, "r": r,
                           "fill": {"type": "radial", "cx": 0.35, "cy": 0.3, "stops": ["#FFFFFF", crown]},
                           "stroke": {"width": 2, "color": style["accent"]}})
            if theme == "forest":
                shapes.append({"type": "polygon", "points": [[x - r, y + r * 0.3], [x + r, y + r * 0.3], [x, y - r * 1.6]],
                               "fill": "#245A28", "opacity": 0.85})
        elif theme in ("desert", "canyon"):
            if rnd.random() < 0.5:
                shapes.append({"type": "roundrect", "x": x - 6, "y": y - r, "w": 12, "h": r * 2, "r": 6, "fill": "#4E9A46",
                               "stroke": {"width": 2, "color": "#2E6A2A"}})
                shapes.append({"type": "roundrect", "x": x - 16, "y": y - r * 0.4, "w": 8, "h": r * 0.8, "r": 4, "fill": "#4E9A46"})
            else:
                shapes.append({"type": "polygon", "points": [[x - r * 1.4, y + r * 0.6], [x - r * 0.5, y - r], [x + r * 0.7, y - r * 0.7],
                                                             [x + r * 1.4, y + r * 0.6]],
                               "fill": {"type": "linear", "stops": [style["ground"], style["accent"]]},
                               "stroke": {"width": 2, "color": style["accent"]}})
        elif theme in ("lake", "marsh"):
            shapes.append({"type": "ellipse", "cx": x, "cy": y + r * 0.4, "rx": r * 0.9, "ry": r * 0.35, "fill": "#4EA85A"})
            for j in range(3):
                shapes.append({"type": "line", "points": [[x - 6 + j * 6, y + r * 0.4], [x - 8 + j * 8, y - r]], "width": 3,
                               "fill": "#3E7A3A"})
            shapes.append({"type": "ellipse", "cx": x - 8 + 8, "cy": y - r, "rx": 3, "ry": 7, "fill": "#8A5A2A"})
        elif theme == "crystal":
            shapes.append({"type": "polygon", "points": [[x, y - r * 1.3], [x + r * 0.6, y], [x, y + r * 0.5], [x - r * 0.6, y]],
                           "fill": {"type": "linear", "stops": ["#FFFFFF", "#9A78E0"]}, "stroke": {"width": 2, "color": "#5A3A98"}})
        elif theme == "snow":
            shapes.append({"type": "polygon", "points": [[x - r, y + r * 0.6], [x + r, y + r * 0.6], [x, y - r * 1.4]], "fill": "#4E7A6A"})
            shapes.append({"type": "polygon", "points": [[x - r * 0.5, y - r * 0.3], [x + r * 0.5, y - r * 0.3], [x, y - r * 1.4]],
                           "fill": "#FFFFFF"})
    # Small sprinkles: flowers, pebbles, snowflakes.
    dots = {"meadow": ["#FFE45A", "#FF8AA8", "#FFFFFF"], "forest": ["#E85A3A", "#FFE45A"], "blossom": ["#FFFFFF", "#FF7AA8"],
            "desert": ["#C8A060", "#FFF0C8"], "canyon": ["#A86A3A", "#F0C890"], "lake": ["#FFFFFF", "#FFE45A"],
            "marsh": ["#FFFFFF", "#C8E85A"], "crystal": ["#FFFFFF", "#D8C8FF"], "snow": ["#FFFFFF", "#DDE6F6"]}[theme]
    for _ in range(90):
        x, y = rnd.uniform(6, PIC_W - 6), rnd.uniform(6, PIC_H - 6)
        if free(x, y, -28):
            shapes.append({"type": "circle", "cx": x, "cy": y, "r": rnd.uniform(1.5, 3.5), "fill": rnd.choice(dots),
                           "opacity": 0.85})
    # The gutter between the two pages.
    shapes.append({"type": "rect", "x": PIC_W / 2 - 10, "y": 0, "w": 20, "h": PIC_H,
                   "fill": {"type": "linear", "x1": 0, "y1": 0, "x2": 1, "y2": 0, "stops": ["#00000000", "#00000040", "#00000000"]}})
    shapes.append({"type": "roundrect", "x": 1, "y": 1, "w": PIC_W - 2, "h": PIC_H - 2, "r": 8, "fill": False,
                   "stroke": {"width": 3, "color": style["accent"]}})
    return shapes


def picture_recipe(area, style, centres, chests, pond=None):
    return {"kind": "atlas", "output": "assets_mobile/map/mapPage%d-SD" % area, "padding": 2,
            "subTextures": [{"name": "brambleMap%d" % area, "width": PIC_W, "height": PIC_H,
                             "shapes": scenery(area, style, centres, chests, pond)}]}


def book_layout():
    return node("movie clip", "", 0, 0, 0, 0, children=[
        node("bitmap", "bookMap", 0, d(62), d(800), d(628), "map_book"),
        node("movie clip", "arrowLeft", d(-46), d(384), 0, 0, children=[node("bitmap", "", -23, -31, 47, 62, "map_arrow")]),
        node("movie clip", "arrowRight", d(846), d(384), 0, 0, children=[node("bitmap", "", -23, -31, 47, 62, "map_arrow")]),
        node("bitmap", "tundraBoxStars", d(290), d(684), d(220), d(76), "tundraBoxStars"),
        text("countryName", d(300), d(690), d(200), 26, "AREA", 20),
        text("stars", d(320), d(722), d(160), 22, "0/60", 18),
    ])


def clip_positions(area, centres, chests):
    """A free place of the page (stage units) for a decoration."""
    rnd = random.Random(area * 31)
    best = None
    for _ in range(2000):
        x, y = rnd.uniform(80, 720), rnd.uniform(120, 620)
        if abs(x - 400) < 70:
            continue
        gap = min(math.dist((x, y), c) for c in centres + chests)
        if best is None or gap > best[0]:
            best = (gap, x, y)
    return best[1], best[2]


def set_keyframes(anim, keys):
    path = os.path.join(ROOT, "tools/recipes/anims/%s.json" % anim)
    recipe = json.load(open(path))
    recipe["animation"]["keyframes"] = keys
    with open(path, "w") as out:
        json.dump(recipe, out, indent=2)
        out.write("\n")


def decorations(centres1, chests1, centres7, chests7):
    # Keyframes are in the clip's design units; the fish and the butterfly sit
    # at the page's origin, the frog 10 units left of and above it.
    fx, fy = clip_positions(1, centres1, chests1)
    set_keyframes("fishAnimation", [
        {"t": 0, "x": d(fx - 60), "y": d(fy - 30)}, {"t": 2, "x": d(fx + 10), "y": d(fy - 24)},
        {"t": 4, "x": d(fx - 60), "y": d(fy - 30)}])
    # The butterfly flutters about a free place of the right-hand page.
    bx, by = max(((x, y) for x, y in [clip_positions(100 + i, centres1, chests1) for i in range(8)] if x > 420),
                 default=(600, 300), key=lambda p: min(math.dist(p, c) for c in centres1))
    set_keyframes("butterflyFlight", [
        {"t": 0, "x": d(bx - 40), "y": d(by - 30)}, {"t": 1.5, "x": d(bx - 10), "y": d(by - 50)},
        {"t": 3, "x": d(bx + 10), "y": d(by - 25)}, {"t": 4.5, "x": d(bx - 25), "y": d(by - 10)},
        {"t": 6, "x": d(bx - 40), "y": d(by - 30)}])
    gx, gy = clip_positions(7, centres7, chests7)
    set_keyframes("frogJumpAnimation", [
        {"t": 0, "x": d(gx - 30 + 10), "y": d(gy - 30 + 10)}, {"t": 1, "x": d(gx + 10 + 10), "y": d(gy - 30 + 10)},
        {"t": 2, "x": d(gx - 30 + 10), "y": d(gy - 30 + 10)}])
    # The hovering figure flies about the book's lower right corner.
    set_keyframes("brambleHovering", [
        {"t": 0, "x": d(560), "y": d(676)}, {"t": 1.5, "x": d(566), "y": d(664)}, {"t": 3, "x": d(560), "y": d(676)}])


def write(path, value):
    with open(os.path.join(ROOT, path), "w") as out:
        json.dump(value, out, indent=1)
        out.write("\n")


def main():
    write("assets/assets/map/mapScene.json", book_layout())
    placed = {}
    for area, style in AREAS.items():
        centres = level_centres(area)
        chests = chest_places(area, centres)
        placed[area] = (centres, chests)
        write("assets/assets/map/countries/area%dMap.json" % area, page_layout(area, centres, chests))
        pond = clip_positions(area, centres, chests) if area in (1, 7) else None
        write("tools/recipes/map/mapPage%d.json" % area, picture_recipe(area, style, centres, chests, pond))
    decorations(*placed[1], *placed[7])


if __name__ == "__main__":
    main()
