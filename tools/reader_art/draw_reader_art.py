#!/usr/bin/env python3
"""Draws the reader's own pictures as .pix text (see platform/tools/rescomp/pix.py) and, on request,
a PNG sheet of them to look at.

    draw_reader_art.py <art folder>              writes the .pix files there
    draw_reader_art.py <art folder> --sheet x.png  ... and the sheet

The pictures are made from a few shapes (polygons, rectangles, discs) filled with one colour and
outlined with a darker one, plus a few glyphs typed out by hand, so a picture is changed here and
written again rather than edited pixel by pixel. What it writes:

  toolbar/<name>.pix           a tool-bar button's face, 20 x 19, its background transparent (the
                               resource compiler makes the mask bitmap from that)
  toolbar/<name>_disabled.pix  the disabled look, 1 bit: black where the bar draws the embossed
                               shape, white elsewhere; the face's outlines, lines and dark parts
  note_mark.pix                the Notes button's mark while the page has a note, 22 x 21
  reader_icon.pix              the program's icon, 32 x 32: an open book
  exit_splash.pix              the exit splash, 116 x 52: the book and the program's name
  halftone.pix                 the 8 x 8 pattern of the dragged splitter bar and dock separator
  caption/<glyph>_<size>.pix   the caption buttons' glyphs, 1 bit (black the glyph, white the rest),
                               in the four sizes 7, 10, 14 and 19: minimise, maximise, restore, close
                               and the float glyph of the dock's pane captions, bitmaps
                               5010 + 5 x set + kind
  tree/<name>.pix              the contents tree's and list panes' icons, 16 x 16 (books 32 x 16:
                               closed, then open), named resources drawn through shared masks
"""

import argparse
import os
import struct
import sys
import zlib

TRANSPARENT = "."
# A line or glyph darker than this is ink of the disabled look; a filled shape only when darker
# than DARK_FILL.
DARK_LINE = 150
DARK_FILL = 80

# One letter a colour, shared by every picture; a picture declares the letters it uses.
COLOURS = {
    "k": (0x00, 0x00, 0x00),
    "K": (0x40, 0x40, 0x40),
    "g": (0x80, 0x80, 0x80),
    "s": (0xC0, 0xC0, 0xC0),
    "w": (0xFF, 0xFF, 0xFF),
    "q": (0xE8, 0xE8, 0xE0),  # page shade
    "y": (0xF4, 0xCC, 0x50),  # folder and pencil yellow
    "Y": (0xA8, 0x78, 0x10),  # dark yellow
    "o": (0xFF, 0xF3, 0x9A),  # note yellow
    "O": (0xFF, 0xFB, 0xD0),  # folder front, light
    "b": (0x28, 0x68, 0xC8),  # blue
    "B": (0x10, 0x30, 0x78),  # navy
    "l": (0xA8, 0xD0, 0xF8),  # light blue
    "r": (0xD8, 0x28, 0x28),  # red
    "R": (0x80, 0x10, 0x10),  # dark red
    "p": (0xF8, 0x88, 0x80),  # light red
    "e": (0x38, 0xA8, 0x38),  # green
    "G": (0x14, 0x64, 0x14),  # dark green
    "E": (0x9C, 0xE0, 0x90),  # light green
    "n": (0xB8, 0x80, 0x40),  # cardboard and wood
    "N": (0x68, 0x40, 0x14),  # dark brown
    "c": (0xE0, 0xB8, 0x78),  # light cardboard
}

# ---------------------------------------------------------------------------------------------
# Shapes: sets of (x, y) pixels, a pixel taken when its centre lies inside.


def rect(x0, y0, x1, y1):
    """The pixels from (x0, y0) to (x1, y1), both included."""
    return {(x, y) for x in range(x0, x1 + 1) for y in range(y0, y1 + 1)}


def poly(points, width=64, height=64):
    """The pixels whose centres lie inside the polygon (even-odd rule)."""
    inside = set()
    for y in range(height):
        cy = y + 0.5
        for x in range(width):
            cx = x + 0.5
            hit = False
            for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
                if (ay > cy) != (by > cy) and cx < ax + (cy - ay) * (bx - ax) / (by - ay):
                    hit = not hit
            if hit:
                inside.add((x, y))
    return inside


def disc(cx, cy, r):
    return {
        (x, y)
        for x in range(int(cx - r) - 1, int(cx + r) + 2)
        for y in range(int(cy - r) - 1, int(cy + r) + 2)
        if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r
    }


def hline(x0, x1, y):
    return rect(x0, y, x1, y)


def vline(x, y0, y1):
    return rect(x, y0, x, y1)


def glyph(rows, x, y, mark="#"):
    """The pixels marked in rows typed out by hand, placed with their top left at (x, y)."""
    return {(x + dx, y + dy) for dy, row in enumerate(rows) for dx, c in enumerate(row) if c == mark}


class Canvas:
    """A picture being drawn: its letters and, beside them, its ink: the pixels the disabled look
    keeps (outlines, lines and dark parts; not the coloured fills, which would make a blot)."""

    def __init__(self, width, height, background=TRANSPARENT):
        self.width = width
        self.height = height
        self.rows = [[background] * width for _ in range(height)]
        self.ink = [[False] * width for _ in range(height)]

    def fill(self, shape, colour, ink=None):
        """Fills the shape; unless told, a darker colour is ink and a lighter one is not."""
        if ink is None:
            ink = luminance(COLOURS.get(colour, (255, 255, 255))) < DARK_LINE
        for x, y in shape:
            if 0 <= x < self.width and 0 <= y < self.height:
                self.rows[y][x] = colour
                self.ink[y][x] = ink

    def paint(self, shape, fill, outline=None, light=None):
        """Fills the shape, draws its edge pixels in the outline colour and, inside them, a light
        band along the top and left edges: the raised look of the tool bar's pictures."""
        self.fill(shape, fill, luminance(COLOURS[fill]) < DARK_FILL)
        edge = {(x, y) for x, y in shape if any(n not in shape for n in neighbours(x, y))}
        if light:
            inner = {(x, y) for x, y in shape - edge if (x - 1, y) in edge or (x, y - 1) in edge}
            self.fill(inner, light, False)
        if outline:
            self.fill(edge, outline, True)

    def letters(self):
        return {c for row in self.rows for c in row}

    def text(self):
        return ["".join(row) for row in self.rows]


def neighbours(x, y):
    return ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1))


# ---------------------------------------------------------------------------------------------
# The tool bar's pictures, 20 x 19, by the number n of their bitmaps (11000 + n ...).

BUTTON = (20, 19)


def exit_picture(c):
    c.paint(rect(2, 1, 11, 18), "K", "k")  # the doorway, dark
    c.paint(poly([(2, 1), (8, 3), (8, 19), (2, 19)]), "n", "N", "c")  # the door, swung in
    c.fill({(7, 10)}, "y")  # its knob
    c.paint(rect(9, 8, 14, 11) | poly([(13, 4), (19.5, 9.5), (13, 15)]), "r", "R", "p")


def back_picture(c):
    c.paint(poly([(0.5, 9.5), (9, 1), (9, 18)]) | rect(9, 6, 18, 12), "e", "G", "E")


def document(c, x0, y0, x1, y1, lines):
    """A white page with a folded corner and text lines in the given colour."""
    page = rect(x0, y0, x1, y1) - poly([(x1 - 2.5, y0), (x1 + 1, y0), (x1 + 1, y0 + 3.5)])
    c.paint(page, "w", "K")
    c.fill(poly([(x1 - 3, y0), (x1 - 3, y0 + 3), (x1 + 0.01, y0 + 3)]), "s")
    for n, y in enumerate(range(y0 + 3, y1 - 1, 2)):
        c.fill(hline(x0 + 2, x1 - 2 - (4 if n % 3 == 2 else 0) - (3 if y < y0 + 4 else 0), y), lines)


def copy_picture(c):
    document(c, 1, 0, 11, 12, "g")
    document(c, 7, 5, 18, 18, "b")


def print_picture(c):
    c.paint(rect(5, 0, 14, 7), "w", "K")  # the paper going in
    c.paint(rect(1, 6, 18, 14), "s", "k", "w")  # the printer
    c.paint(rect(3, 12, 16, 14), "g", "k")  # its slot
    c.fill({(15, 8), (16, 8)}, "e")  # the lamp
    c.paint(rect(4, 13, 15, 18), "w", "K")  # the printed page
    for y in (15, 17):
        c.fill(hline(6, 13, y), "g")


def open_picture(c):
    c.paint(rect(1, 4, 15, 16) | rect(1, 2, 7, 4), "y", "Y")  # the folder's back
    c.fill(hline(3, 13, 6), "w")  # a paper inside
    c.paint(poly([(4, 8), (19.5, 8), (16, 17), (0.5, 17)]), "O", "Y", "w")  # the front flap


def history_picture(c):
    face = disc(9.5, 9.5, 8.7)
    c.paint(face, "w", "B")
    c.fill({(x, y) for x, y in face if (x + 0.5 - 9.5) ** 2 + (y + 0.5 - 9.5) ** 2 > 7.3**2}, "b")
    for x, y in ((9, 3), (9, 15), (3, 9), (15, 9)):
        c.fill({(x, y)}, "K")
    c.fill(vline(9, 5, 9) | hline(10, 13, 9), "k")
    c.fill({(9, 9)}, "r")


def bookmarks_picture(c):
    c.paint(rect(2, 1, 15, 18), "b", "B", "l")  # a closed book
    c.paint(rect(13, 2, 15, 17), "w", "g")  # its pages' edge
    c.paint(poly([(7, 0), (12, 0), (12, 18.5), (9.5, 15), (7, 18.5)]), "r", "R", "p")  # the ribbon


def notes_picture(c):
    pad = rect(1, 2, 14, 18) - poly([(11, 19), (15, 19), (15, 15)])
    c.paint(pad, "o", "Y")
    c.paint(poly([(11.01, 18.99), (11.01, 15.01), (14.99, 15.01)]), "y", "Y")
    for y in (5, 8, 11, 14):
        c.fill(hline(3, 10 if y == 14 else 12, y), "g")
    c.paint(poly([(16, 0.5), (19.5, 4), (11, 12.5), (7.5, 9)]), "r", "R", "p")  # the pencil
    c.paint(poly([(7.5, 9), (11, 12.5), (5.5, 14.5)]), "c", "N")
    c.fill({(5, 14), (6, 14), (6, 13)}, "k")


def home_picture(c):
    c.paint(rect(13, 2, 15, 7), "s", "K")  # the chimney
    c.paint(rect(3, 9, 16, 18), "w", "K", "w")  # the walls
    c.paint(rect(6, 12, 9, 18), "n", "N")  # the door
    c.paint(rect(11, 11, 14, 14), "l", "B")  # the window
    c.paint(poly([(10, 0.5), (19.8, 10), (0.2, 10)]), "r", "R", "p")  # the roof


def search_picture(c):
    c.paint(poly([(11, 13), (13, 11), (19.5, 17.5), (17.5, 19.5)]), "n", "N", "c")  # the handle
    c.paint(disc(8, 8, 7.4), "K", "k")  # the rim
    c.paint(disc(8, 8, 5.2), "l", "b")  # the lens
    c.fill({(5, 5), (6, 5), (5, 6), (6, 4), (4, 6)}, "w")  # its glint


def index_picture(c):
    c.paint(rect(1, 0, 14, 18), "w", "K")  # the register's pages
    for y, colour in ((1, "r"), (5, "e"), (9, "b"), (13, "y")):
        c.paint(rect(14, y, 17, y + 3), colour, "k")  # the thumb tabs
    c.fill(glyph([".#.", "#.#", "###", "#.#", "#.#"], 3, 2), "k")  # an "A"
    for y in (9, 11, 13, 15):
        c.fill(hline(3, 11 if y != 13 else 8, y), "g")
    c.fill(hline(7, 11, 4), "g")


BIG_A = [
    "....##....",
    "....##....",
    "...####...",
    "...####...",
    "..##..##..",
    "..##..##..",
    "..##..##..",
    ".########.",
    ".########.",
    ".##....##.",
    "##......##",
    "##......##",
]
SMALL_A = [
    ".##.",
    "#..#",
    "#..#",
    "####",
    "#..#",
    "#..#",
]


def font_size_picture(c):
    c.fill(glyph(BIG_A, 0, 4), "k")
    c.fill(glyph(SMALL_A, 11, 10), "b")
    c.fill({(16, 2), (15, 3), (16, 3), (17, 3), (14, 4), (15, 4), (16, 4), (17, 4), (18, 4)}, "G")  # up
    c.fill({(14, 16), (15, 16), (16, 16), (17, 16), (18, 16), (15, 17), (16, 17), (17, 17), (16, 18)}, "G")


def package(c):
    c.paint(poly([(0.5, 8), (4, 4.5), (16, 4.5), (12.5, 8)]), "c", "N")  # the lid
    c.paint(poly([(12.5, 8), (16, 4.5), (16, 14.5), (12.5, 18.5)]), "N", "N")  # the side
    c.paint(rect(0, 8, 12, 18), "n", "N", "c")  # the front
    c.fill(vline(6, 9, 17), "c")  # the tape


def add_to_package_picture(c):
    package(c)
    c.paint(rect(14, 0, 16, 8) | rect(11, 3, 19, 5), "e", "G", "E")


def remove_from_package_picture(c):
    package(c)
    c.paint(rect(11, 2, 19, 5), "r", "R", "p")


TOOLBAR = [
    (0, "exit", exit_picture),
    (1, "back", back_picture),
    (3, "copy", copy_picture),
    (4, "print", print_picture),
    (5, "open", open_picture),
    (6, "history", history_picture),
    (7, "bookmarks", bookmarks_picture),
    (8, "notes", notes_picture),
    (9, "home", home_picture),
    (10, "search", search_picture),
    (11, "index", index_picture),
    (12, "font_size", font_size_picture),
    (13, "add_to_package", add_to_package_picture),
    (14, "remove_from_package", remove_from_package_picture),
]
# Exit is never disabled: it has no disabled look.
WITHOUT_DISABLED_LOOK = {"exit"}

# ---------------------------------------------------------------------------------------------
# The other pictures


def note_mark():
    c = Canvas(22, 21)
    note = rect(2, 3, 19, 19) - poly([(15, 20), (20, 20), (20, 15)])
    c.paint(note, "o", "Y")
    c.paint(poly([(15.01, 19.99), (15.01, 15.01), (19.99, 15.01)]), "y", "Y")
    for y in (8, 11, 14):
        c.fill(hline(5, 16 if y != 14 else 12, y), "g")
    c.paint(disc(11, 3, 2.6), "r", "R", "p")  # the pin
    return c


def open_book(c, x, y):
    """The open book, 32 x 30, with its top left at (x, y)."""

    def moved(points):
        return [(px + x, py + y) for px, py in points]

    c.paint(poly(moved([(0, 6), (16, 8), (32, 6), (32, 28), (16, 30), (0, 28)])), "B", "k", "b")  # cover
    left = moved([(1.5, 4), (5, 2), (10, 1.5), (15.5, 4), (15.5, 27.5), (10, 24.5), (5, 25), (1.5, 26.5)])
    right = moved([(16.5, 4), (22, 1.5), (27, 2), (30.5, 4), (30.5, 26.5), (27, 25), (22, 24.5), (16.5, 27.5)])
    c.paint(poly(left), "w", "g")
    c.paint(poly(right), "w", "g")
    for n, row in enumerate(range(6, 23, 3)):
        c.fill(hline(x + 4, x + 13 - (3 if n == 3 else 0), y + row), "s")
        c.fill(hline(x + 19, x + 28 - (4 if n == 5 else 0), y + row), "s")
    c.fill(vline(x + 15, y + 4, y + 27) | vline(x + 16, y + 4, y + 27), "g")  # the fold
    c.paint(poly(moved([(17, 24), (20, 24), (20, 31.5), (18.5, 30), (17, 31.5)])), "r", "R")  # ribbon


def reader_icon():
    c = Canvas(32, 32)
    open_book(c, 0, 0)
    return c


SMALL_FONT = {
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "a": [".....", ".....", ".###.", "....#", ".####", "#...#", ".####"],
    "r": [".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."],
    "v": [".....", ".....", "#...#", "#...#", "#...#", ".#.#.", "..#.."],
    "o": [".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."],
}
BOLD_FONT = {
    "L": ["##", "##", "##", "##", "##", "##", "##", "##", "#######", "#######"],
    "e": ["", "", "", ".#####.", "##...##", "##...##", "#######", "##.....", "##...##", ".#####."],
    "c": ["", "", "", ".#####.", "##...##", "##.....", "##.....", "##.....", "##...##", ".#####."],
    "t": ["", ".##", ".##", "#####", ".##", ".##", ".##", ".##", ".##.##", "..###"],
    "r": ["", "", "", "##.###", "###..##", "##", "##", "##", "##", "##"],
    "n": ["", "", "", "##.###.", "###..##", "##...##", "##...##", "##...##", "##...##", "##...##"],
}


def text_pixels(font, text, x, y, gap):
    pixels = set()
    for letter in text:
        rows = font[letter]
        pixels |= glyph(rows, x, y)
        x += max(len(row) for row in rows) + gap
    return pixels


# The splash's background: from navy at the top to a lighter blue at the bottom.
SPLASH_SHADES = "0123456789adfhij"


def splash_colours():
    top, bottom = (0x10, 0x24, 0x60), (0x38, 0x70, 0xB8)
    steps = len(SPLASH_SHADES) - 1
    return {
        letter: tuple(round(t + (b - t) * i / steps) for t, b in zip(top, bottom))
        for i, letter in enumerate(SPLASH_SHADES)
    }


def exit_splash():
    c = Canvas(116, 52)
    for y in range(52):
        c.fill(hline(0, 115, y), SPLASH_SHADES[y * len(SPLASH_SHADES) // 52])
    open_book(c, 7, 10)
    small = text_pixels(SMALL_FONT, "Tarvo", 47, 9, 1)
    bold = text_pixels(BOLD_FONT, "Lectern", 47, 19, 2)
    c.fill({(x + 1, y + 1) for x, y in small | bold}, "k")  # a shadow under the letters
    c.fill(small, "o")
    c.fill(bold, "w")
    c.fill(hline(47, 106, 34), "y")
    c.fill(hline(48, 107, 35), "k")
    for y, end in ((39, 100), (42, 90)):
        for start in range(47, end, 9):
            c.fill(hline(start, min(start + 6, end), y), "l")  # lines of text
    return c


def halftone():
    c = Canvas(8, 8)
    c.fill({(x, y) for x in range(8) for y in range(8) if (x + y) % 2 == 0}, "k")
    c.fill({(x, y) for x in range(8) for y in range(8) if (x + y) % 2 == 1}, "w")
    return c


# ---------------------------------------------------------------------------------------------
# The caption buttons' glyphs: black shapes on white, thick lines a seventh of the size (at least
# 2), as the caption draws them itself when a size is missing.

CAPTION_SIZES = (7, 10, 14, 19)
CAPTION_GLYPHS = ("minimise", "maximise", "restore", "close", "float")


def bar(x0, y0, x1, y1):
    """The pixels from (x0, y0) up to but not including (x1, y1)."""
    return {(x, y) for x in range(x0, x1) for y in range(y0, y1)}


def window_shape(x0, y0, x1, y1, thick):
    """A window's outline with a thick top edge."""
    return bar(x0, y0, x1, y0 + thick) | bar(x0, y0, x0 + 1, y1) | bar(x1 - 1, y0, x1, y1) | bar(x0, y1 - 1, x1, y1)


def caption_glyph(name, size):
    c = Canvas(size, size, "w")
    thick = max(2, size // 7)
    part = size * 2 // 3 + 1
    if name == "minimise":
        c.fill(bar(1, size - 1 - thick, size - 1, size - 1), "k")
    elif name == "maximise":
        c.fill(window_shape(0, 0, size, size, thick), "k")
    elif name == "restore":
        c.fill(window_shape(size - part, 0, size, part, thick), "k")
        c.fill(bar(0, size - part, part, size), "w")
        c.fill(window_shape(0, size - part, part, size, thick), "k")
    elif name == "close":
        last = size - 1
        for i in range(size):
            right = min(i + 2, size)
            c.fill(bar(i, i, right, i + 1) | bar(last - right + 1, i, last - i + 1, i + 1), "k")
    else:  # float: a small window up and right, an arrow from the bottom left corner towards it
        small = size // 2 + 1
        c.fill(window_shape(size - small, 0, size, small, thick), "k")
        reach = size - small - 1
        c.fill({(i, size - 1 - i) for i in range(reach + 1)} | {(i + 1, size - 1 - i) for i in range(reach)}, "k")
        head = max(2, size // 4)
        tip = size - 1 - reach
        c.fill(bar(reach - head + 1, tip, reach + 1, tip + 1) | bar(reach, tip, reach + 1, tip + head), "k")
    return c



# ---------------------------------------------------------------------------------------------
# The contents tree's icons, 16 x 16, drawn through masks: books by level (a strip of two, closed
# at x 0 and open at x 16), books whose topic has a page of its own (a page sticks out of them),
# the page and the page still to be written, the grey veil of a branch whose linked tree is
# missing, and the list panes' pictures. Every picture of a kind shares its outline, so one mask
# serves the five levels.

ICON = 16
# The cover colours of levels 1 to 5: fill, outline, light band.
BOOK_COLOURS = (("b", "B", "l"), ("r", "R", "p"), ("e", "G", "E"), ("y", "Y", "o"), ("n", "N", "c"))


def closed_book(c, x, colours):
    fill, outline, light = colours
    c.paint(rect(x + 2, 1, x + 13, 14), fill, outline, light)
    c.paint(rect(x + 11, 2, x + 13, 13), "w", "g")  # the pages' edge
    c.fill(vline(x + 4, 2, 13), outline)  # the spine's fold


def open_book_icon(c, x, colours):
    fill, outline, _ = colours
    c.paint(poly([(x + 0, 4), (x + 8, 5), (x + 16, 4), (x + 16, 15), (x + 8, 16), (x + 0, 15)], 64, 16), fill, outline)
    c.paint(poly([(x + 1, 2), (x + 7.5, 3), (x + 7.5, 14), (x + 1, 13)], 64, 16), "w", "g")
    c.paint(poly([(x + 8.5, 3), (x + 15, 2), (x + 15, 13), (x + 8.5, 14)], 64, 16), "w", "g")
    for y in (5, 7, 9, 11):
        c.fill(hline(x + 3, x + 6, y) | hline(x + 10, x + 13, y), "s")


def page_corner(c, x):
    """A small page sticking out at the bottom right: the topic has a page of its own."""
    document(c, x + 9, 8, x + 15, 15, "g")


def tree_book(level, with_page):
    c = Canvas(2 * ICON, ICON)
    closed_book(c, 0, BOOK_COLOURS[level])
    open_book_icon(c, ICON, BOOK_COLOURS[level])
    if with_page:
        page_corner(c, 0)
        page_corner(c, ICON)
    return c


def tree_page(new):
    c = Canvas(ICON, ICON)
    document(c, 2, 0, 13, 15, "s" if new else "b")
    if new:
        c.paint(rect(9, 9, 15, 15) - rect(9, 9, 10, 10) - rect(14, 9, 15, 10) - rect(9, 14, 10, 15) - rect(14, 14, 15, 15),
                "y", "Y")  # a star: the page is still to come
    return c


def grey_veil():
    """Every other pixel grey over the whole square: laid over an icon it greys it out."""
    c = Canvas(ICON, ICON)
    c.fill({(x, y) for x in range(ICON) for y in range(ICON) if (x + y) % 2 == 0}, "s")
    return c


def text_index_icon():
    c = Canvas(ICON, ICON)
    c.paint(rect(1, 0, 12, 15), "w", "K")
    for y, colour in ((1, "r"), (5, "e"), (9, "b")):
        c.paint(rect(12, y, 15, y + 3), colour, "k")
    c.fill(glyph([".#.", "#.#", "###", "#.#"], 3, 2), "k")
    for y in (8, 10, 12):
        c.fill(hline(3, 10, y), "g")
    return c


def search_view_icon():
    c = Canvas(ICON, ICON)
    c.paint(poly([(9, 10.5), (10.5, 9), (15.5, 14), (14, 15.5)], 16, 16), "n", "N")
    c.paint(disc(6.5, 6.5, 6), "K", "k")
    c.paint(disc(6.5, 6.5, 4.2), "l", "b")
    return c


def file_icon():
    c = Canvas(ICON, ICON)
    c.paint(rect(1, 3, 14, 14) | rect(1, 1, 6, 3), "y", "Y")
    c.paint(poly([(3, 6), (15.5, 6), (13, 14.5), (0.5, 14.5)], 16, 16), "O", "Y")
    return c


def group_icon():
    c = Canvas(ICON, ICON)
    for x, colours in ((0, BOOK_COLOURS[0]), (5, BOOK_COLOURS[1]), (10, BOOK_COLOURS[2])):
        c.paint(rect(x, 2 + x // 5, x + 5, 15), *colours)
    return c


# (resource name, file, picture, mask name or None). A mask is written from the first picture of
# its kind; the others share its outline.
def tree_icons():
    icons = []
    for level in range(5):
        icons.append((f"BOOK_{level + 1}", f"book_{level + 1}", tree_book(level, False), "BOOK_T" if level == 0 else None))
    for level in range(5):
        icons.append((f"TREEBOOK_{level + 1}", f"treebook_{level + 1}", tree_book(level, True),
                      "TREEBOOK_T" if level == 0 else None))
    icons.append(("PAGE", "page", tree_page(False), "PAGE_T"))
    icons.append(("NEWPAGE", "newpage", tree_page(True), None))
    icons.append(("GRAY", "gray", grey_veil(), "GRAY_T"))
    icons.append(("TEXTINDEX", "textindex", text_index_icon(), "TEXTINDEX_T"))
    icons.append(("SEARCHVIEW", "searchview", search_view_icon(), "SEARCHVIEW_T"))
    icons.append(("FILEIC", "fileic", file_icon(), "FILEIC_T"))
    icons.append(("LCNGROUP", "lcngroup", group_icon(), "LCNGROUP_T"))
    return icons


# ---------------------------------------------------------------------------------------------
# Writing .pix text


def luminance(colour):
    r, g, b = colour
    return 0.299 * r + 0.587 * g + 0.114 * b


def disabled_look(face):
    """The face's ink as the black shape of the embossed disabled look."""
    c = Canvas(face.width, face.height, "w")
    for y, row in enumerate(face.ink):
        for x, ink in enumerate(row):
            if ink:
                c.rows[y][x] = "k"
    return c


def pix_text(comment, canvas, colours):
    used = sorted(canvas.letters() - {TRANSPARENT}, key=lambda letter: (luminance(colours[letter]), letter))
    depth = 1 if len(used) <= 2 and TRANSPARENT not in canvas.letters() else 4 if len(used) < 16 else 8
    lines = [f"// {line}" for line in comment.split("\n")]
    lines.append("// Drawn by tools/reader_art/draw_reader_art.py; change it there and write again.")
    lines.append(f"size {canvas.width} {canvas.height}")
    lines.append(f"depth {depth}")
    for letter in used:
        lines.append("palette %s #%02X%02X%02X" % ((letter,) + colours[letter]))
    if TRANSPARENT in canvas.letters():
        lines.append(f"transparent {TRANSPARENT}")
    lines += canvas.text()
    return "\n".join(lines) + "\n"


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def toolbar_faces():
    faces = []
    for n, name, draw in TOOLBAR:
        canvas = Canvas(*BUTTON)
        draw(canvas)
        faces.append((n, name, canvas))
    return faces


def write_all(folder):
    for n, name, face in toolbar_faces():
        title = name.replace("_", " ")
        write(os.path.join(folder, "toolbar", f"{name}.pix"), pix_text(f"Tool bar: {title} (bitmap {11000 + n}).",
                                                                      face, COLOURS))
        if name not in WITHOUT_DISABLED_LOOK:
            write(
                os.path.join(folder, "toolbar", f"{name}_disabled.pix"),
                pix_text(f"Tool bar: {title}, disabled (bitmap {13000 + n}): black is the embossed shape.",
                         disabled_look(face), COLOURS),
            )
    write(os.path.join(folder, "note_mark.pix"),
          pix_text("The Notes button's mark while the page has a note.", note_mark(), COLOURS))
    write(os.path.join(folder, "reader_icon.pix"), pix_text("The reader's icon: an open book.", reader_icon(), COLOURS))
    write(os.path.join(folder, "exit_splash.pix"),
          pix_text("The exit splash: the book and the program's name.", exit_splash(),
                   dict(COLOURS, **splash_colours())))
    write(os.path.join(folder, "halftone.pix"),
          pix_text("The halftone of the dragged splitter bar and dock separator.", halftone(), COLOURS))
    for size_set, size in enumerate(CAPTION_SIZES):
        for kind, name in enumerate(CAPTION_GLYPHS):
            write(os.path.join(folder, "caption", f"{name}_{size}.pix"),
                  pix_text(f"Caption button glyph: {name}, {size} pixels (bitmap {5010 + 5 * size_set + kind}): black is "
                           "the glyph.", caption_glyph(name, size), COLOURS))
    for name, file, picture, mask in tree_icons():
        through = f" (mask {mask})" if mask else ""
        write(os.path.join(folder, "tree", f"{file}.pix"),
              pix_text(f"Contents tree and list panes: {name}{through}.", picture, COLOURS))


# ---------------------------------------------------------------------------------------------
# The sheet: every picture as the reader shows it, enlarged, on the tool bar's grey.


def png(width, height, pixels):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    raw = b"".join(b"\0" + bytes(v for p in pixels[y * width : (y + 1) * width] for v in p) for y in range(height))
    return (
        b"\x89PNG\r\n\x1a\n"
        + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
        + chunk(b"IDAT", zlib.compress(raw, 9))
        + chunk(b"IEND", b"")
    )


class Sheet:
    """A picture in screen pixels; pictures are placed by their top left pixel, enlarged by zoom."""

    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.pixels = [COLOURS["s"]] * (width * height)

    def put(self, left, top, x, y, colour, zoom):
        for dy in range(zoom):
            for dx in range(zoom):
                px, py = left + x * zoom + dx, top + y * zoom + dy
                if 0 <= px < self.width and 0 <= py < self.height:
                    self.pixels[py * self.width + px] = colour

    def picture(self, canvas, colours, left, top, zoom):
        for y, row in enumerate(canvas.rows):
            for x, letter in enumerate(row):
                if letter != TRANSPARENT:
                    self.put(left, top, x, y, colours[letter], zoom)

    def embossed(self, look, left, top, zoom):
        """The disabled look as the bar draws it: white one pixel down and right, then grey."""
        for colour, shift in ((COLOURS["w"], 1), (COLOURS["g"], 0)):
            for y, row in enumerate(look.rows):
                for x, letter in enumerate(row):
                    if letter == "k":
                        self.put(left, top, x + shift, y + shift, colour, zoom)


def write_sheet(path):
    """Three rows of the tool bar's pictures enlarged (faces, disabled looks) and once at their
    size, then the splash, the icon, the note mark and the halftone enlarged, and the splash at
    its size."""
    faces = toolbar_faces()
    zoom = 3
    cell = 24 * zoom
    splash = exit_splash()
    splash_colours_all = dict(COLOURS, **splash_colours())
    sheet = Sheet(len(faces) * cell, 2 * cell + 30 + 60 * zoom)
    for i, (_, name, face) in enumerate(faces):
        sheet.picture(face, COLOURS, i * cell + 4, 4, zoom)
        if name not in WITHOUT_DISABLED_LOOK:
            sheet.embossed(disabled_look(face), i * cell + 4, cell + 4, zoom)
        sheet.picture(face, COLOURS, 4 + i * 24, 2 * cell + 4, 1)  # as large as on screen
    top = 2 * cell + 30
    sheet.picture(splash, splash_colours_all, 4, top, zoom)
    sheet.picture(reader_icon(), COLOURS, 130 * zoom, top, zoom)
    sheet.picture(note_mark(), COLOURS, 170 * zoom, top, zoom)
    sheet.picture(halftone(), COLOURS, 200 * zoom, top, zoom)
    sheet.picture(reader_icon(), COLOURS, 130 * zoom, top + 40 * zoom, 1)
    sheet.picture(note_mark(), COLOURS, 170 * zoom, top + 40 * zoom, 1)
    sheet.picture(splash, splash_colours_all, 220 * zoom, top, 1)
    x = 4
    for size in CAPTION_SIZES:
        for name in CAPTION_GLYPHS:
            sheet.picture(caption_glyph(name, size), COLOURS, x, top + 60 * zoom - 22 * zoom, zoom)
            x += (size + 2) * zoom
    sheet.height += 20 * zoom
    sheet.pixels += [COLOURS["s"]] * (sheet.width * 20 * zoom)
    x = 4
    for _, _, picture, _ in tree_icons():
        sheet.picture(picture, COLOURS, x, top + 60 * zoom + 2, 2)
        x += (picture.width + 2) * 2
    with open(path, "wb") as f:
        f.write(png(sheet.width, sheet.height, sheet.pixels))


def main(argv=None):
    parser = argparse.ArgumentParser(description="Draws the reader's pictures as .pix files.")
    parser.add_argument("folder", help="the art folder, resources/viewer/art")
    parser.add_argument("--sheet", help="also write a PNG of every picture to look at")
    args = parser.parse_args(argv)
    write_all(args.folder)
    if args.sheet:
        write_sheet(args.sheet)
    return 0


if __name__ == "__main__":
    sys.exit(main())
