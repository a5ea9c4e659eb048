"""Everything of the seed that is not a level: starting coins and lives,
boosters and the inventory, the shop, the settings, the events (daily
rewards and level-completion rewards) and the mystery chests."""

import hashlib

AREAS = 9
LEVELS = 20

START = {"sC": 600, "hC": 20, "e": 5}

# The deck-size and steering tables.
CURVE = [0, 0, 1, 1, 2, 0, 1, 1, 2, 3, 1, 2, 3, 4, 5, 2, 3, 4, 5, 5]
FAIL = [0, 0, 0.1, 0.15, 0.2, 0.25, 0.3, 0.35, 0.4, 0.5, 0.1, 0.15, 0.2, 0.25, 0.4, 0.35, 0.4, 0.45, 0.5, 0.6]
MAX_CARDS, MIN_CARDS = 30, 10
# Per area (by order number): board slots per deck card, and how much the
# deck cap is lowered.
DECK_DIVIDER = [2, 2.1, 2.1, 2.2, 2.2, 2.3, 2.3, 2.4, 2.4]
DIFFICULTY = [0, 1, 1, 2, 2, 3, 3, 4, 4]


def tables():
    return {"curve": CURVE, "fail": FAIL, "fudge": DIFFICULTY, "divider": DECK_DIVIDER,
            "max": MAX_CARDS, "min": MIN_CARDS}


def db_id(name):
    """A stable 24-digit database id for a record of the seed."""
    return hashlib.sha1(("quarryDeal seed " + name).encode()).hexdigest()[:24]


def _id(name):
    return {"$id": db_id(name)}


# ---- boosters and inventory -------------------------------------------------

# In-level boosters: gold price, boosters per purchase, starting count.
IN_LEVEL = [("booster_0", 8, 3, 2), ("booster_1", 6, 3, 2), ("booster_2", 12, 3, 1),
            ("booster_3", 4, 3, 3), ("booster_4", 10, 3, 1)]
# Pre-level boosters (points, extra cards, extra joker, extra time): silver price.
PRE_LEVEL = [("soft_booster_0", 150), ("soft_booster_1", 250), ("soft_booster_2", 300), ("soft_booster_3", 200)]


def boosters():
    out = []
    for name, gold, per_buy, _ in IN_LEVEL:
        out.append({"_id": _id(name), "cTy": 2, "oId": name, "ty": 1, "hC": gold, "sC": 0, "c2b": per_buy})
    for name, silver in PRE_LEVEL:
        out.append({"_id": _id(name), "cTy": 1, "oId": name, "ty": 1, "hC": 0, "sC": silver, "c2b": 1})
    return out


def inventory():
    return [{"ty": 1, "id": db_id(name), "c": count} for name, _, _, count in IN_LEVEL]


# ---- shop -------------------------------------------------------------------

# Gold packs are sold in the platform stores; their in-game type is the
# store's product id and their amounts are the amounts the stores credit.
GOLD_PACKS = [(50, 0.99), (100, 1.99), (250, 4.99), (600, 9.99), (1250, 19.99), (3000, 39.99)]
SILVER_PACKS = [(500, 10), (1000, 18), (2500, 40), (6000, 90), (15000, 200), (30000, 360)]
LIVES = [(1, 6, 3), (3, 15, 3), (5, 24, 3), (86400, 60, 4), (604800, 250, 4), (-1, 900, 4)]
JOKERS = [(1, 9), (3, 24)]
CARDS = [(5, 9), (10, 16)]


def _item(oid, kind, amount, rc=0, hc=0, sc=0, best=False):
    return {"_id": _id(oid), "oId": oid, "ty": kind, "c2b": amount, "rC": rc, "hC": hc, "sC": sc, "beO": best}


def shop_items():
    out = []
    for i, (amount, price) in enumerate(GOLD_PACKS):
        out.append(_item("hard_currency_pack_%d" % i, 2, amount, rc=price, best=i == 4))
    for i, (amount, gold) in enumerate(SILVER_PACKS):
        out.append(_item("soft_currency_pack_%d" % i, 1, amount, hc=gold, best=i == 4))
    for i, (amount, gold, kind) in enumerate(LIVES):
        out.append(_item("energy_pack_%d" % i, kind, amount, hc=gold, best=i == 4))
    for i, (amount, gold) in enumerate(JOKERS):
        out.append(_item("jocker_pack_%d" % i, 5, amount, hc=gold, best=i == 1))
    for i, (amount, gold) in enumerate(CARDS):
        out.append(_item("cards_pack_%d" % i, 6, amount, hc=gold, best=i == 1))
    return out


# ---- settings -----------------------------------------------------------------

DAILY_LAST_DAY = 7
DAILY_NEXT_POINTS = 25


def settings():
    pairs = [
        ("BOARD_CARD_TAKEN_POINTS", 1),
        ("JOCKER_LEFT_POINTS", 100),
        ("DECK_LEFT_POINTS", 30),
        ("SOFT_BOOSTER_JOCKERS_AMOUNT", 1),
        ("OBJECTIVE_CARD_TAKEN_POINTS", 100),
        ("REMOVED_OBSTACLE", 50),
        ("COINS_PER_STAR", 20),
        ("SOFT_BOOSTER_TIME_ADD", 10),
        ("SOFT_BOOSTER_CARDS_ADD_AMOUNT", 5),
        ("SOFT_BOOSTER_POINTS_ADD", 10),
        ("POINTS_PER_SECOND", 10),
        ("energy.max", 5),
        ("minigame.energy.lost", -1),
        ("energy.refill", 1),
        ("energy.refill.mins", 1),
        ("MAXCARDSINDECK", MAX_CARDS),
        ("MINCARDSINDECK", MIN_CARDS),
        ("LEVELSDIFFICULTYCURVE", ",".join(str(v) for v in CURVE)),
        ("FAILPROB", ",".join(("%g" % v) for v in FAIL)),
        ("AREA_UNLOCK_DELAY", 0),
        ("DO_AREA_BLOCKING", False),
        ("AREA_UNLOCK_COST", 0),
        ("daily_raffle.last_day", DAILY_LAST_DAY),
        ("daily_raffle.next_points", DAILY_NEXT_POINTS),
    ]
    return [{"k": k, "v": v} for k, v in pairs]


# ---- events -----------------------------------------------------------------

# The day's reward of days 1 to 7 (silver, or gold on day 5) and the extra
# prizes of the plates with their chances.
DAILY = [(2, 50), (2, 75), (2, 100), (2, 150), (3, 5), (2, 200), (2, 300)]


def _extra_prizes(day):
    booster = "booster_%d" % (day % 5)
    return [
        {"ty": 1, "v": booster, "prob": 0.4},
        {"ty": 2, "v": 25 * day, "prob": 0.3},
        {"ty": 4, "v": 1, "prob": 0.2},
        {"ty": 3, "v": 1 + day // 3, "prob": 0.1},
    ]


def events():
    out = []
    for d, (kind, value) in enumerate(DAILY, start=1):
        out.append({"ty": 1, "d": d, "r": [{"ty": kind, "v": value}], "rR": _extra_prizes(d)})
    for a in range(AREAS):
        area = "area%d" % (a + 1)
        base = 20 + 2 * a
        # Silver per star: the first win of a level pays most, replays less.
        out.append({"ty": 2, "cId": area, "mnLvl": 1, "mxLvl": LEVELS - 1,
                    "lcr0": [{"ty": 2, "v": base}], "lcr1": [{"ty": 2, "v": base // 2}],
                    "lcr2": [{"ty": 2, "v": base // 4}]})
        # The last level of an area pays a completion bonus.
        out.append({"ty": 2, "cId": area, "mnLvl": LEVELS, "mxLvl": LEVELS,
                    "lcr0": [{"ty": 2, "v": 2 * base + 10}], "lcr1": [{"ty": 2, "v": base}],
                    "lcr2": [{"ty": 2, "v": base // 2}]})
    return out


# ---- chests -------------------------------------------------------------------

def chests():
    """Two chests per area. A chest opens on the star total over all areas,
    so the stars asked for follow a player who wins about two stars a level."""
    out = []
    for a in range(AREAS):
        area = "area%d" % (a + 1)
        for m, (stars_in_area, rewards) in enumerate(_chest_rewards(a), start=1):
            name = "%s_chest_%d" % (area, m)
            out.append({"_id": _id(name), "oId": name, "cID": area, "nST": 40 * a + stars_in_area,
                        "r": rewards, "x_unlocked": False, "x_collected": False})
    return out


def _chest_rewards(a):
    first = [{"ty": 1, "v": "booster_%d" % (a % 5)}, {"ty": 1, "v": "booster_3"},
             {"ty": 2, "v": 100 + 50 * a}]
    second = [{"ty": 1, "v": "booster_%d" % ((a + 2) % 5)}, {"ty": 1, "v": "booster_%d" % ((a + 2) % 5)},
              {"ty": 1, "v": "booster_4"}, {"ty": 2, "v": 200 + 75 * a}, {"ty": 3, "v": 3 + a}]
    return [(15, first), (35, second)]
