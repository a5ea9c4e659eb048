#!/usr/bin/env python3
"""Builds the seed configuration of the game, "./localConfig.json": nine
areas of twenty levels, the starting coins, lives and boosters, the shop,
the settings, the events and the mystery chests.

    python3 tools/levels/make_seed.py -o assets/localConfig.json
    python3 tools/levels/make_seed.py --report -o /dev/null    # numbers per level

Each level gets its board from plan.py. It is then played many times by the
rules model of sim.py, and its goal cards are moved deeper or shallower
until the model's player wins about the level's target share of games
(with a joker more, then fewer face-down cards, when even shallow goal
cards are too hard). The clock and the points target of a level are set
from the games won. The same code always gives the same file."""

import sys

sys.dont_write_bytecode = True

import argparse  # noqa: E402
import multiprocessing  # noqa: E402
import os  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import boards  # noqa: E402
import economy  # noqa: E402
import jsonfmt  # noqa: E402
import plan  # noqa: E402
import sim  # noqa: E402
import tutorial  # noqa: E402
from rng import Rng  # noqa: E402

SEED = 0x5EED2024
GAMES = 200
MAX_JOKERS = 4
# The least share of games any level may leave the model's player, and how
# near its target a level must come.
WIN_FLOOR = 0.3
TOLERANCE = 0.07


def level_key(area, number):
    return "area%d_level_%d" % (area + 1, number)


def win_target(area, number):
    """The share of games the model's player should win: high at the start
    of the game, lower as it goes on, a little higher on the rest levels."""
    t = (number - 1) / (plan.LEVELS - 1)
    rest = 0.05 if number in (6, 11, 16) else 0.0
    return 0.93 - 0.055 * area - 0.12 * t + rest


def plan_levels():
    """Every level with its layout, chosen in map order (two levels in a row
    never share a layout)."""
    jobs = []
    previous = None
    for area in range(plan.AREAS):
        for number in range(1, plan.LEVELS + 1):
            job = {"area": area, "number": number, "global": area * plan.LEVELS + number,
                   "key": level_key(area, number)}
            pinned = plan.PINNED.get(job["key"], {})
            if (area, number) in tutorial.LEVELS:
                job["layout"] = "tutorial"
            elif "layout" in pinned:
                job["layout"] = pinned["layout"]
                size = plan.Params(area, number).size
                job["step"] = pinned.get("step") or boards.closest(pinned["layout"], size)[0]
            else:
                job["layout"], job["step"] = plan.choose_layout(plan.Params(area, number), previous)
            previous = job["layout"]
            jobs.append(job)
    return jobs


def deck_cards(slots, area, number, g):
    """The level's own deck size: what the tables give for its board, or a
    whole pack with the board, so that the bounds of the deck sizing leave
    it as it is."""
    d, _ = sim.table_deck(economy.tables(), len(slots), g, number, area, Rng(0))
    return max(d, 52 - len(slots))


def make_level(job, overrides):
    area, number = job["area"], job["number"]
    rng = Rng(SEED).fork(job["key"])
    p = plan.Params(area, number)
    if job["layout"] == "tutorial":
        slots, jokers = tutorial.LEVELS[(area, number)]()
    else:
        slots = plan.lay_out(p, rng.fork("board"), job["layout"], job["step"], overrides)
        jokers = overrides.get("jokers", p.jokers)
    first, second = plan.combo_rows(p, rng.fork("combo"))
    data = {"jokerValue": jokers, "levelTime": 0, "deckCards": deck_cards(slots, area, number, job["global"]),
            "objectives": [1, 1, 1, 0], "combo": {"first": first, "second": second}}
    return p, slots, data


def play(job, slots, data, games):
    level = sim.Level(slots, data, (job["global"], job["number"], job["area"]),
                      tutorial.forced_ranks(job["key"]))
    return sim.measure(level, economy.tables(), Rng(SEED).fork("play", job["key"]), games)


def quantile(values, q):
    values = sorted(values)
    return values[min(len(values) - 1, int(q * len(values)))] if values else 0


def calibrate(job, games):
    """The level, with its goal cards set so deep that the model's player
    wins about the target share of games: the goal reach is bisected; when
    even shallow goal cards are too hard, a joker more (up to MAX_JOKERS),
    then fewer face-down cards. Gives the best try and the number of tries."""
    area, number = job["area"], job["number"]
    target = win_target(area, number)
    p0 = plan.Params(area, number)
    pinned = {k: v for k, v in plan.PINNED.get(job["key"], {}).items() if k not in ("layout", "step")}
    overrides = dict(pinned)

    def measure():
        p, slots, data = make_level(job, overrides)
        results = play(job, slots, data, games)
        return p, slots, data, results, sum(r["won"] for r in results) / games

    def rank(t):
        return (t[4] >= WIN_FLOOR, -abs(t[4] - target))

    if job["layout"] == "tutorial":
        return measure(), 0
    best, tries = None, 0
    for _ in range(MAX_JOKERS + 2):
        lo, hi = 0.04, 0.9
        overrides["reach"] = pinned.get("reach", p0.reach)
        for _ in range(7 if "reach" not in pinned else 1):
            got = measure()
            tries += 1
            if best is None or rank(got) > rank(best):
                best = got
            if abs(got[4] - target) <= TOLERANCE:
                return best, tries
            if got[4] < target:
                hi = overrides["reach"]
            else:
                lo = overrides["reach"]
            overrides["reach"] = (lo + hi) / 2
            if hi - lo < 0.02:
                break
        if best[4] > target:
            break
        jokers = overrides.get("jokers", p0.jokers)
        if jokers < MAX_JOKERS and "jokers" not in pinned:
            overrides["jokers"] = jokers + 1
        elif "face_down" not in pinned:
            overrides["face_down"] = overrides.get("face_down", p0.face_down) * 0.6
        else:
            break
    return best, tries


def tune(args):
    """Makes one level, measures it, and sets its clock and points target."""
    job, games = args
    area, number = job["area"], job["number"]
    (p, slots, data, results, share), tries = calibrate(job, games)
    wins = [r for r in results if r["won"]]
    if share < WIN_FLOOR:
        raise SystemExit("%s: the model's player wins only %.2f of the games" % (job["key"], share))

    # The clock: about half the games won (fewer in later areas) end in time.
    level_time = 0
    if p.timed:
        q = 0.55 - 0.02 * area
        level_time = max(30, 5 * -(-int(quantile([r["elapsed"] for r in wins], q) + 1) // 5))
    data["levelTime"] = level_time
    for r in results:
        added = r["time_added"]
        r["time_star"] = level_time > 0 and r["elapsed"] < level_time + added
        bonus = int(level_time + added - r["elapsed"]) if r["won"] and r["time_star"] else 0
        r["total"] = r["points"] + bonus * sim.POINTS_PER_SECOND

    # The points target: reached by a bit more than half the games won at
    # first, by fewer in later areas.
    target = 0
    if plan.objectives_for(p, 1, len(slots))[2]:
        q = 0.35 + 0.03 * area
        target = max(100, 10 * (quantile([r["total"] for r in wins], q) // 10))
    data["objectives"] = plan.objectives_for(p, target, len(slots))
    kinds = [k for k in range(4) if data["objectives"][k]]

    def star(r, k):
        return (r["won"], r["cleared"], r["total"] >= target, r["time_star"])[k]

    model = sim.Level(slots, data, (0, 1, 0))
    stats = {"key": job["key"], "layout": job["layout"], "cards": len(slots), "deck": data["deckCards"],
             "reach": len(plan.required(model.covered_by, [i for i in range(model.n) if model.goal[i]],
                                        model.special)),
             "jokers": data["jokerValue"], "goals": sum(model.goal), "faceDown": model.n - sum(model.face_up),
             "specials": sorted(k for k in model.special if k), "time": level_time, "target": target,
             "stars": [sum(1 for r in results if star(r, k)) / games for k in kinds],
             "aim": win_target(area, number), "tries": tries}
    return {"x_no": number, "cardsDefinition": slots, "levelData": data}, stats


def check_level(key, slots):
    """The rules every board keeps; a broken one stops the build."""
    def fail(why):
        raise SystemExit("%s: %s" % (key, why))

    for s in slots:
        if not boards.inside(s):
            fail("card %d lies outside the free part of the board" % s["childIndex"])
    level = sim.Level(slots, {"jokerValue": 0, "levelTime": 0, "deckCards": 0, "objectives": []}, (0, 1, 0))
    kinds = level.special
    if not any(not level.covered_by[i] and level.face_up[i] and kinds[i] not in ("DIRTY", "FLY")
               for i in range(level.n)):
        fail("no open face-up card to start with")
    if kinds.count("FLY") > kinds.count("FLY_FLAP"):
        fail("more fly-covered cards than sponges")
    memo = {}
    for i in range(level.n):
        if kinds[i] in ("DIRTY", "FLY"):
            held = [b for b in plan.closure(level.covers, i, memo) if kinds[b] in ("DIRTY", "FLY", "FLY_FLAP")]
            if held:
                fail("%s card %d lies over the %s card %d" % (kinds[i], i, kinds[held[0]], held[0]))
    if not any(level.goal):
        fail("no goal card")


def build(games, jobs_count):
    jobs = plan_levels()
    work = [(job, games) for job in jobs]
    if jobs_count > 1:
        with multiprocessing.Pool(jobs_count) as pool:
            done = pool.map(tune, work, chunksize=1)
    else:
        done = [tune(w) for w in work]

    countries = {}
    for a in range(plan.AREAS):
        countries["area%d" % (a + 1)] = {"x_order": a, "x_deckdiv": economy.DECK_DIVIDER[a],
                                         "x_difficulty": economy.DIFFICULTY[a]}
    first_seen = {}
    for job, (record, _) in zip(jobs, done):
        check_level(job["key"], record["cardsDefinition"])
        for s in record["cardsDefinition"]:
            if s["isSpecial"]:
                first_seen.setdefault(s["specialType"], (job["area"], job["number"]))
        countries["area%d" % (job["area"] + 1)]["level_%d" % job["number"]] = record
    for kind, where in plan.INTRO.items():
        if first_seen.get(kind) != where:
            raise SystemExit("%s first comes on %s, not on %s" % (kind, first_seen.get(kind), where))

    seed = {
        "sC": economy.START["sC"],
        "hC": economy.START["hC"],
        "e": economy.START["e"],
        "x_inventory": economy.inventory(),
        "x_boosters": economy.boosters(),
        "x_shop_items": economy.shop_items(),
        "x_settings": economy.settings(),
        "x_events": economy.events(),
        "x_chests": economy.chests(),
        "x_countries": countries,
    }
    return seed, [stats for _, stats in done]


def report(stats, out):
    out.write("%-16s %-11s %5s %5s %4s %3s %3s %3s %-28s %4s %6s  %s\n" % (
        "level", "layout", "cards", "reach", "deck", "jk", "gl", "fd", "specials", "time", "target",
        "stars (share of games)"))
    for s in stats:
        specials = ",".join(s["specials"]) or "-"
        if len(specials) > 28:
            specials = specials[:27] + "+"
        out.write("%-16s %-11s %5d %5d %4d %3d %3d %3d %-28s %4d %6d  %s  (aim %.2f, %d tries)\n" % (
            s["key"], s["layout"], s["cards"], s["reach"], s["deck"], s["jokers"], s["goals"], s["faceDown"],
            specials, s["time"], s["target"], " ".join("%.2f" % v for v in s["stars"]), s["aim"], s["tries"]))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("-o", "--out", help="write the seed here instead of to standard output")
    parser.add_argument("--report", action="store_true", help="print the numbers of every level to stderr")
    parser.add_argument("--games", type=int, default=GAMES, help="games played per try (default %d)" % GAMES)
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1, help="levels measured at once")
    args = parser.parse_args()
    seed, stats = build(args.games, args.jobs)
    text = jsonfmt.dumps(seed) + "\n"
    if args.out:
        with open(args.out, "w") as f:
            f.write(text)
    else:
        sys.stdout.write(text)
    if args.report:
        report(stats, sys.stderr)


if __name__ == "__main__":
    main()
