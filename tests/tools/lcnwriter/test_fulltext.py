#!/usr/bin/env python3
"""The full-text index writer: words cut by the reader's letter classes, control
codes passed within a word, stems gathering the pages of their words, and the
file's header and tables."""

import os
import struct
import sys
import unittest

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), *[os.pardir] * 3, "tools")
sys.path.insert(0, TOOLS)
from lcnwriter import fulltext  # noqa: E402


class Words(unittest.TestCase):
    def test_words_are_runs_of_letters(self):
        self.assertEqual(fulltext.words(b"Praha-je/x 12,\xe8as\t\xd7y\xdf"),
                         [b"Praha", b"je/x", b"12", b"\xe8as", b"y\xdf"])

    def test_control_codes_and_link_frames_stay_within_a_word(self):
        runs = ["for", {"char": {"weight": 6}}, "m\u00e1t ", {"link": {"kind": 2, "page": 1}, "text": "odkaz"}]
        self.assertEqual(fulltext.plain(runs), b"form\xe1t odkaz")

    def test_words_are_cut_to_255_bytes(self):
        self.assertEqual(fulltext.words(b"a" * 300), [b"a" * 255])

    def test_pages_of_the_rows(self):
        d = {"pages": [{"rows": [{"text": "Praha a praha"}]}, {"number": 7, "rows": [{"text": "praha"}]}]}
        self.assertEqual(fulltext.page_words(d), {b"Praha": {0}, b"praha": {0, 7}})


    def test_pages_kept_out_of_searches_are_kept_out_of_the_index(self):
        row = {"rows": [{"text": "Praha"}]}
        cases = [
            ({"style": {"flags": 0x100, "noSearch": 1}}, {}, set()),
            ({"style": {"flags": 0x100, "noSearch": 0}}, {"flags": 0x100, "noSearch": 1}, {0}),
            ({"style": {"noSearch": 1}}, {}, {0}),  # the byte is not stored without its flag
            ({}, {"flags": 0x100, "noSearch": 1}, set()),
            ({}, {"noSearch": 1}, {0}),
        ]
        for page, defaults, pages in cases:
            d = {"pageDefaults": defaults, "pages": [dict(row, **page)]}
            self.assertEqual(fulltext.page_words(d).get(b"Praha", set()), pages, (page, defaults))


class Entries(unittest.TestCase):
    def test_stems_gather_the_pages_of_their_words(self):
        pages = {b"hradu": {1}, b"hradem": {2, 3}, b"les": {4}}
        stems = {b"hradu": [b"hrad"], b"hradem": [b"hrad"], b"les": []}
        self.assertEqual(fulltext.entries(pages, stems),
                         {b"hradu": [1], b"hradem": [2, 3], b"les": [4], b"hrad#": [1, 2, 3]})
        self.assertNotIn(b"hrad#", fulltext.entries(pages))


class Encode(unittest.TestCase):
    def test_header_table_bitmaps_and_blocks(self):
        data = fulltext.encode({b"ab": [1], b"abc": [2, 3], b"Ax": [4]}, stems=True, language=1051)
        self.assertEqual(struct.unpack_from("<H", data, 5)[0], 2)
        self.assertEqual((data[13], struct.unpack_from("<H", data, 14)[0]), (1, 1051))
        table = data[16:16 + 256]
        self.assertEqual((table[ord("a")], table[ord("A")], sum(1 for t in table if t)), (1, 1, 2))
        bitmaps = 16 + 256
        self.assertEqual(data[bitmaps + ord("x") // 8] >> (ord("x") % 8) & 1, 1, "A's bitmap comes first")
        entry = bitmaps + 2 * 32 + 8  # the pair "ab", after "Ax"
        words, pages = struct.unpack_from("<II", data, entry)
        self.assertEqual(data[words:words + 3 + 2 + 1], b"\x02\x00\x00\x00\x01c")
        self.assertEqual(struct.unpack_from("<HBHHHHH", data, pages), (2, 0, 1, 2, 1, 2, 3))

    def test_the_old_header_has_eleven_bytes(self):
        data = fulltext.encode({b"ab": [1]}, version=1)
        self.assertEqual(data[11 + ord("a")], 1)


if __name__ == "__main__":
    unittest.main()
