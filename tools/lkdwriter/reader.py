"""A drawing file of the current format read back into a description, so the entity dump of a file
the program wrote can be made by this tool's own reading, independent of the program's reader.

Every length is checked against what is left of the file; a file this reader cannot follow is
refused with the place and the reason (FormatError), never read beside its bytes."""

import struct

from . import drawing

KIND_NAMES = {v: k for k, v in (("polyline", 0x10), ("arc", 0x20), ("text", 0x30), ("dimension", 0x40),
                                ("attdef", 0x50), ("polyline3d", 0x70), ("insert", 0xA0),
                                ("reference", 0xE0), ("image", 0xF0))}


class FormatError(ValueError):
    pass


class _Bytes:
    def __init__(self, data):
        self.data = data
        self.at = 0

    def left(self):
        return len(self.data) - self.at

    def take(self, n, what):
        if n < 0 or n > self.left():
            raise FormatError("%s: %d bytes wanted at %d, %d left" % (what, n, self.at, self.left()))
        out = self.data[self.at:self.at + n]
        self.at += n
        return out

    def length(self, what):
        return struct.unpack("<h", self.take(2, what))[0]

    def short(self, what):
        n = self.take(1, what)[0]
        return self.take(n, what).decode("cp1250")


def _d(rec, offset):
    if offset + 8 > len(rec):
        raise FormatError("a double at %d beyond a record of %d bytes" % (offset, len(rec)))
    return struct.unpack_from("<d", rec, offset)[0]


def _pt(rec, offset):
    return [_d(rec, offset), _d(rec, offset + 8)]


def _short_at(rec, offset):
    if offset >= len(rec) or offset + 1 + rec[offset] > len(rec):
        raise FormatError("a string at %d beyond a record of %d bytes" % (offset, len(rec)))
    return rec[offset + 1:offset + 1 + rec[offset]].decode("cp1250"), offset + 1 + rec[offset]


def _text_fields(rec, e):
    e.update(at=_pt(rec, 12), height=_d(rec, 28), charwidth=_d(rec, 36), angle=_d(rec, 44), justify=rec[55])


def _payload(rec, e):
    k = e["kind"]
    if k in ("polyline", "polyline3d"):
        step = 24 if k == "polyline3d" else 16
        e.update(aux=struct.unpack_from("<f", rec, 12)[0], end=rec[17], style=rec[18])
        e["vertices"] = [[_d(rec, 20 + i * step + j * 8) for j in range(step // 8)] for i in range(rec[19] + 1)]
    elif k == "arc":
        e.update(centre=_pt(rec, 12), start=_pt(rec, 28), end=_pt(rec, 44), type=rec[63])
    elif k == "text":
        _text_fields(rec, e)
        e["text"] = _short_at(rec, 56)[0]
    elif k == "attdef":
        _text_fields(rec, e)
        e["tag"], at = _short_at(rec, 56)
        e["default"], at = _short_at(rec, at)
        e["prompt"], at = _short_at(rec, at)
        e["flags16"] = struct.unpack_from("<H", rec, at)[0]
    elif k == "dimension":
        e.update(points=[_pt(rec, 12 + 16 * i) for i in range(5)], value=_d(rec, 92), style=rec[103],
                 text=_short_at(rec, 104)[0])
    elif k == "insert":
        count = rec[43]
        e.update(scale=[_d(rec, 12), _d(rec, 20)], angle=_d(rec, 28), display=rec[40], at=_pt(rec, 44))
        at = 60 + 16 * count
        values = []
        for _ in range(count):
            value, at = _short_at(rec, at)
            values.append(value)
        e["attributes"] = [{"position": _pt(rec, 60 + 16 * i), "value": v} for i, v in enumerate(values)]
    elif k == "reference":
        e.update(scale=[_d(rec, 12), _d(rec, 20)], angle=_d(rec, 28), at=_pt(rec, 36), file=_short_at(rec, 52)[0])
    elif k == "image":
        e.update(last=list(struct.unpack_from("<hh", rec, 16)), flags16=struct.unpack_from("<H", rec, 22)[0],
                 at=_pt(rec, 24), pixel=[_d(rec, 40), _d(rec, 48)], file=_short_at(rec, 56)[0])


def _entity(b, n, lacked):
    rec = bytes(lacked) + b.take(n, "a record")
    if len(rec) < 12:
        raise FormatError("a record of %d bytes is shorter than its head" % len(rec))
    kind = KIND_NAMES.get(rec[8] & 0xF0)
    if kind is None:
        raise FormatError("a record of the unknown kind 0x%02X" % rec[8])
    e = {"kind": kind, "flags": rec[8] & 0x0F, "layer": rec[9], "colour": rec[10], "width": rec[11]}
    try:
        _payload(rec, e)
    except struct.error as error:
        raise FormatError("a %s record of %d bytes: %s" % (kind, len(rec), error)) from None
    if kind == "insert":
        e["block"] = b.short("an insert's block name")
    return e


def read(data):
    """The description of a current-format file: settings as raw blocks, blocks, entities."""
    b = _Bytes(data)
    if b.take(len(drawing.CURRENT), "the signature") != drawing.CURRENT:
        raise FormatError("not a drawing of the current format")
    for index in (1, 2, 3):
        b.take(max(0, b.length("header block %d" % index)), "header block %d" % index)
    levels = struct.unpack("<H", b.take(2, "the level flag"))[0] != 0
    settings = {}
    for name in drawing.SETTING_BLOCKS:
        settings[name] = b.take(max(0, b.length("setting block " + name)), "setting block " + name)
    blocks = []
    n = b.length("the block section")
    while n < 0:
        header = _Bytes(b.take(-n, "a block header"))
        base = [struct.unpack("<d", header.take(8, "a block base"))[0],
                struct.unpack("<d", header.take(8, "a block base"))[0]]
        block = {"name": header.short("a block name"), "base": base, "entities": []}
        blocks.append(block)
        n = b.length("the block section")
        while n > 0:
            block["entities"].append(_entity(b, n, 8))
            n = b.length("the block section")
    entities = []
    while b.left() > 0:
        n = b.length("the entity section")
        if n <= 0:
            raise FormatError("a length of %d inside the entity section" % n)
        entities.append(_entity(b, n, 4 if levels else 8))
    return {"levels": levels, "settings": settings, "blocks": blocks, "entities": entities}
