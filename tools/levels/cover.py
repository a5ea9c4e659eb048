"""The game's cover rule, measured exactly as the board view measures it:
an upper card (later in the board list) covers a lower one when their
bounding boxes share an area and one of ten probe points hits - the lower
image's corners moved 6 units inwards and the point at a sixth of its size,
taken into the upper image, and the upper image's moved-in corners and
centre, taken into the lower image. Units are stage units (design x 1.28);
a card image is 96 x 134 of them and turns about its centre."""

import math

SCALE = 1.28
CARD_W = 96.0
CARD_H = 134.0
INSET = 6.0

# A card image in design units, for laying boards out.
CARD_W_DESIGN = CARD_W / SCALE
CARD_H_DESIGN = CARD_H / SCALE


def slot_rotation(degrees):
    """Rotation in radians as a dealt card holds it: degrees turned into
    radians, then cut toward zero to two decimals."""
    rad = degrees * math.pi / 180.0
    return math.trunc(rad * 100) / 100.0


def placement(slot):
    """Resting placement of the card dealt into a slot: (x, y, rotation)."""
    return (math.trunc(slot["x"]) * SCALE, math.trunc(slot["y"]) * SCALE, slot_rotation(slot["rotation"]))


def _to_board(p, lx, ly):
    c, s = math.cos(p[2]), math.sin(p[2])
    dx, dy = lx - CARD_W / 2, ly - CARD_H / 2
    return p[0] + c * dx - s * dy, p[1] + s * dx + c * dy


def _to_local(p, bx, by):
    c, s = math.cos(p[2]), math.sin(p[2])
    dx, dy = bx - p[0], by - p[1]
    return c * dx + s * dy + CARD_W / 2, -s * dx + c * dy + CARD_H / 2


def bounding_box(p):
    c, s = abs(math.cos(p[2])), abs(math.sin(p[2]))
    hx = c * CARD_W / 2 + s * CARD_H / 2
    hy = s * CARD_W / 2 + c * CARD_H / 2
    return p[0] - hx, p[1] - hy, p[0] + hx, p[1] + hy


def _share_area(a, b):
    return min(a[2], b[2]) > max(a[0], b[0]) and min(a[3], b[3]) > max(a[1], b[1])


def _probes_hit(frm, into, ex, ey):
    i, w, h = INSET, CARD_W, CARD_H
    for lx, ly in ((i, i), (w - i, i), (w - i, h - i), (i, h - i), (ex, ey)):
        bx, by = _to_board(frm, lx, ly)
        qx, qy = _to_local(into, bx, by)
        if 0 <= qx < w and 0 <= qy < h:
            return True
    return False


def covers(upper, lower):
    if not _share_area(bounding_box(upper), bounding_box(lower)):
        return False
    return _probes_hit(lower, upper, CARD_W / 6, CARD_H / 6) or _probes_hit(upper, lower, CARD_W / 2, CARD_H / 2)


def cover_lists(slots):
    """For slots in drawing order: for each slot the later slots that cover it."""
    places = [placement(s) for s in slots]
    n = len(places)
    return [[j for j in range(i + 1, n) if covers(places[j], places[i])] for i in range(n)]
