"""The pictures of the drafting program's 80 fixed tool buttons, drawn as strips.

Each picture is drawn from strokes on a 24-unit square, once at 24 pixels and once at 16, so both
sizes are drawn for their size rather than shrunk. A strip holds the 80 pictures side by side in
button order; its bottom-left pixel is the button face grey, which the button shows through.
"""

import math

FACE = (192, 192, 192)
INK = (0, 0, 0)
BLUE = (0, 0, 160)
RED = (190, 0, 0)
GREEN = (0, 120, 0)
GREY = (96, 96, 96)

# 3 x 5 glyphs of the digits and the preset letters, "#" set.
TINY = {
    "0": ["###", "#.#", "#.#", "#.#", "###"], "1": [".#.", "##.", ".#.", ".#.", "###"],
    "2": ["###", "..#", "###", "#..", "###"], "3": ["###", "..#", ".##", "..#", "###"],
    "4": ["#.#", "#.#", "###", "..#", "..#"], "5": ["###", "#..", "###", "..#", "###"],
    "6": ["###", "#..", "###", "#.#", "###"], "7": ["###", "..#", ".#.", ".#.", ".#."],
    "8": ["###", "#.#", "###", "#.#", "###"], "9": ["###", "#.#", "###", "..#", "###"],
    "A": [".#.", "#.#", "###", "#.#", "#.#"], "B": ["##.", "#.#", "##.", "#.#", "##."],
    "C": [".##", "#..", "#..", "#..", ".##"], "D": ["##.", "#.#", "#.#", "#.#", "##."],
    "E": ["###", "#..", "##.", "#..", "###"], "F": ["###", "#..", "##.", "#..", "#.."],
    "G": [".##", "#..", "#.#", "#.#", ".##"], "H": ["#.#", "#.#", "###", "#.#", "#.#"],
    "I": ["###", ".#.", ".#.", ".#.", "###"], "J": ["..#", "..#", "..#", "#.#", ".#."],
    "#": ["#.#", "###", "#.#", "###", "#.#"], "$": [".##", "##.", ".#.", ".##", "##."],
    "+": ["...", ".#.", "###", ".#.", "..."], "-": ["...", "...", "###", "...", "..."],
    ".": ["...", "...", "...", "...", ".#."], "&": [".#.", "#.#", ".#.", "#.#", ".##"],
}


class Picture:
    def __init__(self, size):
        self.size = size
        self.k = size / 24.0
        self.rows = [[FACE] * size for _ in range(size)]

    def dot(self, x, y, colour):
        if 0 <= x < self.size and 0 <= y < self.size:
            self.rows[y][x] = colour

    def p(self, v):
        return int(round(v * self.k - 0.01))

    def line(self, x0, y0, x1, y1, colour=INK, dashed=False):
        x0, y0, x1, y1 = self.p(x0), self.p(y0), self.p(x1), self.p(y1)
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            if dashed and (i // 2) % 2 == 1:
                continue
            self.dot(round(x0 + (x1 - x0) * i / steps), round(y0 + (y1 - y0) * i / steps), colour)

    def polyline(self, points, colour=INK, closed=False, dashed=False):
        pairs = list(zip(points, points[1:] + (points[:1] if closed else [])))
        for (a, b) in pairs:
            self.line(a[0], a[1], b[0], b[1], colour, dashed)

    def rect(self, x0, y0, x1, y1, colour=INK, dashed=False):
        self.polyline([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], colour, True, dashed)

    def fill(self, x0, y0, x1, y1, colour):
        for y in range(self.p(y0), self.p(y1) + 1):
            for x in range(self.p(x0), self.p(x1) + 1):
                self.dot(x, y, colour)

    def arc(self, cx, cy, r, a0, a1, colour=INK):
        n = max(8, int(abs(a1 - a0) / 8))
        pts = [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
                cy - r * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]
        self.polyline(pts, colour)
        return pts

    def arrow(self, x0, y0, x1, y1, colour=INK):
        self.line(x0, y0, x1, y1, colour)
        a = math.atan2(y1 - y0, x1 - x0)
        for side in (2.5, -2.5):
            self.line(x1, y1, x1 - 5 * math.cos(a + side / 5), y1 - 5 * math.sin(a + side / 5), colour)

    def text(self, chars, x, y, colour=INK):
        """Tiny letters at unit (x, y), one pixel per cell at 16 px and a block of two at 24."""
        cell = 2 if self.size >= 24 else 1
        left, top = self.p(x), self.p(y)
        for ch in chars:
            for gy, row in enumerate(TINY[ch]):
                for gx, c in enumerate(row):
                    if c == "#":
                        for dy in range(cell):
                            for dx in range(cell):
                                self.dot(left + gx * cell + dx, top + gy * cell + dy, colour)
            left += 4 * cell


def magnifier(pic, sign):
    pic.arc(10, 10, 6, 0, 360)
    pic.line(14, 14, 21, 21)
    pic.line(15, 14, 22, 21)
    pic.line(7, 10, 13, 10, BLUE)
    if sign == "+":
        pic.line(10, 7, 10, 13, BLUE)


PAN = {13: (1, 1), 14: (1, 0), 15: (1, -1), 18: (0, 1), 20: (0, -1), 23: (-1, 1), 24: (-1, 0), 25: (-1, -1)}


def draw(n, pic):
    if 1 <= n <= 10:
        pic.rect(2, 4, 21, 19, GREY)
        pic.text(str(n), 5 if n < 10 else 3, 8)
    elif 31 <= n <= 40:
        pic.fill(3, 3, 20, 20, (255, 255, 200))
        pic.rect(3, 3, 20, 20)
        pic.text("ABCDEFGHIJ"[n - 31], 9, 8, BLUE)
    elif n in PAN:
        dx, dy = PAN[n]
        pic.arrow(12 - 8 * dx, 12 - 8 * dy, 12 + 8 * dx, 12 + 8 * dy, BLUE)
    elif 42 <= n <= 53:
        pic.rect(3, 3, 20, 20, GREY, dashed=True)
        pic.text(str(n - 41), 5 if n - 41 < 10 else 3, 8, GREEN)
    elif 71 <= n <= 76:
        pic.polyline([(3, 4), (20, 4), (13, 12), (13, 20), (10, 20), (10, 12)], INK, True)
        pic.text(str(n - 71), 15, 14, BLUE)
    else:
        OTHERS.get(n, lambda p: None)(pic)


def centre(p):
    p.arc(12, 12, 7, 0, 360)
    p.line(12, 2, 12, 22, RED)
    p.line(2, 12, 22, 12, RED)


def extents(p):
    for (x, y, sx, sy) in ((2, 2, 1, 1), (21, 2, -1, 1), (2, 21, 1, -1), (21, 21, -1, -1)):
        p.line(x, y, x + 6 * sx, y)
        p.line(x, y, x, y + 6 * sy)
    p.rect(8, 8, 15, 15, BLUE)


def grid(p, cursor=False):
    for y in range(4, 22, 5):
        for x in range(4, 22, 5):
            p.fill(x, y, x, y, INK)
    if cursor:
        p.line(14, 6, 14, 22, RED)
        p.line(6, 14, 22, 14, RED)


def stop(p):
    pts = [(12 + 9 * math.cos(math.radians(22.5 + 45 * i)), 12 + 9 * math.sin(math.radians(22.5 + 45 * i)))
           for i in range(8)]
    for y in range(3, 22):
        p.line(5, y, 19, y, RED) if 6 <= y <= 18 else p.line(8, y, 16, y, RED)
    p.polyline(pts, INK, True)


def rotate(p):
    p.polyline([(8, 4), (18, 8), (14, 18), (4, 14)], INK, True)
    pts = p.arc(12, 12, 10, 100, 170, BLUE)
    p.arrow(pts[-3][0], pts[-3][1], pts[-1][0], pts[-1][1], BLUE)


def view_rotation(p):
    p.line(12, 12, 12, 2, BLUE)
    p.line(12, 12, 3, 18, RED)
    p.line(12, 12, 21, 18, GREEN)
    pts = p.arc(12, 14, 8, 200, 340)
    p.arrow(pts[-3][0], pts[-3][1], pts[-1][0], pts[-1][1])


def undo(p, colour=BLUE):
    pts = p.arc(13, 13, 7, 150, -110, colour)
    p.arrow(pts[2][0], pts[2][1], pts[0][0], pts[0][1], colour)


OTHERS = {
    11: lambda p: (p.rect(2, 2, 21, 21, GREY, dashed=True), magnifier(p, "+")),
    12: lambda p: magnifier(p, "-"),
    17: lambda p: magnifier(p, "+"),
    16: lambda p: (p.rect(5, 5, 18, 18, GREY), undo(p, GREEN)),
    19: lambda p: [p.arrow(12, 12, 12 + 9 * dx, 12 + 9 * dy, BLUE) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))],
    21: lambda p: (p.rect(3, 3, 20, 20, GREY), p.arrow(18, 12, 6, 12, BLUE)),
    22: centre,
    26: extents,
    27: grid,
    28: lambda p: (p.line(5, 3, 5, 19, BLUE), p.line(5, 19, 21, 19, BLUE), p.rect(5, 15, 9, 19)),
    29: lambda p: (p.line(3, 19, 21, 19), p.line(3, 19, 19, 8, BLUE), p.arc(3, 19, 9, 0, 34, RED)),
    30: lambda p: grid(p, True),
    41: lambda p: (p.rect(3, 3, 17, 15, BLUE, dashed=True), p.arrow(21, 21, 16, 14)),
    54: view_rotation,
    55: lambda p: (p.rect(2, 5, 21, 18), p.text("#", 4, 8, BLUE), p.text("-", 12, 6, BLUE), p.text("-", 12, 9, BLUE)),
    56: lambda p: (p.line(4, 19, 19, 4), p.fill(3, 18, 5, 20, RED), p.fill(18, 3, 20, 5, RED)),
    57: lambda p: (p.arc(12, 16, 9, 0, 180), p.fill(20, 15, 22, 17, RED), p.fill(2, 15, 4, 17, RED)),
    58: rotate,
    59: lambda p: (p.rect(3, 8, 12, 18), p.rect(3, 8, 20, 18, BLUE, dashed=True), p.arrow(12, 5, 20, 5, BLUE)),
    60: lambda p: (p.rect(3, 13, 9, 19), p.rect(3, 3, 19, 19, BLUE), p.arrow(9, 13, 16, 6, BLUE)),
    61: lambda p: (p.rect(3, 3, 10, 10, GREY), p.rect(13, 13, 20, 20), p.arrow(8, 8, 15, 15, BLUE)),
    62: lambda p: (p.rect(3, 3, 13, 13), p.rect(9, 9, 20, 20, BLUE)),
    63: lambda p: (p.line(3, 19, 19, 3), p.line(6, 6, 17, 17, RED), p.line(17, 6, 6, 17, RED)),
    64: lambda p: (p.rect(2, 2, 21, 21, GREY), p.line(3, 3, 20, 20, RED), p.line(20, 3, 3, 20, RED),
                   p.line(4, 3, 21, 20, RED), p.line(19, 3, 2, 20, RED)),
    65: undo,
    66: lambda p: p.text("#", 8, 8, BLUE),
    67: lambda p: p.text("$", 8, 8, BLUE),
    68: lambda p: (p.rect(8, 8, 15, 15), p.line(3, 20, 9, 14, BLUE)),
    69: lambda p: (p.rect(3, 5, 20, 18, GREEN, dashed=True), p.line(6, 15, 17, 8)),
    70: lambda p: (p.polyline([(3, 20), (9, 4), (15, 18), (21, 3)], BLUE), p.line(3, 12, 21, 12, GREY)),
    77: lambda p: (p.rect(3, 3, 20, 20, GREY), p.fill(11, 11, 13, 13, BLUE)),
    78: lambda p: (p.rect(3, 3, 20, 20, GREY), p.text("+", 8, 8, GREEN)),
    79: lambda p: (p.rect(3, 3, 20, 20, GREY), p.text("-", 8, 8, RED)),
    80: stop,
}


def strip(size):
    """The 80 pictures side by side: rows of (r, g, b), top row first."""
    rows = [[] for _ in range(size)]
    for n in range(1, 81):
        pic = Picture(size)
        draw(n, pic)
        pic.rows[size - 1][0] = FACE  # the face shows through where the bottom-left colour is
        for y in range(size):
            rows[y] += pic.rows[y]
    return rows
