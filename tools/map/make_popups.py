#!/usr/bin/env python3
"""Writes the layouts of the map's popups into assets/assets/common/popups/:
the area gate, the daily reward board, the daily prize pick and the mystery
chest. Coordinates are design units of the 800-unit popup space (centre x 400).

Run from the repository root: python3 tools/map/make_popups.py
"""
import json
import os

OUT = os.path.join("assets", "assets", "common", "popups")
PURPLE_WHITE = "rundschrift_popups_purple_withe_outline"
OUTLINE = "rundschrift_hud_popups_outline"
BUTTONS = "rundschrift_buttons_outline"


def node(kind, name, x, y, w, h, texture="", children=None, grid=None):
    return {"general": {"type": kind}, "attributes": {"name": name, "x": x, "y": y, "width": w, "height": h},
            "texture": texture, "scalingGridRect": grid, "layoutData": None, "children": children or []}


def text(name, x, y, w, h, value, size, font=PURPLE_WHITE, color="#ffffff"):
    return {"general": {"type": "text"}, "attributes": {"name": name, "x": x, "y": y, "width": w, "height": h},
            "text": value, "fontName": font, "fontSize": size, "fontColor": color, "alignment": "center",
            "bold": False, "italic": False}


GRID = {"left": 31.25, "top": 31.25, "right": 62.5, "bottom": 62.5}
PANEL_GRID = {"left": 15.625, "top": 15.625, "right": 31.25, "bottom": 31.25}


def halves(left_name, right_name, x, y, w, h):
    """The background in two halves; the right one is mirrored by the popup."""
    return [node("movie clip", left_name, x, y, w / 2, h, "popup_half_background", grid=GRID),
            node("movie clip", right_name, x + w / 2, y, w / 2, h, "popup_half_background", grid=GRID)]


def header(y, value):
    return [node("bitmap", "headerBackground", 268.75, y, 262.5, 56.25, "message_header"),
            text("poptop_text", 290, y + 10, 220, 36, value, 26, "rundschrift_popups_purple_outline")]


def close_button(x, y):
    return node("movie clip", "closeButton", x, y, 38, 38, children=[
        node("bitmap", "", 0, 0, 38, 38, "background_metal_circle"),
        node("bitmap", "", 4, 4, 30, 30, "popup_button_close")])


def green_button(name, x, y, w, h, label, texture="popup_button_green", label_name="bText"):
    return node("movie clip", name, x, y, w, h, children=[
        node("bitmap", "", 0, 0, w, h, texture),
        text(label_name, 10, 6, w - 20, h - 12, label, 22, BUTTONS)])


def empty_holder(name, x, y, w, h):
    return node("movie clip", name, x, y, w, h, children=[node("bitmap", "", 0, 0, w, h, "popup_button_green")])


def root(children):
    return node("movie clip", "", 0, 0, 0, 0, children=children)


def unlock_area():
    slots = []
    for i, name in enumerate(["freind1Button", "friend2Button", "friend3Button"]):
        slots.append(node("movie clip", name, 134 + i * 184, 186, 164, 164, children=[
            node("bitmap", "", 0, 0, 164, 164, "gate_friend_slot")]))
    return root(halves("bgLeft", "bgRight", 100, 100, 600, 480)
                + [node("movie clip", "innerPanel", 120, 140, 560, 290, "popup_inner_panel", grid=PANEL_GRID)]
                + header(72, "AREA LOCKED")
                + [text("friendsTitle", 130, 146, 540, 34, "Area locked", 24)]
                + slots
                + [green_button("askButton", 240, 362, 320, 56, "Ask 3 friends for help"),
                   text("nextEpisodeTitle", 130, 440, 540, 30, "Open the next area", 24),
                   node("bitmap", "", 160, 450, 40, 44, "gate_lock"),
                   text("nextEpisodeTime", 250, 468, 300, 44, "00:00:00", 36),
                   green_button("payButton", 260, 516, 280, 56, "Open now"),
                   close_button(664, 84)])


def daily_board():
    squares = []
    for i in range(5):
        squares.append(node("movie clip", "square_%d" % i, 125 + i * 112, 200, 104, 124, children=[
            node("movie clip", "board", 0, 0, 104, 124, children=[
                node("bitmap", "", 0, 0, 104, 124, "daily_square"),
                text("day_label", 10, 14, 84, 26, "DAY", 20),
                text("day", 10, 50, 84, 60, str(i + 1), 44)]),
            node("bitmap", "star", 0, 4, 104, 104, "daily_stamp")]))
    return root(halves("bg", "bgFlipped", 100, 110, 600, 440)
                + header(82, "DAILY REWARD")
                + [text("description", 130, 150, 540, 40, "Day 1 in a row!", 24, OUTLINE)]
                + squares
                + [node("movie clip", "innerPanel", 230, 340, 340, 86, "popup_inner_panel", grid=PANEL_GRID),
                   node("movie clip", "coin", 262, 348, 70, 70),
                   text("reward", 340, 346, 210, 74, "0", 48, "rundschrift_hud_popups_outline_big"),
                   empty_holder("okButton", 305, 450, 190, 70)])


def daily_prize():
    plates = []
    for i in range(4):
        plates.append(node("movie clip", "plate_%d" % i, 128 + i * 138, 235, 130, 190, children=[
            node("bitmap", "", -5, 140, 140, 40, "daily_raffle_plate"),
            node("bitmap", "shine", -20, 45, 170, 170, "daily_raffle_shine"),
            node("bitmap", "shine_1", -20, 45, 170, 170, "daily_raffle_shine"),
            node("movie clip", "reward", 25, 80, 80, 80),
            node("movie clip", "cover", 0, 44, 130, 110, children=[
                node("bitmap", "", 0, 0, 130, 110, "daily_raffle_cover"),
                text("counter", 25, 40, 80, 40, "", 30, "rundschrift_blue")])]))
    return root([node("movie clip", "popupFrame", 100, 110, 600, 440, "popup_background", grid=GRID)]
                + header(82, "EXTRA PRIZE")
                + [text("prizeText", 130, 150, 540, 40, "Select Your Prize", 26, OUTLINE)]
                + plates
                + [empty_holder("okButton", 305, 470, 250, 58),
                   close_button(664, 94)])


def mystery_chest():
    return root([node("movie clip", "popupFrame", 60, 110, 680, 440, "popup_background", grid=GRID)]
                + header(82, "MYSTERY CHEST")
                + [node("movie clip", "innerPanel", 80, 200, 640, 210, "popup_inner_panel", grid=PANEL_GRID),
                   text("titleTextField", 110, 150, 580, 40, "You opened a mystery chest!", 26, "rundschrift"),
                   node("movie clip", "item", 0, 0, 0, 0),
                   empty_holder("okButton", 320, 460, 160, 68),
                   close_button(704, 94)])


def main():
    for name, layout in [("unlockAreaPopup", unlock_area()), ("dailyRaffleBoardPopup", daily_board()),
                         ("dailyRafflePopup", daily_prize()), ("mysteryChestPopup", mystery_chest())]:
        with open(os.path.join(OUT, name + ".json"), "w") as f:
            json.dump(layout, f, indent=2)
            f.write("\n")


if __name__ == "__main__":
    main()
