"""Board patterns and the layouts built from them.

A pattern gives card places in drawing order (a later card lies above an
earlier one); a layout puts a few patterns side by side on the board and
takes one size step, so that a level can ask for a board of about N cards.
Places are card centres in design units, rotations in degrees."""

import math

from cover import CARD_H_DESIGN as CH
from cover import CARD_W_DESIGN as CW
from cover import cover_lists

# The part of the 800 x 600 design area a board may cover: below the level's
# top bar (boosters, objective stars and combo bar end at y 74) and above
# the deck, hand, joker slot and buttons (from y 450 down). Whole card
# images, turned as they lie, stay inside it; centres also stay within
# x 40 ... 760.
FREE_X = (0, 800)
FREE_Y = (76, 450)
CENTRE_X = (40, 760)
MID_X = 400
# The first row of plain cards, the first row of doubled cards (whose hidden
# card sits 8 units higher), the lowest row, and the height between.
TOP = 130
TOP_DOUBLED = 139
BOTTOM = 396
HEIGHT = BOTTOM - TOP
# Kept for the layouts that are laid out across the board.
BOX_X = (60, 740)


def _card(x, y, rot=0):
    return {"x": int(round(x)), "y": int(round(y)), "rotation": int(round(rot))}


# ---- patterns -------------------------------------------------------------

def peak(cx, top, rows, dy=45, pitch=CW):
    """Rows of 1, 2, 3 ... cards, the widest in front: each card lies over
    the two above it, and the whole front row is open."""
    out = []
    for r in range(rows):
        for i in range(r + 1):
            out.append(_card(cx + (i - r / 2) * pitch, top + r * dy))
    return out


def vault(cx, top, rows, dy=45, pitch=CW):
    """The other way up: the widest row at the back and one card in front,
    which is the only open card."""
    out = []
    for r in range(rows):
        n = rows - r
        for i in range(n):
            out.append(_card(cx + (i - (n - 1) / 2) * pitch, top + r * dy))
    return out


def wall(cx, top, n, rows, dy=42, pitch=CW):
    """Brick rows of n and n - 1 cards; each row lies over the one behind."""
    out = []
    for r in range(rows):
        m = n - (r % 2)
        for i in range(m):
            out.append(_card(cx + (i - (m - 1) / 2) * pitch, top + r * dy))
    return out


def pile(x, y, k, dx=5, dy=-7):
    """k cards nearly on top of each other; only the last is open."""
    return [_card(x + i * dx, y + i * dy) for i in range(k)]


def column(x, top, k, dy=28):
    """A hanging column: each card over the lower part of the one before."""
    return [_card(x, top + i * dy) for i in range(k)]


def fan(cx, top, k, step=12, radius=190):
    """Cards turned about a point below them, each over its left neighbour."""
    out = []
    for i in range(k):
        a = (i - (k - 1) / 2) * step
        r = math.radians(a)
        out.append(_card(cx + radius * math.sin(r), top + radius * (1 - math.cos(r)), a))
    return out


def row(cx, y, n, pitch=CW + 4):
    """Cards side by side; below a card's width apart each covers the last."""
    return [_card(cx + (i - (n - 1) / 2) * pitch, y) for i in range(n)]


def diamond(cx, top, widths, dy=40, pitch=CW):
    out = []
    for r, m in enumerate(widths):
        for i in range(m):
            out.append(_card(cx + (i - (m - 1) / 2) * pitch, top + r * dy))
    return out


def ring(cx, cy, k, rx=150, ry=95):
    """Cards round an oval, each over the one before."""
    out = []
    for i in range(k):
        a = 2 * math.pi * i / k - math.pi / 2
        out.append(_card(cx + rx * math.cos(a), cy + ry * math.sin(a), math.degrees(a) + 90 if k >= 10 else 0))
    return out


def stairs(x, top, k, dx=42, dy=34):
    """A diagonal run of cards, each over the one before."""
    return [_card(x + i * dx, top + i * dy) for i in range(k)]


def doubled(cards, dx=-6, dy=-8):
    """Every place twice: under each card another one, moved by (dx, dy) so
    that its edge shows."""
    return [_card(c["x"] + dx, c["y"] + dy, c["rotation"]) for c in cards] + cards


# ---- layouts --------------------------------------------------------------
# Each layout takes a size step k (1 = smallest) and gives a list of groups;
# the groups are drawn one after another.

def _dy(rows, most, top=TOP, bottom=BOTTOM):
    """Row spacing: at most `most`, and the last row no lower than bottom."""
    return most if rows < 2 else min(most, (bottom - top) / (rows - 1))


def l_peak(k):
    rows = 2 + k
    return [peak(MID_X, TOP, rows, dy=_dy(rows, 50))]


def l_twin_peaks(k):
    rows = 2 + k
    return [peak(215, TOP, rows, dy=_dy(rows, 50)), peak(585, TOP, rows, dy=_dy(rows, 50))]


def l_peak_piles(k):
    rows = 3 + (k + 1) // 2
    depth = 2 + k // 2
    step = -min(7, 180 / depth)
    return [pile(95, BOTTOM - 10, depth, dy=step), pile(705, BOTTOM - 10, depth, dy=step),
            peak(MID_X, TOP, rows, dy=_dy(rows, 48))]


def l_wall(k):
    n = 6 + (k + 1) // 3
    rows = 2 + k // 2
    return [wall(MID_X, TOP, n, rows, dy=_dy(rows, 48))]


def l_fans(k):
    cards = min(9, 4 + k)
    step = min(11, 70 / (cards - 1))
    return [fan(215, TOP + 14, cards, step=step), fan(585, TOP + 14, cards, step=step),
            row(MID_X, BOTTOM - 20, min(7, 3 + k // 2), pitch=CW + 6)]


def l_vault(k):
    rows = 3 + (k + 1) // 2
    side = 2 + k // 2
    return [column(90, TOP, side, dy=_dy(side, 28)), column(710, TOP, side, dy=_dy(side, 28)),
            vault(MID_X, TOP, rows, dy=_dy(rows, 50))]


def l_columns(k):
    cols = 5 + (k + 1) // 3
    depth = 3 + k // 2
    pitch = min(CW + 8, (BOX_X[1] - BOX_X[0]) / (cols - 1)) if cols > 1 else CW
    return [column(MID_X + (c - (cols - 1) / 2) * pitch, TOP, depth, dy=_dy(depth, 32)) for c in range(cols)]


def l_diamond(k):
    w = [1, 2, 3, 2, 1] if k < 3 else [1, 2, 3, 4, 3, 2, 1] if k < 6 else [2, 3, 4, 5, 4, 3, 2]
    side = 3 + k // 2
    return [fan(130, TOP + 40, side, step=14, radius=150), fan(670, TOP + 40, side, step=14, radius=150),
            diamond(MID_X, TOP, w, dy=_dy(len(w), 45))]


def l_bridges(k):
    piles = 4 + (k + 1) // 3
    depth = 2 + k // 3
    pitch = min(2 * CW, (BOX_X[1] - BOX_X[0] - 40) / (piles - 1))
    xs = [MID_X + (p - (piles - 1) / 2) * pitch for p in range(piles)]
    groups = [pile(x, BOTTOM - 4, depth, dy=-6) for x in xs]
    groups.append([_card((xs[p] + xs[p + 1]) / 2, BOTTOM - 62) for p in range(piles - 1)])
    groups.append(row(MID_X, TOP, min(piles + 1, 8), pitch=CW + 6))
    return groups


def l_ring(k):
    cards = 8 + k
    return [ring(MID_X, 263, cards, rx=255, ry=122), pile(MID_X - 8, 272, min(5, 2 + k // 3), dx=4, dy=-6)]


def l_stairs(k):
    steps = 3 + (k + 1) // 2
    lanes = 2 + k // 3
    lane_gap = 50
    dy = min(34, (HEIGHT - (lanes - 1) * lane_gap) / (steps - 1))
    groups = []
    for lane in range(lanes):
        top = TOP + lane * lane_gap
        groups.append(stairs(90, top, steps, dy=dy))
        groups.append([_card(800 - c["x"], c["y"]) for c in stairs(90, top, steps, dy=dy)])
    return groups


def l_deep_wall(k):
    n = 6 + k // 4
    rows = 2 + k // 3
    return [doubled(wall(MID_X, TOP_DOUBLED, n, rows, dy=_dy(rows, 50, TOP_DOUBLED)))]


def l_towers(k):
    """Three small peaks in which every place holds two cards."""
    span = (BOX_X[1] - BOX_X[0] - 2 * CW) / 2
    xs = [MID_X - span, MID_X, MID_X + span]
    rows = 2 if k == 1 else 3
    return [doubled(peak(x, TOP_DOUBLED + 40, rows, dy=48), dx=0, dy=-9) for x in xs]


def l_double_peak(k):
    """A peak in which every place holds two cards."""
    rows = 3 + k
    return [doubled(peak(MID_X, TOP_DOUBLED, rows, dy=_dy(rows, 50, TOP_DOUBLED)), dx=-5, dy=-8)]


def l_twin_vaults(k):
    rows = 3 + (k + 1) // 2
    top = TOP_DOUBLED if k % 2 == 0 else TOP
    vaults = [vault(x, top, rows, dy=_dy(rows, 48, top)) for x in (220, 580)]
    if k % 2 == 0:
        vaults = [doubled(v, dx=-5, dy=-8) for v in vaults]
    return vaults


def l_fan_wall(k):
    """An arc of cards at the back and a brick wall in front of it."""
    arc = min(13, 8 + k // 2)
    n = 6 + (k + 1) // 3
    rows = 2 + k // 2
    return [fan(MID_X, TOP + 8, arc, step=min(9.5, 110 / (arc - 1)), radius=420),
            wall(MID_X, TOP + 80, n, rows, dy=_dy(rows, 40, TOP + 80))]


def l_castle(k):
    """Two hanging columns as towers, a wall between them and a small peak
    in front."""
    depth = 3 + k // 3
    n = 5 + (k + 1) // 4
    rows = 2 + k // 3
    front = 2 + (k >= 4)
    return [column(90, TOP, depth, dy=_dy(depth, 30)), column(710, TOP, depth, dy=_dy(depth, 30)),
            wall(MID_X, TOP, n, rows, dy=_dy(rows, 42, TOP, BOTTOM - 45 * front)),
            peak(MID_X, BOTTOM - 45 * (front - 1), front, dy=45)]


LAYOUTS = {
    "peak": l_peak,
    "twin_peaks": l_twin_peaks,
    "peak_piles": l_peak_piles,
    "wall": l_wall,
    "fans": l_fans,
    "vault": l_vault,
    "columns": l_columns,
    "diamond": l_diamond,
    "bridges": l_bridges,
    "ring": l_ring,
    "stairs": l_stairs,
    "deep_wall": l_deep_wall,
    "towers": l_towers,
    "double_peak": l_double_peak,
    "twin_vaults": l_twin_vaults,
    "fan_wall": l_fan_wall,
    "castle": l_castle,
}


def image_box(card):
    """The box a card image covers, turned as it lies, in design units."""
    a = math.radians(card["rotation"])
    hx = abs(math.cos(a)) * CW / 2 + abs(math.sin(a)) * CH / 2
    hy = abs(math.sin(a)) * CW / 2 + abs(math.cos(a)) * CH / 2
    return card["x"] - hx, card["y"] - hy, card["x"] + hx, card["y"] + hy


def inside(card):
    left, top, right, bottom = image_box(card)
    return (FREE_X[0] <= left and right <= FREE_X[1] and FREE_Y[0] <= top and bottom <= FREE_Y[1]
            and CENTRE_X[0] <= card["x"] <= CENTRE_X[1])


MIN_OPEN = 2


def build(name, k):
    """The cards of a layout at size step k, in drawing order, or None when
    that step does not fit on the board or leaves fewer than MIN_OPEN cards
    open."""
    cards = [c for group in LAYOUTS[name](k) for c in group]
    if not all(inside(c) for c in cards):
        return None
    covered_by = cover_lists([dict(c, childIndex=i) for i, c in enumerate(cards)])
    if sum(1 for ups in covered_by if not ups) < MIN_OPEN:
        return None
    return cards


def sizes(name, steps=range(1, 13)):
    return {k: len(b) for k in steps for b in [build(name, k)] if b is not None}


def closest(name, target):
    """The size step of a layout whose card count is nearest to target."""
    best = None
    for k, n in sizes(name).items():
        if best is None or abs(n - target) < abs(best[1] - target):
            best = (k, n)
    return best
