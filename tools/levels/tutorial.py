"""The first two levels of the game, laid out by hand around the fixed
deals that the tutorial puts in: the ranks forced at shoe positions (board
slots in stacking order, then the starting hand card, then the deck in
draw order)."""

RANKS = ["A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"]

# The fixed deals, by shoe position.
FORCED = {
    "area1_level_1": {0: "A", 1: "K", 2: "A", 3: "2", 4: "J", 5: "Q", 6: "10", 7: "3", 8: "4", 9: "5",
                      10: "6", 11: "7", 12: "8", 13: "2", 14: "9"},
    "area1_level_2": {4: "5", 5: "A", 9: "10", 13: "A", 16: "2", 17: "J", 18: "4", 19: "3", 20: "8"},
}


def _slot(i, x, y, face_up=True, goal=False):
    return {"x": x, "y": y, "rotation": 0, "childIndex": i, "isFaceUp": face_up, "isObjective": goal,
            "isSpecial": False, "specialType": "NONE", "specialIndex": 0}


def level_1():
    """Thirteen cards: a back row of seven (A K A 2 J Q 10, face down) under
    a front row of six (3 to 8). From the hand card 2 the front row is one
    run of six, which ends the first tutorial step; then no card fits the 8,
    the player draws the 9 and the back row goes 10 J Q K A 2 A in one run.
    The king and the 10 are the goal cards."""
    back = [_slot(i, 175 + 75 * i, 200, face_up=False, goal=i in (1, 6)) for i in range(7)]
    front = [_slot(7 + i, 212 + 75 * i, 250) for i in range(6)]
    return back + front


def level_2():
    """Fifteen cards: four face-down cards under two open ones on the left
    (slots 0-5), a pile of three under one open card in the middle (slots
    6-9), three face-down cards under two open ones on the right (slots
    10-14). The open cards at the start are the 5 and the ace on the left
    (slots 4, 5), the 10 on the pile (slot 9) and an ace and one more card
    on the right (slots 13, 14). The deck then brings 2, J, 4, 3 and 8,
    each fitting a card in view. The hand card (shoe position 15) is left
    to the shuffle: the joker comes first anyway."""
    slots = [_slot(i, x, 270, face_up=False, goal=i == 1) for i, x in enumerate((100, 175, 250, 325))]
    slots += [_slot(4, 137, 315), _slot(5, 287, 315)]
    slots += [_slot(6 + k, 400 + 5 * k, 160 - 7 * k, face_up=False, goal=k == 0) for k in range(3)]
    slots += [_slot(9, 415, 139)]
    slots += [_slot(10 + i, x, 270, face_up=False, goal=i == 2) for i, x in enumerate((520, 595, 670))]
    slots += [_slot(13, 557, 315), _slot(14, 632, 315)]
    return slots


# The two levels with their jokers at the start: none on the first (the
# joker is taught on the second), two on the second.
LEVELS = {(0, 1): lambda: (level_1(), 0), (0, 2): lambda: (level_2(), 2)}


def forced_ranks(key):
    return {pos: RANKS.index(name) for pos, name in FORCED.get(key, {}).items()}
