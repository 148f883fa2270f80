#!/usr/bin/env python3
"""Writes vector slides (.SLD) from a JSON description, with the entities a reader must add.

usage: slidewriter.py build DESCRIPTION.json OUT.SLD [--expect EXPECTED.txt]
       slidewriter.py check EXPECTED.txt DUMP.txt

The description: {"header": "new" | "old", "width": 640, "height": 480, "aspect": 1.0,
"records": [...]}, each record one of {"vector": [x0, y0, x1, y1]}, {"common": [dx, dy]},
{"offset": [dx0, dy0, dx1, dy1]}, {"colour": n}, {"fill": [[x, y], ...]} (a polygon between
two negative-y records) and {"end": true}. Words are written little-endian.

--expect writes what a reader keeping the slide's aspect ratio adds, one entity a line in the
order added: "line x0 y0 x1 y1" for a vector and "fill x y x y ..." for a polygon, coordinates
scaled (r = width / (height x aspect); y x r when r >= 1, else x / r). 'check' compares such a
file with the batch runner's entity dump (oldest entity last), within 1e-9.
"""

import json
import re
import struct
import sys

SIGNATURE = b"AutoCAD Slide\r\n\x1a\x00"


def header(desc):
    out = SIGNATURE + bytes([0x56, 1 if desc["header"] == "old" else 2])
    out += struct.pack("<HH", desc["width"], desc["height"])
    if desc["header"] == "old":
        return out + struct.pack("<d", desc["aspect"]) + b"\0\0\0"
    return out + struct.pack("<iHH", round(desc["aspect"] * 1e7), 2, 0x1234)


def scale(desc):
    r = desc["width"] / (desc["height"] * desc["aspect"])
    return (1.0, r) if r >= 1 else (1.0 / r, 1.0)


def records(desc, expected):
    sx, sy = scale(desc)
    last = (0, 0)
    out = b""
    for rec in desc["records"]:
        if "vector" in rec:
            x0, y0, x1, y1 = rec["vector"]
            out += struct.pack("<hhhh", x0, y0, x1, y1)
            expected.append(("line", [(x0 * sx, y0 * sy), (x1 * sx, y1 * sy)]))
            last = (x0, y0)
        elif "common" in rec:
            dx, dy = rec["common"]
            out += struct.pack("<bBb", dx, 0xFE, dy)
            to = (last[0] + dx, last[1] + dy)
            expected.append(("line", [(last[0] * sx, last[1] * sy), (to[0] * sx, to[1] * sy)]))
            last = to
        elif "offset" in rec:
            dx0, dy0, dx1, dy1 = rec["offset"]
            out += struct.pack("<bBbbb", dx0, 0xFB, dy0, dx1, dy1)
            a = (last[0] + dx0, last[1] + dy0)
            b = (last[0] + dx1, last[1] + dy1)
            expected.append(("line", [(a[0] * sx, a[1] * sy), (b[0] * sx, b[1] * sy)]))
            last = a
        elif "colour" in rec:
            out += struct.pack("<BB", rec["colour"], 0xFF)
        elif "fill" in rec:
            out += struct.pack("<Hhh", 0xFD00, 0, -1)
            for x, y in rec["fill"]:
                out += struct.pack("<Hhh", 0xFD00, x, y)
            out += struct.pack("<Hhh", 0xFD00, 0, -1)
            if rec["fill"]:
                expected.append(("fill", [(x * sx, y * sy) for x, y in rec["fill"]]))
        elif rec.get("end"):
            out += struct.pack("<H", 0xFC00)
            break
    return out


def build(description, out_path, expect_path):
    with open(description, encoding="utf-8") as f:
        desc = json.load(f)
    expected = []
    data = header(desc) + records(desc, expected)
    with open(out_path, "wb") as f:
        f.write(data)
    if expect_path:
        with open(expect_path, "w", encoding="ascii") as f:
            for kind, points in expected:
                f.write(kind + " " + " ".join(f"{x!r} {y!r}" for x, y in points) + "\n")
    return 0


POINT = re.compile(r"\((-?[0-9.e+-]+),(-?[0-9.e+-]+)\)")


def dumped(dump_path):
    """The dump's lines and polylines, oldest first, as (kind, points)."""
    found = []
    with open(dump_path, encoding="utf-8") as f:
        for line in f:
            words = line.split()
            if not words or words[0] not in ("line", "polyline", "point"):
                continue
            points = [(float(x), float(y)) for x, y in POINT.findall(line)]
            style = re.search(r"style=(\d+)", line)
            kind = "fill" if style and int(style.group(1)) == 240 else "line"
            found.append((kind, points))
    return list(reversed(found))


def check(expect_path, dump_path):
    with open(expect_path, encoding="ascii") as f:
        expected = []
        for line in f:
            words = line.split()
            values = [float(v) for v in words[1:]]
            expected.append((words[0], list(zip(values[0::2], values[1::2]))))
    found = dumped(dump_path)
    if len(found) != len(expected):
        print(f"{len(found)} entities where {len(expected)} were expected")
        return 1
    for i, ((kind, points), (got_kind, got)) in enumerate(zip(expected, found)):
        close = len(points) == len(got) and all(
            abs(a - c) <= 1e-9 and abs(b - d) <= 1e-9 for (a, b), (c, d) in zip(points, got))
        if kind != got_kind or not close:
            print(f"entity {i}: expected {kind} {points}, found {got_kind} {got}")
            return 1
    print(f"{len(found)} entities as expected")
    return 0


def main(argv):
    if len(argv) >= 4 and argv[1] == "build":
        expect = argv[argv.index("--expect") + 1] if "--expect" in argv else None
        return build(argv[2], argv[3], expect)
    if len(argv) == 4 and argv[1] == "check":
        return check(argv[2], argv[3])
    print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
