#!/usr/bin/env python3
"""Draws the boards of a seed as pictures, to look at levels while
designing them.

    python3 tools/levels/preview.py assets/localConfig.json area1 3 [out.png]
    python3 tools/levels/preview.py assets/localConfig.json area1 [out.png]

The first form draws one level on the 800 x 600 design area, the second the
twenty levels of an area at half size. Cards are drawn in stacking order:
face up white, face down blue, goal cards with a gold frame, burning red,
dirty brown, fly-covered grey, sponges green; the light line at y 450 is
where the deck, hand and buttons begin."""

import json
import math
import struct
import sys
import zlib

sys.dont_write_bytecode = True

from cover import CARD_W_DESIGN, CARD_H_DESIGN  # noqa: E402

FILL = {"ON_FIRE": (226, 88, 60), "DIRTY": (150, 110, 70), "FLY": (150, 150, 160), "FLY_FLAP": (110, 200, 110)}


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = bytearray([40, 90, 60] * w * h)

    def dot(self, x, y, colour):
        if 0 <= x < self.w and 0 <= y < self.h:
            o = (y * self.w + x) * 3
            self.px[o:o + 3] = bytes(colour)

    def board(self, slots, ox=0, oy=0, scale=1.0):
        for x in range(0, int(800 * scale), 6):
            self.dot(ox + x, oy + int(450 * scale), (230, 230, 230))
        for s in sorted(slots, key=lambda s: s["childIndex"]):
            special = s.get("specialType", "NONE") if s.get("isSpecial") else "NONE"
            face = (250, 250, 245) if s.get("isFaceUp") else (70, 100, 190)
            fill = FILL.get(special, face)
            goal = s.get("isObjective")
            edge = (240, 190, 30) if goal else (20, 20, 20)
            a = math.radians(s.get("rotation", 0))
            c, sn = math.cos(a), math.sin(a)
            hw, hh = CARD_W_DESIGN / 2 * scale, CARD_H_DESIGN / 2 * scale
            border = (4 if goal else 1.2) * max(scale, 0.6)
            ext = int(hw + hh) + 2
            cx, cy = ox + s["x"] * scale, oy + s["y"] * scale
            for y in range(int(cy) - ext, int(cy) + ext):
                for x in range(int(cx) - ext, int(cx) + ext):
                    dx, dy = x - cx, y - cy
                    lx, ly = c * dx + sn * dy, -sn * dx + c * dy
                    if abs(lx) <= hw and abs(ly) <= hh:
                        self.dot(x, y, edge if abs(lx) > hw - border or abs(ly) > hh - border else fill)

    def save(self, path):
        w, h = self.w, self.h
        raw = b"".join(b"\x00" + bytes(self.px[y * w * 3:(y + 1) * w * 3]) for y in range(h))

        def chunk(tag, data):
            return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) +
                    chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def draw(slots, path):
    canvas = Canvas(800, 600)
    canvas.board(slots)
    canvas.save(path)


def draw_area(area, path, columns=4):
    numbers = sorted(int(k[6:]) for k in area if k.startswith("level_"))
    rows = -(-len(numbers) // columns)
    canvas = Canvas(400 * columns, 240 * rows)
    for t, n in enumerate(numbers):
        ox, oy = (t % columns) * 400, (t // columns) * 240
        canvas.board(area["level_%d" % n]["cardsDefinition"], ox, oy - 20, 0.5)
        for x in range(400):
            canvas.dot(ox + x, oy, (0, 0, 0))
    canvas.save(path)


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__)
    seed = json.load(open(argv[1]))
    area = seed["x_countries"][argv[2]]
    if len(argv) > 3 and argv[3].isdigit():
        out = argv[4] if len(argv) > 4 else "%s_level_%s.png" % (argv[2], argv[3])
        draw(area["level_%d" % int(argv[3])]["cardsDefinition"], out)
    else:
        out = argv[3] if len(argv) > 3 else "%s.png" % argv[2]
        draw_area(area, out)
    print(out)


if __name__ == "__main__":
    main(sys.argv)
