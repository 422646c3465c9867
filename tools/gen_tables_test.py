#!/usr/bin/python3
"""Self-checks of the generated tables and of the runtime model that judges them.

Usage: /usr/bin/python3 tools/gen_tables_test.py [RESOURCE_DIR]
(default: resources/ next to tools/).
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from tables import charmap, checks, opencc_model, overlaps, phrases, sources  # noqa: E402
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


def converter(phrases_, chars):
    """An OpenCC-style converter to Traditional over small dictionaries."""
    words = opencc_model.Dictionary([(k, [v]) for k, v in phrases_.items()])
    letters = opencc_model.Dictionary([(k, [v]) for k, v in chars.items()])
    return opencc_model.Converter([words], [[words, letters]])


class OverlapGuards(unittest.TestCase):
    """Which words that end inside a key's start become keys, over a map and dictionaries small
    enough to read: 制程 -> 製程 and 制作 -> 製作 are the set's keys."""

    PHRASES = {"控制": "控制", "法制": "法制", "制程": "製程", "制作": "製作"}

    def setUp(self):
        gb, self.big5 = pages()
        # The map keeps every character; only the phrases change 制.
        lines = [[gb.dbcs_code(c), self.big5.dbcs_code(c)] for c in "控制程法作製"]
        rt = Runtime(gb, self.big5, charmap.encode_strtbl(lines), PhraseTable(b"", b"", b""),
                     PhraseTable(b"", b"", b""))
        self.side = overlaps.Side(rt, TO_TRAD, self.big5, converter(self.PHRASES, {}))

    def b5(self, text):
        return self.big5.carry_text(text)

    def guards(self, singles=(), max_key=10):
        entries = [(self.b5("制程"), self.b5("製程")), (self.b5("制作"), self.b5("製作"))]
        words = sorted(self.PHRASES)
        singles = [(self.b5(w), self.b5(d), w) for w, d in list(self.PHRASES.items()) + list(singles)]
        return overlaps.guards_from_overlaps(entries, ["制作", "制程"], words, self.side, singles,
                                             overlaps.WordBreaks(), max_key, min_mended=1)

    def test_the_left_word_becomes_a_key_where_icu_reads_it(self):
        # ICU reads 控制|程 (the guard mends it) but 法|制作 (法制 would break 制作).
        added, stats = self.guards()
        self.assertEqual(added, {self.b5("控制"): self.b5("控制")})
        self.assertEqual(stats["left_word"], 1)

    def test_a_word_the_guard_breaks_gets_a_key_or_takes_the_guard_back(self):
        # 控制程 read as 控 + 制程 is a single word here; 控制 in front would break it.
        word = [("控制程", "控製程")]
        added, stats = self.guards(word)
        self.assertEqual(added[self.b5("控制程")], self.b5("控製程"))
        self.assertEqual(stats["word_kept_whole"], 1)
        # Too long for a key: the guard is taken back.
        added, stats = self.guards(word, max_key=5)
        self.assertEqual(added, {})
        self.assertEqual(stats["refused"], 1)

    def test_word_breaks_count_characters_beyond_the_bmp_once(self):
        breaks = overlaps.WordBreaks()
        self.assertEqual(breaks("控制程"), {2, 3})
        self.assertEqual(breaks("\U00020000控制程") - {1}, {3, 4})


def opencc_ready():
    return shutil.which("opencc") and shutil.which("opencc_dict") and \
        os.path.exists(os.path.join(sources.OPENCC_DIR, "s2tw.json"))


@unittest.skipUnless(opencc_ready(), "needs opencc and libopencc-data")
class OpenccModel(unittest.TestCase):
    """The generator's reading of OpenCC must be OpenCC's own."""

    TEXTS = ["来控制程序", "强制为", "恢复文件", "缓冲模式", "体系结构", "桌面条目", "集合中",
             "无法制作", "头发", "一口吃个胖子", "接著", "著名", "顯著", "看著書", "隨著時間",
             "什麼", "抬頭", "簷下", "7海里", "中国 abc，123"]

    def test_conversions_match_the_opencc_program(self):
        with tempfile.TemporaryDirectory() as tmp:
            dumped = {}

            def load(name):
                if name not in dumped:
                    dumped[name] = sources.dump_opencc(name, tmp)
                return dumped[name]

            for config in ("s2tw", "tw2s"):
                model = opencc_model.Converter.from_config(config, load)
                want = subprocess.run(["opencc", "-c", config + ".json"], check=True, text=True,
                                      input="".join(t + "\n" for t in self.TEXTS),
                                      capture_output=True).stdout.split("\n")[:-1]
                self.assertEqual([model.convert(t) for t in self.TEXTS], want, config)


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
