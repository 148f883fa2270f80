"""The full-text index of a document (.ful): for every word of its pages'
rows, the pages it stands on, and with stems asked for, an entry "stem#" for
every stem of those words with the pages of all of them.

Layout (little-endian): a 16-byte header (format version 2 at 5, stems byte at
13, Windows language id at 14); 256 bytes counting the distinct second bytes
of the words beginning with each byte; a 32-byte bitmap of those second bytes
for each first byte present; an 8-byte entry (word block, page block) for each
pair of first bytes in byte order; then the blocks.  A word block is u16 n, a
byte, n lengths and n remainders (the words without their first two bytes); a
page block is u16 n, a byte, n u16 page counts and the pages of each word.

Words are the runs of letters (the reader's letter classes: digits, ASCII and
Windows-1250 letters, ß @ § $ % ‰ © ® /) in the text of every row, control
codes and link frames passing within a word; they keep their case, at most 255
bytes.  Stems come from the stemming tool named by the environment variable
LCNWRITER_STEMMER (the project's lcnstem, which asks the reader's word-forms
library): given the language id, it reads words a line each and answers each
with its stems separated by tabs.
"""

import os
import struct
import subprocess
import sys

from .formats import cp

FORMAT_VERSION = 2
MAX_WORD = 255

# Bytes of the reader's letter classes; every other byte parts words.
_ACCENTED = bytes([0x8A, 0x8C, 0x8D, 0x8E, 0x8F, 0x9A, 0x9C, 0x9D, 0x9E, 0x9F,
                   0xA3, 0xA5, 0xAA, 0xAF, 0xB3, 0xB9, 0xBA, 0xBC, 0xBE, 0xBF])
LETTERS = frozenset(b"0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ@$%/"
                    + _ACCENTED + bytes(c for c in range(0xC0, 0xFF) if c not in (0xD7, 0xF7))
                    + bytes([0xA7, 0x89, 0xA9, 0xAE]))


class FullText:
    """An index as a companion: its bytes."""

    def __init__(self, data):
        self.data = data


def plain(runs):
    """The letters and separators of row runs without their control codes."""
    if isinstance(runs, (str, bytes, bytearray)):
        runs = [runs]
    out = bytearray()
    for run in runs:
        if isinstance(run, (str, bytes, bytearray)):
            out += cp(run)
        elif "link" in run:
            out += plain(run.get("text", []))
    return bytes(out)


def words(text):
    """The words of plain text, in order, cut to 255 bytes."""
    found, word = [], bytearray()
    for c in text + b" ":
        if c in LETTERS:
            word.append(c)
        elif word:
            found.append(bytes(word[:MAX_WORD]))
            word = bytearray()
    return found


def _no_search(own, defaults):
    """Whether a page's style, merged over the defaults, keeps it out of searches: the byte
    counts only where its group flag (0x100) is set, the page's own before the defaults'."""
    for style in (own, defaults):
        if style.get("flags", 0) & 0x100:
            return style.get("noSearch", 0) != 0
    return False


def page_words(d):
    """{word: set of pages} of the rows of every page of a description."""
    pages = {}
    for n, p in enumerate(d.get("pages", [])):
        number = p.get("number", n)
        # A page kept out of searches is kept out of the index too.
        if _no_search(p.get("style") or {}, d.get("pageDefaults") or {}):
            continue
        for r in p.get("rows", []):
            for w in words(plain(r.get("text", ""))):
                if len(w) >= 2:
                    pages.setdefault(w, set()).add(number)
    return pages


def stems_of(words_, stemmer, language):
    """{word: [stems]} from the stemming tool; None when it cannot be run."""
    if not stemmer:
        return None
    ordered = sorted(words_)
    try:
        done = subprocess.run([stemmer, str(language)], input=b"".join(w + b"\n" for w in ordered),
                              capture_output=True, check=True, timeout=600)
    except (OSError, subprocess.SubprocessError) as e:
        print("lcnwriter: no stems, the stemming tool failed: %s" % e, file=sys.stderr)
        return None
    lines = done.stdout.split(b"\n")
    return {w: [s for s in lines[i].split(b"\t") if len(s) >= 2]
            for i, w in enumerate(ordered) if i < len(lines)}


def entries(pages, stems=None):
    """{stored word: sorted pages}: the words, and "stem#" entries when stems are given."""
    out = {w: sorted(p) for w, p in pages.items()}
    if stems is not None:
        by_stem = {}
        for w, p in pages.items():
            for s in stems.get(w, []):
                by_stem.setdefault(s[:MAX_WORD - 1] + b"#", set()).update(p)
        out.update({s: sorted(p) for s, p in by_stem.items()})
    return out


def encode(stored, stems=False, language=0, version=FORMAT_VERSION):
    """The index file of {stored word: pages}."""
    pairs = {}
    for w in sorted(stored):
        pairs.setdefault((w[0], w[1]), []).append(w)
    b = bytearray(b"LFUL\0") + struct.pack("<HHH", version, 0, 0)
    if version >= 2:
        b += struct.pack("<HBH", 0, 1 if stems else 0, language)
    table, bitmaps = [0] * 256, {}
    for first, second in pairs:
        table[first] += 1
        bitmaps.setdefault(first, bytearray(32))[second // 8] |= 1 << (second % 8)
    b += bytes(table)
    for first in sorted(bitmaps):
        b += bitmaps[first]
    at = len(b)
    b += bytes(8 * len(pairs))
    for i, key in enumerate(sorted(pairs)):
        group = pairs[key]
        if len(group) > 0xFFFF:
            raise ValueError("more than 65535 words begin with %r" % bytes(key))
        struct.pack_into("<I", b, at + 8 * i, len(b))
        b += struct.pack("<HB", len(group), 0) + bytes(len(w) - 2 for w in group)
        b += b"".join(w[2:] for w in group)
        struct.pack_into("<I", b, at + 8 * i + 4, len(b))
        b += struct.pack("<HB", len(group), 0)
        b += b"".join(struct.pack("<H", len(stored[w])) for w in group)
        b += b"".join(struct.pack("<%dH" % len(stored[w]), *stored[w]) for w in group)
    return bytes(b)


def build(d):
    """The index a description asks for with "fullTextIndex": {"language": id,
    "stems": bool, "version": n}."""
    spec = d["fullTextIndex"]
    pages = page_words(d)
    language = spec.get("language", 1029)
    stems = stems_of(pages, os.environ.get("LCNWRITER_STEMMER"), language) if spec.get("stems") else None
    return FullText(encode(entries(pages, stems), stems is not None, language,
                           spec.get("version", FORMAT_VERSION)))
