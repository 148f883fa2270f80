"""The pictures of the icon buttons the kit shows, on the button face grey.

They are drawn on the 24-unit square of the tool button pictures at the size those show in the
panel: its button pitch is 24 at most, so a 24-pixel picture would not fit inside the button's
border and the fixed buttons show their 16-pixel strip.

A button that does what a fixed tool button does (whole drawing, previous view, redraw, line,
undo) shows that button's picture, so one action has one picture; the others are drawn here with
the same pen.
"""

import button_art
from button_art import BLUE, FACE, GREEN, GREY, INK, RED, Picture

SIZE = 16
PAPER = (255, 255, 255)
FOLDER = (232, 196, 72)
DISK = (40, 70, 150)


def folder(p):
    p.fill(2, 5, 8, 7, FOLDER)
    p.fill(2, 7, 21, 19, FOLDER)
    p.polyline([(2, 19), (2, 5), (8, 5), (10, 7), (21, 7), (21, 19)], INK, True)
    p.line(3, 10, 20, 10, INK)


def disk(p):
    p.fill(3, 3, 20, 20, DISK)
    p.rect(3, 3, 20, 20, INK)
    p.fill(7, 3, 16, 9, PAPER)
    p.fill(13, 4, 15, 8, DISK)
    p.fill(6, 13, 17, 20, PAPER)
    p.line(8, 15, 15, 15, GREY)
    p.line(8, 17, 15, 17, GREY)


def page_in(p):
    p.fill(9, 2, 16, 21, PAPER)
    p.fill(16, 6, 21, 21, PAPER)
    for k in range(4):
        p.line(17, 3 + k, 17 + k, 3 + k, PAPER)
    p.polyline([(9, 2), (17, 2), (21, 6), (21, 21), (9, 21)], INK, True)
    p.polyline([(17, 2), (17, 6), (21, 6)], INK)
    p.line(12, 10, 18, 10, BLUE)
    p.line(12, 13, 18, 17, BLUE)
    p.arrow(2, 12, 11, 12, GREEN)
    p.line(2, 13, 11, 13, GREEN)


def circle(p):
    p.arc(12, 12, 9, 0, 360, INK)
    p.line(12, 12, 18, 6, BLUE)
    p.line(10, 12, 14, 12, RED)
    p.line(12, 10, 12, 14, RED)


def layers(p):
    # Three sheets seen aslant, the lowest first so that each covers the one below.
    for top, colour in ((15, GREEN), (9, BLUE), (3, RED)):
        for y in range(top + 1, top + 5):
            shift = (y - top) * 5 / 5
            p.line(8 - shift + 1, y, 21 - shift - 1, y, PAPER)
        p.polyline([(8, top), (21, top), (16, top + 5), (3, top + 5)], colour, True)


def dimension(p):
    # Two extension lines and the dimension line between them with its arrows, the value above.
    p.line(3, 6, 3, 21, INK)
    p.line(20, 6, 20, 21, INK)
    p.arrow(11, 15, 4, 15, BLUE)
    p.arrow(12, 15, 19, 15, BLUE)
    p.line(8, 9, 15, 9, RED)
    p.line(8, 11, 15, 11, RED)


def hatch(p):
    # An outline filled with slanted lines.
    for c in range(10, 40, 5):
        p.line(max(3, c - 20), min(20, c - 3), min(20, c - 3), max(3, c - 20), BLUE)
    p.rect(3, 3, 20, 20, INK)


def tool(n):
    return lambda p: button_art.draw(n, p)


# File name in BMP\ (without ".BMP") and picture of each icon button the kit shows, by button.
PICTURES = {
    1: ("OPEN", folder),
    2: ("SAVE", disk),
    3: ("DXFIN", page_in),
    4: ("ZALL", tool(26)),
    5: ("ZPREV", tool(21)),
    6: ("REDRAW", tool(16)),
    7: ("LINE", tool(56)),
    8: ("CIRCLE", circle),
    9: ("UNDO", tool(65)),
    10: ("LAYERS", layers),
    11: ("DIM", dimension),
    12: ("HATCH", hatch),
    13: ("ROTATE", tool(58)),
    14: ("SCALE", tool(60)),
}


def picture(button):
    """Rows of (r, g, b), top row first; the bottom-left pixel is the face, which shows through."""
    pic = Picture(SIZE)
    PICTURES[button][1](pic)
    pic.rows[SIZE - 1][0] = FACE
    return pic.rows
