"""Checks that the game layout keeps every mode's board between the status bar band (120) and
the bottom band (90) on portrait screens from 480 x 800 to 1080 x 2340, following how the game
moves panel_up, panel_game and panel_symbol. Prints the figures; exits 1 when a board leaves
its room by more than the slack below."""
import json
import os
import re
import struct
import sys

import common

TOP_BAND, BOTTOM_BAND = 120, 90


def read_modes():
    """Mode id to columns, from the game's table of modes."""
    with open(os.path.join(common.ROOT, "src", "model", "game_modes.cpp")) as f:
        rows = re.findall(r'\{"([^"]+)", "[^"]*", (\d+),', f.read())
    if not rows:
        sys.exit("check_layout_fit: no modes found in src/model/game_modes.cpp")
    return {mode: int(columns) for mode, columns in rows}


MODES = read_modes()
# the rows are counted with the whole-number cell (452 div columns), the cells are drawn
# 452 / columns wide: a board can be up to rows x that difference taller than its room
SLACK = 8.0


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def find(n, name):
    if n.get("name") == name:
        return n
    for c in n.get("children", []):
        r = find(c, name)
        if r:
            return r
    return None


def board(layout, w, h, columns):
    s = f32(w / 480)
    hd = f32(h / s)
    cell_int = 452 // columns
    rows = int(f32(f32(f32(hd - 120) - 90) / f32(cell_int)))
    ps = find(layout["root"], "panel_symbol")
    wp, hp = ps["size"]
    cell = wp / columns
    spare = hp - cell * rows
    # panel_game's y becomes -spare, panel_symbol's y grows by spare: its origin stays put
    game_y = -spare
    sym_y = ps["position"][1] + spare
    bottom = game_y + sym_y
    top = bottom + cell * rows
    status_bottom = hd - 112  # the status bar picture hangs 112 units below the top edge
    return rows, cell, bottom, top, hd, status_bottom


def main():
    with open(os.path.join(common.RES, "csb_ui1", "layer_game.csb")) as f:
        layout = json.load(f)
    ps = find(layout["root"], "panel_symbol")
    assert ps["size"][0] == 452, "panel_symbol must be the board's width"
    bad = 0
    print("screen      mode rows cell   board y    status bar from  room above")
    screens = [(480, 800), (720, 1280), (1080, 1920), (1080, 2340)]
    for w, h in screens:
        for mode, cols in MODES.items():
            rows, cell, bottom, top, hd, sb = board(layout, w, h, cols)
            print("%4dx%-5d  %s   %3d  %5.1f  %5.1f-%5.1f  %6.1f           %5.1f" % (w, h, mode, rows, cell, bottom, top, sb, hd - TOP_BAND - top))
    # every portrait screen between the two extremes, in steps
    for w in range(480, 1081, 24):
        for h in range(int(w * 800 / 480), int(w * 2340 / 1080) + 1, 7):
            for mode, cols in MODES.items():
                rows, cell, bottom, top, hd, sb = board(layout, w, h, cols)
                if bottom < BOTTOM_BAND - 0.01 or top > hd - TOP_BAND + SLACK or top > sb or rows < 1:
                    bad += 1
                    if bad < 10:
                        print("does not fit: %dx%d mode %s rows %d board %.1f-%.1f, top band from %.1f" % (w, h, mode, rows, bottom, top, hd - TOP_BAND))
    print("all screens fit" if not bad else "%d cases do not fit" % bad)
    sys.exit(1 if bad else 0)


if __name__ == "__main__":
    main()
