"""Damaged contents trees (record type 1): a sound six-item tree of three
levels written in one version, then one field of it patched or the body cut.
Each kind names what it breaks; the reader must load such a tree empty or cut,
with every index it keeps naming an item it has, and never hang on it.

    python3 tools/lcnwriter trees OUTDIR    # <kind>.lcn per kind + trees.json
"""

import json
import os

from . import document, records

# Pre-order: 0 Alfa (page 0), 1 Alfa jedna (1), 2 Alfa jedna a (2), 3 Alfa dva (3),
# 4 Beta (4), 5 Beta jedna (5).
BASE_ITEMS = [
    {"text": "Alfa", "page": 0, "children": [
        {"text": "Alfa jedna", "page": 1, "children": [{"text": "Alfa jedna a", "page": 2}]},
        {"text": "Alfa dva", "page": 3}]},
    {"text": "Beta", "page": 4, "children": [{"text": "Beta jedna", "page": 5}]},
]
ITEM_COUNT = 6

# Offsets inside a stored 15-byte head.
FLAGS, TEXT_LENGTH, PAGE, PREVIOUS, NEXT, CHILD, PARENT = 0, 1, 3, 5, 7, 9, 11


def _sized(version):
    return version == 4 or version >= 6


def _head_offsets(body, version):
    """Where each item's head lies in a body written by records.contents_tree."""
    if not _sized(version):
        return [8 + 15 * i for i in range(ITEM_COUNT)]
    out, at = [], 6
    for _ in range(ITEM_COUNT):
        length = body[at] | body[at + 1] << 8
        out.append(at + 2)
        at += 2 + length
    return out


def _length_offsets(body):
    return [h - 2 for h in _head_offsets(body, 6)]


def _put16(body, at, value):
    body[at:at + 2] = (value & 0xFFFF).to_bytes(2, "little")


def _field(item, offset, value, width=2):
    def patch(body, version):
        at = _head_offsets(body, version)[item] + offset
        if width == 1:
            body[at] = value & 0xFF
        else:
            _put16(body, at, value)
    return patch


def _word(at, value):
    def patch(body, version):
        _put16(body, at, value)
    return patch


def _item_length(item, value):
    def patch(body, version):
        _put16(body, _length_offsets(body)[item], value)
    return patch


def _cut(keep):
    def patch(body, version):
        del body[keep(body, version):]
    return patch


def _graft(item, link):
    def patch(body, version):
        at = _head_offsets(body, version)[item]
        body[at + FLAGS] |= 0x08
        _put16(body, at + CHILD, link)
    return patch


def _both(first, second):
    def patch(body, version):
        first(body, version)
        second(body, version)
    return patch


# (kind, version, patch): each breaks one rule the reader checks.
KINDS = [
    ("next_past_count", 6, _field(3, NEXT, 60)),
    ("previous_past_count", 6, _field(3, PREVIOUS, 6)),
    ("parent_past_count", 6, _field(2, PARENT, 6)),
    ("child_negative", 6, _field(0, CHILD, -7)),
    ("parent_loop", 6, _field(1, PARENT, 2)),
    ("self_parent", 6, _field(5, PARENT, 5)),
    ("sibling_cycle", 6, _field(4, NEXT, 0)),
    ("child_cycle", 6, _field(2, CHILD, 0)),
    ("self_child", 5, _field(3, CHILD, 3)),
    ("first_past_count", 6, _word(4, 99)),
    ("count_past_items", 6, _word(0, 40)),
    ("count_past_heads", 5, _word(0, 40)),
    ("length_past_record", 6, _item_length(3, 0x7000)),
    ("short_length", 6, _item_length(3, 7)),
    ("text_past_length", 6, _field(1, TEXT_LENGTH, 200, 1)),
    ("size_past_record", 5, _word(6, 0x7FFF)),
    ("size_short_of_heads", 1, _word(6, 20)),
    ("text_past_block", 3, _field(5, TEXT_LENGTH, 250, 1)),
    ("empty_slot_indexes", 5, _both(_field(5, FLAGS, 0, 1), _field(5, NEXT, 60))),
    ("graft_link_zero", 6, _graft(3, 0)),
    ("graft_link_high", 6, _graft(3, 300)),
    ("graft_unresolved", 6, _graft(3, 9)),
    ("cut_in_heads", 0, _cut(lambda body, version: 8 + 15 * 3 + 4)),
    ("cut_in_items", 6, _cut(lambda body, version: _head_offsets(body, version)[4] + 3)),
    ("cut_in_appearance", 4, _cut(lambda body, version: len(body) - 3)),
    ("cut_in_head_word", 6, _cut(lambda body, version: 3)),
]


def damaged_body(kind):
    """(version, body bytes) of one damage kind."""
    for name, version, patch in KINDS:
        if name == kind:
            body = bytearray(records.contents_tree(BASE_ITEMS, version).bytes())
            patch(body, version)
            return version, bytes(body)
    raise KeyError(kind)


def description(kind):
    """A document holding the damaged tree and the pages its sound form names."""
    version, body = damaged_body(kind)
    return {"name": kind, "pages": [{"number": n} for n in range(ITEM_COUNT)],
            "records": [{"type": 1, "version": version, "hex": body.hex()}]}


def write_trees(directory):
    """Every kind as <kind>.lcn, and trees.json listing kind and version."""
    os.makedirs(directory, exist_ok=True)
    listing = []
    for name, version, _ in KINDS:
        document.write(document.build(description(name), directory), directory)
        listing.append({"kind": name, "version": version})
    with open(os.path.join(directory, "trees.json"), "w", encoding="utf-8") as f:
        json.dump(listing, f, indent=1)
    return listing


def write_seed(version, path):
    """A sound tree of the given version behind its version byte, as the fuzz target reads it."""
    items = BASE_ITEMS + [{"empty": True}, {"text": "Odkaz", "graft": 1}]
    with open(path, "wb") as f:
        f.write(bytes([version]) + records.contents_tree(items, version).bytes())
