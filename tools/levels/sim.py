"""A model of one level as the game plays it, and a reasonable player.

The model follows the game's rules: the deal from whole shuffled packs
(board in stacking order, the hand card, the deck in draw order, the
reserve), the deck size from the level and the tuning tables, the match
rule (one rank up or down, king and ace joining, a joker matching all),
freed cards turning face up, jokers, the four special kinds, the combo
rows, the points, the finish points, the stars and the steered mode that
shifts drawn and freed ranks away from the last face-up goal cards.

The player sees what a person sees (face-up cards, covered or not), plays
the move that opens the longest known run, burns a burning card when
nothing else fits, draws when stuck, and uses a joker when stuck with a
good run in sight or the deck nearly gone. Boosters are never used, so the
numbers err on the hard side."""

from cover import cover_lists

ACE, KING, JOKER = 0, 12, 13
THRESHOLDS = (4, 8, 12, 16)
OBSTACLE_POINTS = 50
CARD_POINTS = 1
GOAL_POINTS = 100
JOKER_LEFT_POINTS = 100
DECK_LEFT_POINTS = 30
POINTS_PER_SECOND = 10

# Seconds a player spends on each kind of action.
SECONDS = {"play": 2.0, "burn": 2.0, "draw": 1.4, "joker": 2.2}

LOOKAHEAD_NODES = 160
LOOKAHEAD_DEPTH = 6


def matches(hand, card):
    if (hand == KING and card == ACE) or (hand == ACE and card == KING):
        return True
    if hand == JOKER or card == JOKER:
        return True
    return abs(hand - card) == 1


def neighbours(r):
    return (KING if r == ACE else r - 1, ACE if r == KING else r + 1)


def table_deck(tables, slots, global_number, level_number, area_order, rng):
    """The deck size the tuning tables give a board, before the level's own
    bounds, and whether the level is steered. The first two levels of the
    game skip the tables."""
    if global_number <= 2:
        return 0, False
    fudge = tables["fudge"][area_order] if area_order < len(tables["fudge"]) else 0
    divider = tables["divider"][area_order] if area_order < len(tables["divider"]) else 1.2
    v = tables["curve"][level_number - 1] if level_number - 1 < len(tables["curve"]) else 0
    d = int(slots / divider) - v
    d = min(d, tables["max"] - (fudge + v))
    d = max(d, tables["min"])
    fail = tables["fail"][level_number - 1] if level_number - 1 < len(tables["fail"]) else 0
    return d, rng.random() < fail


def deck_size(tables, slots, deck_cards, global_number, level_number, area_order, rng):
    """The deck size (hand card included) and whether the level is steered."""
    d, steered = table_deck(tables, slots, global_number, level_number, area_order, rng)
    d = min(d, deck_cards)
    d = max(d, deck_cards - 10)
    if d + slots < 52:
        d = 52 - slots
    return max(d, 1), steered


def shuffled_pack_ranks(packs, rng):
    cards = [i % 13 for i in range(packs * 52)]
    n = len(cards)
    for i in range(n):
        j = int(rng.random() * n)
        cards[i], cards[j] = cards[j], cards[i]
    return cards


class Level:
    """What the model needs of a level, read once from its slots."""

    def __init__(self, slots, level_data, identity, forced=None):
        self.slots = sorted(slots, key=lambda s: s["childIndex"])
        self.n = len(self.slots)
        self.covered_by = cover_lists(self.slots)
        self.covers = [[] for _ in range(self.n)]
        for i, ups in enumerate(self.covered_by):
            for j in ups:
                self.covers[j].append(i)
        self.face_up = [bool(s["isFaceUp"]) for s in self.slots]
        self.goal = [bool(s["isObjective"]) for s in self.slots]
        self.special = [s["specialType"] if s["isSpecial"] and s["specialType"] != "NONE" else None
                        for s in self.slots]
        self.jokers = level_data["jokerValue"]
        self.time_limit = level_data["levelTime"]
        self.deck_cards = level_data["deckCards"]
        self.objectives = level_data["objectives"]
        combo = level_data.get("combo", {})
        self.combo1 = [(e["bonus"], int(e["value"])) for e in combo.get("first", [])]
        self.combo2 = [(e["bonus"], int(e["value"])) for e in combo.get("second", [])]
        self.identity = identity  # (global number, level number, area order)
        self.forced = forced or {}


class Game:
    def __init__(self, level, tables, rng):
        self.lv = level
        self.rng = rng
        g, number, area = level.identity
        self.deck_size, self.steered = deck_size(tables, level.n, level.deck_cards, g, number, area, rng)
        total = level.n + self.deck_size
        packs = -(-total // 52)
        shoe = shuffled_pack_ranks(packs, rng)
        for pos, rank in level.forced.items():
            if pos < len(shoe):
                shoe[pos] = rank
        n = level.n
        self.rank = shoe[:n]
        self.hand = [shoe[n]]
        self.deck = list(reversed(shoe[n + 1:n + self.deck_size]))
        self.reserve = shoe[n + self.deck_size:]
        self.on_board = [True] * n
        self.face_up = list(level.face_up)
        self.carries = [s is not None for s in level.special]
        self.blockers = [len(ups) for ups in level.covered_by]
        self.jokers = level.jokers
        self.combo_count = 0
        self.threshold = 0
        self.combo_now = list(level.combo1)
        self.points = 0
        self.tip = 0
        self.elapsed = 0.0
        self.limit = level.time_limit
        self.time_added = 0
        self.taken = 0
        self.goals_taken = 0
        self.left = n

    # ---- rules ------------------------------------------------------------

    def unlocked(self, i):
        if not self.face_up[i]:
            return False
        return not (self.carries[i] and self.lv.special[i] in ("DIRTY", "FLY"))

    def open(self, i):
        return self.on_board[i] and self.blockers[i] == 0

    def _avoid(self):
        if not self.steered:
            return ()
        goals = [i for i in range(self.lv.n) if self.on_board[i] and self.lv.goal[i]]
        if len(goals) > 3:
            return ()
        out = []
        for i in goals:
            if self.unlocked(i):
                out.extend(neighbours(self.rank[i]))
        return out

    def _fix(self, rank, is_goal=False):
        if is_goal or not self.steered:
            return rank
        if rank not in self._avoid():
            return rank
        if self.rng.random() > 0.5 and rank < KING:
            return rank + 1
        if rank > ACE:
            return rank - 1
        return rank + 1

    def _next_reserve(self):
        if not self.reserve:
            self.reserve = shuffled_pack_ranks(1, self.rng)
        return self.reserve.pop()

    def _remove(self, i):
        self.on_board[i] = False
        self.left -= 1
        for low in self.lv.covers[i]:
            self.blockers[low] -= 1

    def _free(self):
        for i in range(self.lv.n):
            if self.on_board[i] and self.blockers[i] == 0 and not self.face_up[i]:
                self.face_up[i] = True
                self.rank[i] = self._fix(self.rank[i], self.lv.goal[i])

    def _combo_add(self):
        self.combo_count += 1
        reward = None
        if self.threshold >= 4:
            reward = self.combo_now[4] if len(self.combo_now) > 4 else None
        else:
            t = THRESHOLDS[self.threshold]
            if self.combo_count == t:
                reward = self.combo_now[self.threshold] if self.threshold < len(self.combo_now) else None
            elif self.combo_count > t:
                self.threshold += 1
                if self.threshold == 4 and len(self.combo_now) > 4:
                    reward = self.combo_now[4]
        if reward:
            self._give(reward)

    def _combo_reset(self):
        for k, t in enumerate(THRESHOLDS):
            if self.combo_count >= t and k < len(self.combo_now) and k < len(self.lv.combo2):
                self.combo_now[k] = self.lv.combo2[k]
        self.threshold = 0
        self.combo_count = 0

    def _give(self, reward):
        kind, v = reward
        if kind == "card":
            for _ in range(v):
                self.deck.append(self._next_reserve())
        elif kind == "jocker":
            self.jokers += v
        elif kind == "points":
            self.points += v
        elif kind == "coins":
            self.tip += v
        elif kind == "time":
            self.time_added += v

    def _clean_dirty(self):
        dirty = [i for i in range(self.lv.n) if self.on_board[i] and self.carries[i] and self.lv.special[i] == "DIRTY"]
        if dirty and all(self.face_up[i] and self.blockers[i] == 0 for i in dirty):
            for i in dirty:
                self.carries[i] = False
            self.points += OBSTACLE_POINTS * len(dirty)

    def _clean_fly(self):
        flies = [i for i in range(self.lv.n) if self.on_board[i] and self.carries[i] and self.lv.special[i] == "FLY"]
        if not flies:
            return
        sponges = [i for i in range(self.lv.n)
                   if self.on_board[i] and self.carries[i] and self.lv.special[i] == "FLY_FLAP"
                   and any(self.on_board[j] and self.carries[j] and self.lv.special[j] == "FLY"
                           for j in self.lv.covered_by[i])]
        if sponges:
            near = [f for f in flies if any(s in self.lv.covers[f] for s in sponges)]
            if near:
                flies = near
        counts = {f: self.blockers[f] for f in flies}
        above = [c for c in counts.values() if c > 0]
        if above:
            m = min(above)
            flies = [f for f in flies if counts[f] <= m]
        open_ones = [f for f in flies if self.blockers[f] == 0]
        if open_ones:
            flies = open_ones
        self.carries[flies[int(self.rng.random() * len(flies))]] = False
        self.points += OBSTACLE_POINTS

    def take(self, i):
        """A matching open card taken onto the hand."""
        self._combo_add()
        self._remove(i)
        self.hand.insert(0, self.rank[i])
        self._free()
        self.points += GOAL_POINTS if self.lv.goal[i] else CARD_POINTS
        self.taken += 1
        self.goals_taken += self.lv.goal[i]
        if self.carries[i] and self.lv.special[i] == "FLY_FLAP":
            self.carries[i] = False
            self._clean_fly()
        self.elapsed += SECONDS["play"]
        if self.left:
            self._clean_dirty()

    def burn(self, i):
        self.carries[i] = False
        self.hand.pop(0)
        if not self.hand:
            self.hand.append(self._next_reserve())
        self.points += OBSTACLE_POINTS
        self.elapsed += SECONDS["burn"]

    def draw(self):
        card = self._fix(self.deck.pop())
        self.hand.insert(0, card)
        self._combo_reset()
        self.elapsed += SECONDS["draw"]

    def use_joker(self):
        self.jokers -= 1
        self.hand.insert(0, JOKER)
        self.elapsed += SECONDS["joker"]

    # ---- the player -------------------------------------------------------

    def moves(self, hand):
        """Open, unlocked board cards that fit the hand card: (takes, burns)."""
        takes, burns = [], []
        for i in range(self.lv.n):
            if self.on_board[i] and self.blockers[i] == 0 and self.unlocked(i) and matches(hand, self.rank[i]):
                (burns if self.carries[i] and self.lv.special[i] == "ON_FIRE" else takes).append(i)
        return takes, burns

    def _line(self, i, depth, budget):
        """Value of taking card i and then the best known run after it."""
        budget[0] -= 1
        self.on_board[i] = False
        opened = []
        for low in self.lv.covers[i]:
            self.blockers[low] -= 1
            if self.blockers[low] == 0 and self.on_board[low]:
                opened.append(low)
        value = 1.0 + (2.5 if self.lv.goal[i] else 0.0)
        value += 0.6 * sum(1 for o in opened if not self.face_up[o])
        best = 0.0
        if depth > 0 and budget[0] > 0:
            r = self.rank[i]
            for j in range(self.lv.n):
                if (self.on_board[j] and self.blockers[j] == 0 and self.face_up[j] and not self.carries[j]
                        and matches(r, self.rank[j])):
                    best = max(best, self._line(j, depth - 1, budget))
                    if budget[0] <= 0:
                        break
        for low in self.lv.covers[i]:
            self.blockers[low] += 1
        self.on_board[i] = True
        return value + best

    def best_take(self, takes):
        budget = [LOOKAHEAD_NODES]
        scored = [(self._line(i, LOOKAHEAD_DEPTH, budget), self.lv.goal[i], -i, i) for i in takes]
        return max(scored)[3], max(scored)[0]

    def play(self):
        safety = 2000
        while self.left and safety:
            safety -= 1
            takes, burns = self.moves(self.hand[0])
            if takes:
                self.take(self.best_take(takes)[0])
                continue
            if burns:
                self.burn(burns[0])
                continue
            if self.jokers and self._joker_worth_it():
                self.use_joker()
                continue
            if self.deck:
                self.draw()
                continue
            break
        return self.result()

    def _joker_worth_it(self):
        if not self.deck or len(self.deck) <= 3:
            return True
        takes, _ = self.moves(JOKER)
        takes = [i for i in takes if not (self.carries[i] and self.lv.special[i] == "ON_FIRE")]
        if not takes:
            return False
        return self.best_take(takes)[1] >= 4.0

    def result(self):
        lv = self.lv
        deck_left = len(self.deck)
        finish = self.jokers * JOKER_LEFT_POINTS + deck_left * DECK_LEFT_POINTS
        goal_total = sum(lv.goal)
        kinds = [k for k in range(4) if k < len(lv.objectives) and lv.objectives[k] != 0]

        def done(k):
            if k == 0:
                return self.goals_taken >= goal_total
            if k == 1:
                return self.taken >= lv.n
            if k == 2:
                return self.points >= lv.objectives[2]
            return self.elapsed < self.limit + self.time_added

        self.points += finish
        stars = [done(k) for k in kinds]
        return {"won": bool(stars and stars[0]), "stars": stars, "points": self.points, "elapsed": self.elapsed,
                "cleared": self.left == 0, "steered": self.steered, "time_added": self.time_added}


def measure(level, tables, rng, games):
    return [Game(level, tables, rng.fork("game", g)).play() for g in range(games)]
