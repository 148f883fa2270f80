#!/usr/bin/python3
"""Writes DXF fixtures with ezdxf (Debian's python3-ezdxf) and, from ezdxf's own model of each,
the entities an importer that flattens to x and y must add.

usage: ezdxf_fixtures.py FOLDER

For each fixture NAME (in R12 and R2000) FOLDER gets NAME.DXF and NAME.expect, one entity a line
in file order:
  poly STYLE x y x y ...        a polyline (STYLE 240 for a solid fill, else 0)
  point x y
  arc cx cy sx sy ex ey         an arc counter-clockwise from (sx, sy) to (ex, ey); equal: a circle
  text x y height width angle|string
  insert x y xscale yscale angle|value|value...
Numbers are written with repr, so a reader compares them to 1e-9.
"""

import math
import os
import sys

import ezdxf


def fmt(*numbers):
    return " ".join(repr(float(n)) for n in numbers)


def arc_line(cx, cy, r, start_deg, end_deg):
    start = math.radians(start_deg)
    end = math.radians(end_deg)
    if abs(end - 2 * math.pi) <= 1e-6:
        end = 0.0
    return "arc " + fmt(cx, cy, cx + r * math.cos(start), cy + r * math.sin(start),
                        cx + r * math.cos(end), cy + r * math.sin(end))


def text_line(e, kind):
    d = e.dxf
    halign = d.get("halign", 0)
    valign = d.get("valign", 0)
    justified = halign in (1, 2) or valign in (2, 3)
    at = d.align_point if justified and d.hasattr("align_point") else d.insert
    height = d.get("height", 0.0)
    width = d.get("width", 1.0) * height
    flags = d.get("text_generation_flag", 0)
    if flags & 2:
        width = -width
    if flags & 4:
        height = -height
    return "text " + fmt(at[0], at[1], height, width, math.radians(d.get("rotation", 0.0))) + "|" + d.text


def expected(msp):
    out = []
    for e in msp:
        t = e.dxftype()
        d = e.dxf
        if t == "LINE":
            out.append("poly 0 " + fmt(d.start[0], d.start[1], d.end[0], d.end[1]))
        elif t == "POINT":
            out.append("point " + fmt(d.location[0], d.location[1]))
        elif t == "CIRCLE":
            out.append(arc_line(d.center[0], d.center[1], d.radius, 0, 0))
        elif t == "ARC":
            out.append(arc_line(d.center[0], d.center[1], d.radius, d.start_angle, d.end_angle))
        elif t == "LWPOLYLINE":
            pts = [(p[0], p[1]) for p in e.get_points()]
            if e.closed:
                pts.append(pts[0])
            out.append("poly 0 " + fmt(*[c for p in pts for c in p]))
        elif t == "POLYLINE":
            pts = [(v.dxf.location[0], v.dxf.location[1]) for v in e.vertices]
            if e.is_closed:
                pts.append(pts[0])
            out.append("poly 0 " + fmt(*[c for p in pts for c in p]))
        elif t in ("SOLID", "TRACE"):
            v = [d.vtx0, d.vtx1, d.vtx3, d.vtx2]
            if (v[3][0], v[3][1]) == (v[2][0], v[2][1]):
                v = v[:3]
            out.append("poly 240 " + fmt(*[c for p in v for c in (p[0], p[1])]))
        elif t == "3DFACE":
            v = [d.vtx0, d.vtx1, d.vtx2, d.vtx3]
            if (v[3][0], v[3][1]) == (v[2][0], v[2][1]):
                v = v[:3]
            out.append("poly 0 " + fmt(*[c for p in v for c in (p[0], p[1])]))
        elif t == "ELLIPSE":
            major = d.major_axis
            ratio = d.ratio
            minor = (-major[1] * ratio, major[0] * ratio)
            start, end = d.start_param, d.end_param
            if abs(end - 2 * math.pi) <= 1e-6:
                end = 0.0
            sweep = math.fmod(end - start, 2 * math.pi)
            if sweep <= 0:
                sweep += 2 * math.pi
            count = max(1, min(252, round(64 * sweep / (2 * math.pi))))
            pts = []
            for i in range(count + 1):
                a = start + sweep * i / count
                pts.append((d.center[0] + major[0] * math.cos(a) + minor[0] * math.sin(a),
                            d.center[1] + major[1] * math.cos(a) + minor[1] * math.sin(a)))
            out.append("poly 0 " + fmt(*[c for p in pts for c in p]))
        elif t == "TEXT":
            out.append(text_line(e, t))
        elif t == "INSERT":
            values = [a.dxf.text for a in e.attribs]
            if not values:
                block = e.doc.blocks[d.name]
                values = [a.dxf.text for a in block.query("ATTDEF")]
            out.append("insert " + fmt(d.insert[0], d.insert[1], d.get("xscale", 1.0), d.get("yscale", 1.0),
                                       math.radians(d.get("rotation", 0.0))) + "|" + "|".join(values))
    return out


def plan(doc):
    msp = doc.modelspace()
    for layer, colour in (("WALLS", 7), ("DOORS", 3), ("TEXTS", 5)):
        doc.layers.add(layer, color=colour)
    door = doc.blocks.new("DOOR", base_point=(0, 0))
    door.add_attdef("NO", (0, 1.2), dxfattribs={"height": 0.2})
    door.add_attdef("WIDTH", (0, -0.4), dxfattribs={"height": 0.2})
    door.add_line((0, 0), (0.9, 0))
    door.add_arc((0, 0), 0.9, 0, 90)
    for x0, y0, x1, y1 in ((0, 0, 10, 0), (10, 0, 10, 8), (10, 8, 0, 8), (0, 8, 0, 0), (6, 0, 6, 8)):
        msp.add_line((x0, y0, 1.5), (x1, y1, 1.5), dxfattribs={"layer": "WALLS"})
    ref = msp.add_blockref("DOOR", (2, 0), dxfattribs={"layer": "DOORS", "rotation": 90, "xscale": 1.5})
    ref.add_attrib("NO", "D1", (2, 1.2))
    ref.add_attrib("WIDTH", "90", (2, -0.4))
    msp.add_blockref("DOOR", (8, 8), dxfattribs={"layer": "DOORS", "rotation": 180})
    msp.add_circle((3, 4), 0.5)
    msp.add_arc((8, 4), 1.0, 90, 360)
    msp.add_point((5, 5))
    msp.add_text("Kuchyn", dxfattribs={"height": 0.35, "layer": "TEXTS"}).set_placement((1, 6))
    msp.add_text("Obyvak", dxfattribs={"height": 0.35, "width": 0.8, "rotation": 30}).set_placement(
        (8, 2), align=ezdxf.enums.TextEntityAlignment.TOP_CENTER)
    msp.add_solid([(0, 9), (1, 9), (0, 10), (1, 10)])
    msp.add_solid([(2, 9), (3, 9), (2, 10)])
    msp.add_3dface([(4, 9, 0), (5, 9, 1), (5, 10, 2), (4, 10, 3)])
    if doc.dxfversion == "AC1009":
        msp.add_polyline2d([(11, 0), (14, 0), (14, 3)], close=True)
    else:
        msp.add_lwpolyline([(11, 0), (14, 0), (14, 3), (11, 3)], close=True)
        msp.add_ellipse((12, 6), major_axis=(2, 1), ratio=0.5)
        msp.add_ellipse((12, 9), major_axis=(0, 1), ratio=0.25, start_param=0, end_param=math.pi)


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip().splitlines()[3].strip(), file=sys.stderr)
        return 2
    folder = argv[1]
    os.makedirs(folder, exist_ok=True)
    for version, name in (("R12", "PLAN12"), ("R2000", "PLAN2K")):
        doc = ezdxf.new(version)
        plan(doc)
        path = os.path.join(folder, name + ".DXF")
        doc.saveas(path)
        reread = ezdxf.readfile(path)
        with open(os.path.join(folder, name + ".expect"), "w", encoding="utf-8") as f:
            for line in expected(reread.modelspace()):
                f.write(line + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
