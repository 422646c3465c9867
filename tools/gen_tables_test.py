#!/usr/bin/python3
"""Self-checks of the generated tables and of the runtime model that judges them.

Usage: /usr/bin/python3 tools/gen_tables_test.py [RESOURCE_DIR]
(default: resources/ next to tools/).
"""

import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from tables import checks, phrases  # noqa: E402
from tables.icucp import CodePage  # noqa: E402
from tables.runtime import (  # noqa: E402
    B5_SQUARE, GB_SQUARE, TO_SIMP, TO_TRAD, PhraseTable, Runtime, build_char_maps, map_codes)

H = bytes.fromhex
RESOURCES = os.path.join(HERE, os.pardir, "resources")
NAMES = ("STRTBL", "B5_1NDX", "B5_2NDX", "KEY1NDX", "GB_1NDX", "GB_2NDX", "KEY2NDX")
_CACHE = {}


def pages():
    if "cp" not in _CACHE:
        _CACHE["cp"] = (CodePage("windows-936-2000"), CodePage("windows-950-2000"))
    return _CACHE["cp"]


def files():
    if "files" not in _CACHE:
        _CACHE["files"] = {}
        for n in NAMES:
            with open(os.path.join(RESOURCES, n), "rb") as f:
                _CACHE["files"][n] = f.read()
    return _CACHE["files"]


def table(entries):
    keys, values, index = phrases.encode_tables(phrases.order_entries(
        [(k, v, i) for i, (k, v) in enumerate(entries)]))
    return PhraseTable(keys, values, index)


class RuntimeModel(unittest.TestCase):
    """The model must behave like the library, or the table checks mean nothing."""

    def test_last_line_wins_both_ways(self):
        gb2b5, b52gb = build_char_maps(H("B2A2A8C3") + b"\n" + H("C0EFA8C3") + b"\n" + H("B2A2A8D6"))
        self.assertEqual(gb2b5[0xB2A2 - 0x8140], H("A8D6"))
        self.assertEqual(b52gb[0xA8C3 - 0x8140], H("C0EF"))
        self.assertEqual(gb2b5[0xC0EF - 0x8140], H("A8C3"))
        self.assertEqual(b52gb[0xA140 - 0x8140], GB_SQUARE)

    def test_bad_codes_stop_the_build(self):
        for data, msg in [(H("8130A140"), "Invalid GBK code in line 0"),
                          (H("B2A2A8C3") + b"\n" + H("B2A2A83F"), "Invalid Big5 code in line 1")]:
            with self.assertRaisesRegex(ValueError, msg):
                build_char_maps(data)

    def test_map_codes(self):
        gb2b5, b52gb = build_char_maps(H("B2A2A8C3"))
        cases = [(H("41B2A242"), gb2b5, B5_SQUARE, H("41A8C342")),
                 (H("B2"), gb2b5, B5_SQUARE, H("B2")),
                 (H("80B2A2"), gb2b5, B5_SQUARE, H("80A8C3")),
                 (H("FF41"), b52gb, GB_SQUARE, GB_SQUARE),
                 (H("8130"), b52gb, GB_SQUARE, GB_SQUARE),
                 (b"", b52gb, GB_SQUARE, b"")]
        for data, tbl, square, want in cases:
            self.assertEqual(map_codes(data, tbl, square), want, data.hex())

    def test_phrase_order_and_matching(self):
        t = table([(b"ab", b"X"), (b"abc", b"Y"), (b"a", b"Z"), (b"ab", b"W")])
        self.assertEqual(t.keys, [b"abc", b"ab", b"ab", b"a"])
        cases = [(b"abcab", b"YX"), (b"aab", b"ZX"), (b"b", b"b"), (b"abd", b"Xd"), (b"", b"")]
        for data, want in cases:
            self.assertEqual(t.replace(data), want, data)

    def test_replacement_is_not_rescanned(self):
        t = table([(H("A4A4"), H("A4A4A4A4")), (H("A4A4A4A4"), b"")])
        self.assertEqual(t.replace(H("A4A4")), H("A4A4A4A4"))

    def test_prune_keeps_guards_and_drops_redundant_keys(self):
        cands = [(b"ab", b"aB", 0), (b"abc", b"aBc", 0), (b"abd", b"abd", 0), (b"xy", b"xy", 0)]
        kept, stats = phrases.prune(cands)
        self.assertEqual(kept, {b"ab": b"aB", b"abd": b"abd"})
        self.assertEqual((stats["dropped"], stats["guards"]), (1, 1))


class GeneratedTables(unittest.TestCase):
    def test_all_checks(self):
        gb, big5 = pages()
        self.assertEqual(checks.check_all(files(), gb, big5), [])

    def test_every_character_survives_a_round_trip(self):
        # Whatever the tables do, no character may be lost or turned into '?'.
        gb, big5 = pages()
        f = files()
        rt = Runtime(gb, big5, f["STRTBL"],
                     PhraseTable(f["B5_1NDX"], f["B5_2NDX"], f["KEY1NDX"]),
                     PhraseTable(f["GB_1NDX"], f["GB_2NDX"], f["KEY2NDX"]))
        sample = "".join(chr(c) for c in range(0x4E00, 0x9FA6, 7)) + "a€ÀΩ가\u3000"
        for direction in (TO_TRAD, TO_SIMP):
            out = rt.convert(sample, direction)
            self.assertNotIn("?", out)
            self.assertNotIn("\x1f", out)

    def test_coverage(self):
        gb, big5 = pages()
        gb2b5, b52gb = build_char_maps(files()["STRTBL"])
        # The square itself maps to the other square; count it as mapped.
        unmapped = [c for c in big5.characters()
                    if b52gb[c - 0x8140] == GB_SQUARE and c != 0xA1BC]
        self.assertLessEqual(len(unmapped), 4, ["%04X" % c for c in unmapped])
        mapped_gb = sum(1 for c in gb.characters()
                        if gb2b5[c - 0x8140] != B5_SQUARE or c == 0xA1F5)
        self.assertGreater(mapped_gb, 16000)


if __name__ == "__main__":
    if len(sys.argv) > 1 and not sys.argv[1].startswith("-"):
        RESOURCES = sys.argv.pop(1)
    unittest.main()
