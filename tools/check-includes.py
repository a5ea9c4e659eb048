#!/usr/bin/env python3
"""Checks the include order of the game's folders.

A folder of src/quarryDeal includes its own headers and those of the folders
below it, never one above:

    config < event < model < utils < interfaces < manager < view
           < controller < command < MainMobile

testing/ may include any game folder, but no other code of src/ includes
testing/. The platform layers (src/platform) include nothing of the game.
Every include of the game is written from src/ ("quarryDeal/<folder>/...").

Prints one line per include against the order, naming the file, its line and
the include, and exits 1 when there is any; exits 0 otherwise.
Usage: check-includes.py [ROOT]   (ROOT: the repository, by default the
folder above this script's).
"""
import pathlib
import re
import sys

ORDER = ["config", "event", "model", "utils", "interfaces", "manager", "view", "controller", "command"]
RANK = {name: i for i, name in enumerate(ORDER)}
TOP = len(ORDER)  # MainMobile and main.cpp
TESTING = "testing"
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp"}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')

# Includes against the order that are known and on their way out, as
# (file, include). An entry that no longer occurs fails the check too, so the
# list only shrinks.
KNOWN = {
    # The store links hand their receipts to the receipt-order command,
    # which is to move below the managers.
    ("src/quarryDeal/manager/StoreLink.cpp", "quarryDeal/command/SavePurcahseCommand.h"),
}


def game_folder(include):
    """The game folder an include names ("MainMobile" for the start-up
    class), or None for anything outside the game."""
    if include == "MainMobile.h":
        return "MainMobile"
    parts = include.split("/")
    if len(parts) >= 3 and parts[0] == "quarryDeal":
        return parts[1]
    return None


def rank_of(folder):
    if folder == "MainMobile":
        return TOP
    return RANK.get(folder)


def check_file(path, src, problems, known_seen):
    rel = path.relative_to(src)
    shown = "src/" + rel.as_posix()
    top = rel.parts[0]
    if top == "platform":
        own = "platform"
    elif top == "quarryDeal":
        own = rel.parts[1] if len(rel.parts) > 2 else None
        if own is None:
            problems.append(f"{shown}: a game file outside the game's folders")
            return
        if own != TESTING and own not in RANK:
            problems.append(f"{shown}: folder '{own}' has no place in the include order "
                            f"(add it to tools/check-includes.py and docs/DEVELOPING.md)")
            return
    else:
        own = "MainMobile"

    with open(path, encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            include = m.group(1)
            where = f'{shown}:{number}: #include "{include}"'
            if ".." in include.split("/"):
                problems.append(f"{where}: includes by a relative path; write it from src/")
                continue
            target = game_folder(include)
            if target is None:
                if own != "platform" and not include.startswith("platform/") and "/" not in include \
                        and (path.parent / include).exists():
                    problems.append(f"{where}: includes beside itself; write it from src/")
                continue
            if own == "platform":
                problems.append(f"{where}: the platform includes nothing of the game")
                continue
            if target == TESTING:
                if own != TESTING:
                    problems.append(f"{where}: no production code includes testing/")
                continue
            if own == TESTING or target == own:
                continue
            target_rank = rank_of(target)
            if target_rank is None:
                problems.append(f"{where}: folder '{target}' has no place in the include order")
            elif target_rank > rank_of(own):
                if (shown, include) in KNOWN:
                    known_seen.add((shown, include))
                    continue
                problems.append(f"{where}: {own} may not include {target}, which is above it")


def check(root):
    """The includes against the order in the tree at `root`, one line each."""
    src = pathlib.Path(root) / "src"
    problems = []
    known_seen = set()
    for path in sorted(src.rglob("*")):
        if path.is_file() and path.suffix in SOURCE_SUFFIXES:
            check_file(path, src, problems, known_seen)
    for shown, include in sorted(KNOWN - known_seen):
        problems.append(f'{shown}: #include "{include}" is gone: take it off the known list in tools/check-includes.py')
    return problems


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    if not (root / "src" / "quarryDeal").is_dir():
        print(f"check-includes: no src/quarryDeal under {root}", file=sys.stderr)
        return 2
    problems = check(root)
    for p in problems:
        print(p)
    if problems:
        print(f"check-includes: {len(problems)} include(s) against the order (see docs/DEVELOPING.md)",
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
