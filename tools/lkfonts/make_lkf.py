#!/usr/bin/env python3
"""Writes the drafting program's stroke fonts 0.LKF, 1.LKF, 2.LKF and 16.LKF.

    make_lkf.py SOURCE_FOLDER OUTPUT_FOLDER [STAMP]

SOURCE_FOLDER holds the Hershey glyph files of Debian's hershey-fonts-data
(/usr/share/hershey-fonts). The faces: 0 a simplex roman (rowmans), 1 a duplex roman (rowmand),
2 a simplex script (scripts); 16 the symbols: the markers file for codes 32..127, the symbolic
file for codes 128..223. The text faces get the letters of codes 128..255 of Windows-1250 that
are a base letter with accents (the Czech and Slovak ones among them) composed from the base
letter's strokes and accent strokes drawn here, its quotes, dashes and spacing accents from the
ASCII glyphs and the accents; a code with nothing to compose is a blank of the width of "n".

Without the source folder the tool writes nothing, says why and ends with 0: the build goes on,
the tests that need the fonts say they were skipped. STAMP, when given, is written once the fonts
are, so a build without the glyphs tries again next time.

An .LKF file is plain text with CR LF line ends: the header "BaseLine CapLine CellLeft CellRight
FillMode" (what follows the fifth number is a comment), then one line per character from code 32:
the character itself, then x y pairs; x + 128 moves without drawing. y grows upwards.
"""

import sys
import unicodedata
from pathlib import Path

SCALE = 2          # font units per Hershey unit: accents sit on half units
TOP = 40           # Hershey y (downwards) of font y 0 is TOP, so y = (TOP - hy) * SCALE
BASE_HY, CAP_HY = 9, -12
LOWER_TOP_HY = -5  # top of the lower-case letters of the roman faces

TEXT_FACES = {0: "rowmans", 1: "rowmand", 2: "scripts"}


def font_y(hy):
    y = round((TOP - hy) * SCALE)
    if not 0 <= y <= 255:
        raise ValueError(f"Hershey y {hy} lies outside the font's 0..255")
    return y


def parse_jhf(path):
    """The glyphs of a Hershey file in file order: (left, right, strokes of (x, y) in Hershey units)."""
    glyphs = []
    for line in path.read_text(encoding="ascii").splitlines():
        if len(line) < 10:
            continue
        body = line[8:].rstrip("\n")
        left, right = ord(body[0]) - 82, ord(body[1]) - 82
        strokes, stroke = [], []
        for i in range(2, len(body) - 1, 2):
            pair = body[i:i + 2]
            if pair == " R":
                if stroke:
                    strokes.append(stroke)
                stroke = []
                continue
            stroke.append((ord(pair[0]) - 82, ord(pair[1]) - 82))
        if stroke:
            strokes.append(stroke)
        glyphs.append((left, right, strokes))
    return glyphs


class Glyph:
    def __init__(self, left, right, strokes):
        self.left, self.right = left, right
        self.strokes = [list(s) for s in strokes]

    def copy(self):
        return Glyph(self.left, self.right, self.strokes)

    def points(self):
        return [p for s in self.strokes for p in s]

    def line(self, code):
        """The character's line: its lead byte, then the pairs; a move to the advance ends it.
        A glyph reaching left of its left bound (a slanted script letter) starts at its leftmost point."""
        origin = min([self.left] + [x for x, _ in self.points()])
        parts = []
        for stroke in self.strokes:
            for i, (x, y) in enumerate(stroke):
                fx = round((x - origin) * SCALE)
                if not 0 <= fx <= 127:
                    raise ValueError(f"Hershey x {x} of glyph {code} lies outside the font's 0..127")
                parts.append(f"{fx + (128 if i == 0 else 0)} {font_y(y)}")
        advance = round((self.right - origin) * SCALE)
        if not 0 <= advance <= 127:
            raise ValueError(f"the advance of glyph {code} lies outside the font's 0..127")
        parts.append(f"{advance + 128} {font_y(BASE_HY)}")
        return bytes([code]) + (" " + " ".join(parts)).encode("ascii")


# Accent strokes in Hershey units around (0, 0): x to the right, y downwards; the accent's lowest
# point is at y 0 (above-accents) or its highest at y 0 (below-accents).
def dot(x, y):
    return [(x - 0.5, y), (x, y - 0.5), (x + 0.5, y), (x, y + 0.5), (x - 0.5, y)]


ABOVE = {
    "\u0301": [[(-1, 0), (1.5, -3)]],                                   # acute
    "\u030c": [[(-2, -3), (0, 0), (2, -3)]],                            # caron
    "\u030a": [[(0, 0), (1, -0.5), (1.5, -1.5), (1, -2.5), (0, -3), (-1, -2.5), (-1.5, -1.5),
                (-1, -0.5), (0, 0)]],                                   # ring
    "\u0308": [dot(-1.5, -0.5), dot(1.5, -0.5)],                        # diaeresis
    "\u0302": [[(-2, 0), (0, -3), (2, 0)]],                             # circumflex
    "\u0306": [[(-2, -3), (-1.5, -1), (0, -0.5), (1.5, -1), (2, -3)]],  # breve
    "\u030b": [[(-2.5, 0), (-0.5, -3)], [(0.5, 0), (2.5, -3)]],         # double acute
    "\u0307": [dot(0, -0.5)],                                           # dot above
}
BELOW = {
    "\u0328": [[(0.5, 0), (-1, 1.5), (-1, 3), (0, 3.5), (1, 3)]],       # ogonek (at the right)
    "\u0327": [[(0, 0), (0, 1), (1, 1.5), (1, 2.5), (0, 3), (-1, 2.5)]],  # cedilla
}
# Letters whose caron is an apostrophe beside the ascender.
APOSTROPHE_CARON = set("dtlL")


def body_strokes(glyph, lower):
    """The strokes without the dot of i and j (a small stroke above the x-height)."""
    if not lower:
        return glyph.strokes
    kept = [s for s in glyph.strokes if not all(y < LOWER_TOP_HY - 1 for _, y in s) or len(s) > 8]
    return kept or glyph.strokes


def translated(strokes, dx, dy):
    return [[(x + dx, y + dy) for x, y in s] for s in strokes]


def compose(base, marks, base_char):
    glyph = base.copy()
    lower = base_char.islower()
    if base_char in "ij" and ("\u0301" in marks or "\u0308" in marks):
        glyph.strokes = body_strokes(glyph, True)
    points = glyph.points()
    if not points:
        return glyph
    top = min(y for _, y in points)
    near_top = [x for x, y in points if y <= top + 2]
    centre = (min(near_top) + max(near_top)) / 2
    for mark in marks:
        if mark == "\u030c" and base_char in APOSTROPHE_CARON:
            stem = max(x for x, y in points if y <= top + 1)
            glyph.strokes.append([(stem + 2, top), (stem + 2, top + 1.5), (stem + 1.5, top + 3)])
            glyph.right += 1
        elif mark in ABOVE:
            # Above capitals at least at the cap line; an i or j without its dot at the x-height.
            gap = 1.5 if lower else 2
            glyph_top = top if lower else min(top, CAP_HY)
            if base_char in "ij":
                glyph_top = LOWER_TOP_HY
            glyph.strokes += translated(ABOVE[mark], centre, glyph_top - gap)
        elif mark == "\u0328":
            right = max(x for x, y in points if y >= BASE_HY - 1)
            glyph.strokes += translated(BELOW[mark], right - 1, BASE_HY)
        elif mark == "\u0327":
            bottom = [x for x, y in points if y >= BASE_HY - 1]
            glyph.strokes += translated(BELOW[mark], (min(bottom) + max(bottom)) / 2, BASE_HY)
        else:
            return None
    return glyph


def stroked(base, base_char):
    """L and D with a stroke (Ł ł Đ đ): a slash through the stem of L, a bar across the stem of D."""
    glyph = base.copy()
    points = glyph.points()
    if base_char in "Ll":
        stem = min(x for x, _ in points) if base_char == "L" else sum(x for x, _ in points) / len(points)
        y = -1 if base_char == "L" else -2
        glyph.strokes.append([(stem - 2.5, y), (stem + 2.5, y - 4)])
    elif base_char == "D":
        stem = min(x for x, _ in points)
        glyph.strokes.append([(stem - 2, -2), (stem + 3, -2)])
    else:  # d: the bar across the ascender
        stem = max(x for x, y in points if y <= -9)
        glyph.strokes.append([(stem - 3, -9), (stem + 2, -9)])
    return glyph


def joined(parts):
    """Glyphs set side by side into one (two commas for the low double quote)."""
    glyph = Glyph(parts[0].left, parts[0].left, [])
    for part in parts:
        dx = glyph.right - part.left
        glyph.strokes += translated(part.strokes, dx, 0)
        glyph.right = part.right + dx
    return glyph


def accent_alone(mark, by_char):
    """A spacing accent: the mark over the space of "n", at the height of a lower-case accent."""
    base = by_char["n"]
    centre = (base.left + base.right) / 2
    strokes = ABOVE.get(mark) or BELOW.get(mark)
    y = BASE_HY if mark in BELOW else LOWER_TOP_HY - 1.5
    return Glyph(base.left, base.right, translated(strokes, centre, y))


# Punctuation of Windows-1250 beyond ASCII, made of ASCII glyphs or of accents.
PUNCTUATION = {
    "\u201a": ",", "\u201e": ",,", "\u2018": "`", "\u2019": "'", "\u201c": "``", "\u201d": "''",
    "\u2013": "-", "\u2026": "...", "\u2039": "<", "\u203a": ">", "\u00ab": "<<",
    "\u00bb": ">>", "\u00a0": " ", "\u00ad": "-", "\u00a6": "|",
}
SPACING_ACCENTS = {
    "\u00b4": "\u0301", "\u02c7": "\u030c", "\u00a8": "\u0308", "\u02d8": "\u0306", "\u02db": "\u0328",
    "\u02dd": "\u030b", "\u00b8": "\u0327", "\u02d9": "\u0307", "\u00b0": "\u030a",
}


def text_face(glyphs):
    """Codes 32..255: ASCII from the file, Windows-1250 letters composed."""
    by_char = {chr(32 + i): Glyph(*g) for i, g in enumerate(glyphs[:96])}
    blank = Glyph(by_char["n"].left, by_char["n"].right, [])
    out = [by_char[chr(c)] if chr(c) in by_char else blank for c in range(32, 128)]
    for code in range(128, 256):
        try:
            char = bytes([code]).decode("cp1250")
        except UnicodeDecodeError:
            out.append(blank)
            continue
        stroked_base = {"Ł": "L", "ł": "l", "Đ": "D", "đ": "d"}.get(char)
        if stroked_base:
            out.append(stroked(by_char[stroked_base], stroked_base))
            continue
        parts = unicodedata.normalize("NFD", char)
        base_char, marks = parts[0], parts[1:]
        if marks and base_char in by_char and base_char.isalpha():
            glyph = compose(by_char[base_char], marks, base_char)
            out.append(glyph if glyph else blank)
        elif char == "\u2014":  # the em dash: the hyphen drawn twice as long
            hyphen = by_char["-"]
            out.append(Glyph(hyphen.left, 2 * hyphen.right - hyphen.left,
                             [[(2 * x - hyphen.left, y) for x, y in stroke] for stroke in hyphen.strokes]))
        elif char in PUNCTUATION:
            out.append(joined([by_char[c] for c in PUNCTUATION[char]]))
        elif char in SPACING_ACCENTS:
            out.append(accent_alone(SPACING_ACCENTS[char], by_char))
        else:
            out.append(blank)
    return out


def write_font(path, header, glyphs):
    lines = [header.encode("ascii")] + [g.line(32 + i) for i, g in enumerate(glyphs)]
    path.write_bytes(b"\r\n".join(lines) + b"\r\n")


def symbol_face(markers, symbolic):
    glyphs = [Glyph(*g) for g in markers[:96]]
    glyphs += [Glyph(*g) for g in symbolic[:96]]
    while len(glyphs) < 224:
        glyphs.append(Glyph(-7, 7, []))
    return glyphs


def main(argv):
    if len(argv) not in (3, 4):
        print(__doc__)
        return 2
    source, output = Path(argv[1]), Path(argv[2])
    needed = [source / f"{name}.jhf" for name in list(TEXT_FACES.values()) + ["markers", "symbolic"]]
    missing = [str(p) for p in needed if not p.is_file()]
    if missing:
        print(f"make_lkf: no stroke fonts written, the Hershey glyphs are missing ({', '.join(missing)}); "
              "install hershey-fonts-data")
        return 0
    output.mkdir(parents=True, exist_ok=True)
    cell = round(0.8 * (BASE_HY - CAP_HY) * SCALE)
    for number, name in TEXT_FACES.items():
        header = f"{font_y(BASE_HY)} {font_y(CAP_HY)} 0 {cell} 0 {name} of the Hershey glyphs"
        write_font(output / f"{number}.LKF", header, text_face(parse_jhf(source / f"{name}.jhf")))
    # Symbols are centred on their point: the middle of base and cap line is Hershey y 0 and a
    # symbol's nominal size (height and cell) is 14 Hershey units, the markers' circle.
    header = f"{font_y(7)} {font_y(-7)} 0 {14 * SCALE} 0 markers and symbolic of the Hershey glyphs"
    write_font(output / "16.LKF", header, symbol_face(parse_jhf(source / "markers.jhf"),
                                                          parse_jhf(source / "symbolic.jhf")))
    if len(argv) == 4:
        Path(argv[3]).write_bytes(b"")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
