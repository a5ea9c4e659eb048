"""How each level is made: the difficulty of a level from its area and its
number, the board it gets, and the marks laid on that board (face-down
cards, goal cards, special cards), the combo rows and the objectives.

Everything here is decided by a generator seeded from the level's own name,
so changing one level never changes another."""

import boards
from cover import cover_lists

AREAS = 9
LEVELS = 20

# Where each special kind comes in: (area index, level number).
INTRO = {"ON_FIRE": (0, 6), "FLY": (0, 18), "FLY_FLAP": (0, 18), "DIRTY": (1, 10)}

# Levels with a clock (level numbers); never a level that brings in a kind.
# Later areas have more of them.
TIMED = {0: (9, 14), 1: (4, 9, 14, 19), 2: (4, 9, 14, 19), 3: (4, 9, 14, 19),
         4: (3, 7, 9, 14, 17, 19), 5: (3, 7, 9, 12, 14, 17, 19), 6: (3, 7, 9, 12, 14, 17, 19),
         7: (2, 4, 7, 9, 12, 14, 17, 19), 8: (2, 4, 7, 9, 12, 14, 17, 19)}

# Levels changed by hand, by key: any of "layout" and "step" (the board),
# "goals", "reach", "jokers", "face_down" and "specials" (a record of counts
# by kind). Pinned values are kept as they are; the calibration only moves
# what is not pinned. For example:
#     "area3_level_7": {"layout": "vault", "step": 5, "jokers": 2},
PINNED = {
}

# Layouts by size class, in the order a run of levels takes them.
SMALL = ["peak", "twin_peaks", "fans", "castle", "ring", "diamond", "peak_piles", "double_peak", "bridges",
         "fan_wall", "wall", "twin_vaults"]
MEDIUM = ["peak_piles", "wall", "castle", "bridges", "columns", "diamond", "vault", "fan_wall", "fans", "stairs",
          "twin_peaks", "double_peak", "ring", "towers", "deep_wall", "twin_vaults"]
LARGE = ["columns", "deep_wall", "castle", "peak_piles", "wall", "double_peak", "vault", "bridges", "fan_wall",
         "twin_vaults", "peak"]


def is_timed(area, number):
    numbers = TIMED.get(area, ())
    if any(INTRO[k] == (area, number) for k in INTRO):
        return False
    return number in numbers


def kind_allowed(kind, area, number):
    return (area, number) >= INTRO[kind]


class Params:
    """What a level asks of its board, rising with the area and, within an
    area, with the level number; levels 6, 11 and 16 rest a little."""

    def __init__(self, area, number):
        self.area, self.number = area, number
        t = (number - 1) / (LEVELS - 1)
        self.size = int(round(min(54, 17 + 3.6 * area + 8 * t - (3 if number in (6, 11, 16) else 0))))
        self.face_down = 0.0 if (area == 0 and number <= 3) else min(0.95, 0.2 + 0.09 * area + 0.2 * t)
        self.goals = max(1, min(5, int(round(2 + 0.3 * area + 1.0 * t))))
        # Share of the board that must be cleared to reach every goal card
        # (the goal cards and every card lying over one of them).
        self.reach = min(0.72, 0.25 + 0.048 * area + 0.12 * t - (0.05 if number in (6, 11, 16) else 0))
        self.jokers = 2 if area < 2 else 1
        self.timed = is_timed(area, number)


def _depths(covered_by):
    n = len(covered_by)
    depth = [0] * n
    for i in range(n - 1, -1, -1):
        if covered_by[i]:
            depth[i] = 1 + max(depth[j] for j in covered_by[i])
    return depth


def closure(links, i, memo):
    """Every card reached from card i through the links, all the way: with
    the lists of cards under each card, all cards below it; with the lists
    of cards over each card, all cards above it. memo is kept per list."""
    if i not in memo:
        out = set()
        for j in links[i]:
            out.add(j)
            out |= closure(links, j, memo)
        memo[i] = out
    return memo[i]


def _weighted_pick(rng, items, weight, k):
    pool = list(items)
    out = []
    while pool and len(out) < k:
        ws = [max(weight(i), 1e-6) for i in pool]
        r = rng.random() * sum(ws)
        for idx, w in enumerate(ws):
            r -= w
            if r <= 0 or idx == len(ws) - 1:
                out.append(pool.pop(idx))
                break
    return out


def required(covered_by, goals, special=None):
    """The cards that must leave the board (or be cleared) before every
    goal card is taken: the goal cards and all cards over them; when one of
    those is dirty, every dirty card and all cards over them (dirty cards
    are cleaned together once all lie open); for every fly-covered card
    among them, the nearest sponge still free and the cards over it."""
    special = special or [None] * len(covered_by)
    memo = {}
    need = set(goals)
    for g in goals:
        need |= closure(covered_by, g, memo)
    used_sponges = set()
    while True:
        grown = set(need)
        if any(special[i] == "DIRTY" for i in need):
            for d in (i for i, s in enumerate(special) if s == "DIRTY"):
                grown |= {d} | closure(covered_by, d, memo)
        for f in [i for i in need if special[i] == "FLY"]:
            if f in used_sponges:
                continue
            sponges = [s for s, k in enumerate(special) if k == "FLY_FLAP" and s not in used_sponges]
            if sponges:
                s = min(sponges, key=lambda s: len(closure(covered_by, s, memo) - grown))
                used_sponges.add(s)
                used_sponges.add(f)
                grown |= {s} | closure(covered_by, s, memo)
        if grown == need:
            return need
        need = grown


def pick_goals(rng, covered_by, count, reach, special):
    """Goal cards, one by one, each keeping the cards to clear near its
    share of `reach`; among the closest choices one is drawn. Special cards
    are never goal cards."""
    n = len(covered_by)
    chosen = set()
    for k in range(count):
        aim = reach * (k + 1) / count
        scored = []
        for i in range(n):
            if i in chosen or special[i] is not None:
                continue
            size = len(required(covered_by, chosen | {i}, special))
            scored.append((abs(size - aim), rng.random(), i))
        if not scored:
            break
        scored.sort()
        chosen.add(scored[rng.below(min(3, len(scored)))][2])
    return chosen


def special_counts(p, rng):
    """How many cards of each special kind a level gets."""
    area, number = p.area, p.number
    counts = {"ON_FIRE": 0, "DIRTY": 0, "FLY": 0, "FLY_FLAP": 0}
    if (area, number) == INTRO["ON_FIRE"]:
        counts["ON_FIRE"] = 2
        return counts
    if (area, number) == INTRO["FLY"]:
        counts["FLY"] = counts["FLY_FLAP"] = 2
        return counts
    if (area, number) == INTRO["DIRTY"]:
        counts["DIRTY"] = 3
        return counts
    if area == 0 and number in (1, 2):
        return counts
    # Kinds that may appear, and the chance that each does.
    share = min(0.85, 0.35 + 0.06 * area + 0.1 * (number - 1) / 19)
    kinds = [k for k in ("ON_FIRE", "DIRTY", "FLY") if kind_allowed(k, area, number)]
    # The level right after an introduction shows the new kind again.
    for k in kinds:
        intro_area, intro_number = INTRO[k]
        recent = (area == intro_area and 0 < number - intro_number <= 2)
        if recent or rng.chance(share):
            extra = area // 3
            if k == "ON_FIRE":
                counts[k] = 1 + rng.below(2 + extra)
            elif k == "DIRTY":
                counts[k] = 2 + rng.below(2 + extra)
            else:
                counts["FLY"] = 1 + rng.below(2 + extra)
                counts["FLY_FLAP"] = counts["FLY"] + (1 if area < 3 else 0)
    return counts


def lay_out(p, rng, layout_name, step, overrides=None):
    """The slots of one level: places from the layout, then the marks."""
    o = overrides or {}
    cards = boards.build(layout_name, step)
    slots = [dict(c) for c in cards]
    n = len(slots)
    covered_by = cover_lists([dict(c, childIndex=i) for i, c in enumerate(slots)])
    covers = [[] for _ in range(n)]
    for i, ups in enumerate(covered_by):
        for j in ups:
            covers[j].append(i)
    depth = _depths(covered_by)

    face_down = o.get("face_down", p.face_down)
    face = [True] * n
    for i in range(n):
        if depth[i] > 0 and rng.chance(min(0.98, face_down * (0.8 + 0.2 * depth[i]))):
            face[i] = False

    counts = o.get("specials") or special_counts(p, rng)
    special = [None] * n
    memo = {}
    locked_kinds = ("DIRTY", "FLY")

    def ok(i, kind):
        if special[i] is not None:
            return False
        if kind in locked_kinds:
            # A locked card must never lie over another locked card or a
            # sponge, or neither could ever be cleared.
            if any(special[b] in ("DIRTY", "FLY", "FLY_FLAP") for b in closure(covers, i, memo)):
                return False
        if kind in ("DIRTY", "FLY", "FLY_FLAP"):
            if any(special[j] in locked_kinds and i in closure(covers, j, memo) for j in range(n)):
                return False
        return True

    # Sponges first, on cards that are easy to reach; then fly-covered
    # cards, dirty cards and burning cards.
    order = [("FLY_FLAP", lambda i: 1.0 / (1 + depth[i])),
             ("FLY", lambda i: 1.0 + depth[i]),
             ("DIRTY", lambda i: 1.0 + 0.5 * depth[i]),
             ("ON_FIRE", lambda i: 2.0 / (1 + depth[i]))]
    for kind, weight in order:
        for _ in range(counts.get(kind, 0)):
            candidates = [i for i in range(n) if ok(i, kind)]
            if not candidates:
                break
            special[_weighted_pick(rng, candidates, weight, 1)[0]] = kind
    if sum(1 for s in special if s == "FLY") > sum(1 for s in special if s == "FLY_FLAP"):
        # Never more fly-covered cards than sponges to clean them.
        extra = sum(1 for s in special if s == "FLY") - sum(1 for s in special if s == "FLY_FLAP")
        for i in [i for i in range(n) if special[i] == "FLY"][:extra]:
            special[i] = None

    goals = min(o.get("goals", p.goals), n)
    goal_set = pick_goals(rng, covered_by, goals, o.get("reach", p.reach) * n, special)

    # At least two open face-up cards that nothing holds back.
    open_ones = [i for i in range(n) if depth[i] == 0]
    playable = [i for i in open_ones if face[i] and special[i] not in locked_kinds]
    for i in open_ones:
        if len(playable) >= 2:
            break
        if i not in playable:
            face[i] = True
            if special[i] in locked_kinds:
                special[i] = None
            playable.append(i)

    out = []
    index = {"ON_FIRE": 0, "DIRTY": 0, "FLY": 0, "FLY_FLAP": 0}
    for i, c in enumerate(slots):
        kind = special[i]
        if kind:
            index[kind] += 1
        out.append({"x": c["x"], "y": c["y"], "rotation": c["rotation"], "childIndex": i,
                    "isFaceUp": face[i], "isObjective": i in goal_set, "isSpecial": kind is not None,
                    "specialType": kind or "NONE", "specialIndex": index[kind] if kind else 0})
    return out


def choose_layout(p, previous):
    """A layout and size step near the level's board size, not the one the
    level before used."""
    pool = SMALL if p.size < 24 else MEDIUM if p.size < 40 else LARGE
    start = (p.area * 7 + p.number * 3) % len(pool)
    best = None
    for shift in range(len(pool)):
        name = pool[(start + shift) % len(pool)]
        if name == previous:
            continue
        k, count = boards.closest(name, p.size)
        miss = abs(count - p.size)
        if miss <= max(2, p.size // 8):
            return name, k
        if best is None or miss < best[2]:
            best = (name, k, miss)
    return best[0], best[1]


# ---- combo rows -----------------------------------------------------------

def combo_rows(p, rng):
    """Two rows of five rewards: for runs of 4, 8, 12, 16 and each card
    after the 16th. Longer runs pay better; harder levels give more help
    (cards and jokers) and fewer plain points."""
    a = p.area
    first = [("points", 10 + 5 * (a // 3)), None, None, None, ("points", 20 + 5 * (a // 2))]
    second = [("points", 20 + 5 * (a // 3)), None, None, None, ("points", 30 + 5 * (a // 2))]
    helpers = [("card", 1), ("jocker", 1), ("coins", 10 + 5 * (a // 3))]
    if p.timed:
        helpers.append(("time", 10))
    first[1] = helpers[rng.below(len(helpers))] if a > 0 or p.number > 5 else ("card", 1)
    second[1] = ("card", 2) if a >= 4 else ("card", 1)
    first[2] = ("jocker", 1) if rng.chance(0.5) else ("coins", 20 + 5 * a)
    second[2] = ("jocker", 1)
    first[3] = ("powerup", rng.below(5)) if rng.chance(0.6) else ("points", 60 + 10 * a)
    second[3] = ("powerup", rng.below(5))
    if p.timed and first[2][0] != "jocker":
        second[2] = ("time", 15)

    def entry(r):
        return {"bonus": r[0], "value": r[1], "addCard": r[0] == "card"}

    return [entry(r) for r in first], [entry(r) for r in second]


def objectives_for(p, points_target, cards):
    """Three objectives: the goal cards first (they decide the win), then
    all cards and points, or with a clock points and time (on small boards
    now and then all cards and time)."""
    if not p.timed:
        return [1, 1, points_target, 0]
    return [1, 1, 0, 1] if cards <= 30 and p.number % 2 == 0 else [1, 0, points_target, 1]
