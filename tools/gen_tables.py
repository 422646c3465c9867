#!/usr/bin/python3
"""Generate the built-in conversion tables.

Usage: /usr/bin/python3 tools/gen_tables.py OUTDIR

Writes STRTBL (the GB <-> Big5 character map) and the two phrase tables
(B5_1NDX, B5_2NDX, KEY1NDX for Big5; GB_1NDX, GB_2NDX, KEY2NDX for GBK)
into OUTDIR, then checks what it wrote.  The inputs are the system's ICU
code pages windows-936-2000 / windows-950-2000 and its Chinese word break,
OpenCC's dictionaries and Unihan's variant fields; the same inputs always
give the same bytes.
"""

import argparse
import collections
import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import icu  # noqa: E402

from tables import charmap, checks, opencc_model, overlaps, phrases, sources  # noqa: E402
from tables.icucp import CodePage  # noqa: E402
from tables.runtime import TO_SIMP, TO_TRAD, PhraseTable, Runtime  # noqa: E402

GB_PAGE = "windows-936-2000"
BIG5_PAGE = "windows-950-2000"
MAX_BIG5_KEY = 10

# The first three lines are fixed: the runtime's checks expect them, and the
# lines after them overwrite what they set for A1 40 and A1 A5.
STRTBL_PREFIX = ([0xAAA5, 0xA140], [0xA140, 0xA140], [0xA1A5, 0xA140])
# GB codes whose final line is exactly "GB code, Big5 code".
BARE_ROWS = (0xA1A1, 0xA1A5)
# Pairs the character map cannot provide and OpenCC does not list.
PINNED_MAP = {"to_big5": {0xA1A5: 0xA1C2}, "to_gb": {0xA1C2: 0xA1A5, 0xA140: 0xA1A1}}

H = bytes.fromhex
# Big5 phrases kept whatever the derivation gives; equal keys stay in this
# order, so the identity entry for 萬只怕 shields it from 萬只 -> 萬隻.
BIG5_PINNED = [
    (H("B56FA6E2"), H("BE76A6E2")),            # 發色 -> 髮色
    (H("37AEFCB8CC"), H("37AEFCA8BD")),        # 7海裡 -> 7海里 (nautical miles)
    (H("49A1A66D"), H("49276D")),              # I’m -> I'm
    (H("A9D2C1E9A141A9D2C1E9"), b""),          # 所鍾，所鍾: dropped
    (H("B855A575A9C8"), H("B855A575A9C8")),    # 萬只怕 stays
    (H("B855A575A9C8"), H("B855A575B0F7")),    # (shadowed by the line before)
]
GB_PINNED = [
    (H("FD9F"), H("C0EF")),                    # 裏 (compatibility form) -> 里
    (H("C9F2BAD3"), H("B3C1BAD3")),            # 沈河 -> 沉河
]

OUTPUTS = ("STRTBL", "B5_1NDX", "B5_2NDX", "KEY1NDX", "GB_1NDX", "GB_2NDX", "KEY2NDX")


class Sources:
    def __init__(self, tmpdir):
        dumped = {}

        def load(name):
            if name not in dumped:
                dumped[name] = sources.dump_opencc(name, tmpdir)
            return dumped[name]

        self.st_chars = sources.as_map(load("STCharacters"))
        self.ts_chars = sources.as_map(load("TSCharacters"))
        self.twv = {k: v[0] for k, v in load("TWVariants")}
        self.twv_rev = {k: v[0] for k, v in load("TWVariantsRev")}
        self.st_phrases = load("STPhrases")
        self.ts_phrases = load("TSPhrases")
        self.twv_rev_phrases = load("TWVariantsRevPhrases")
        # What the tables are measured against: OpenCC to Taiwan's Traditional and back.
        self.s2tw = opencc_model.Converter.from_config("s2tw", load)
        self.tw2s = opencc_model.Converter.from_config("tw2s", load)
        self.unihan = sources.unihan_variants()

    def taiwan(self, text):
        return "".join(self.twv.get(ch, ch) for ch in text)


def build_char_maps(gb, big5, src, log):
    maps = charmap.CharMaps(gb, big5, src)
    for name, pins in PINNED_MAP.items():
        target = getattr(maps, name)
        why = maps.why_big5 if name == "to_big5" else maps.why_gb
        for k, v in pins.items():
            if target.get(k) != v:
                log("pinned %s %04X -> %04X (was %s)" % (
                    name, k, v, "%04X" % target[k] if k in target else "none"))
            target[k] = v
            why[k] = "pinned"
    for note in charmap.settle(maps):
        log(note)
    return maps


def big5_candidates(rt, big5, src, stats):
    """(mapped, desired, tie) for every STPhrases entry both pages can carry."""
    out = []
    for key, values in src.st_phrases:
        desired = big5.carry_text(src.taiwan(values[0]))
        if desired is None:
            stats["value_not_in_950"] += 1
            continue
        mapped = rt.mapped_bytes(key, TO_TRAD)
        if mapped is None:
            stats["key_not_carried"] += 1
            continue
        # Of two sources with the same mapped bytes, prefer the one that is
        # what the desired text turns back into.
        back, _ = rt.map_only(src.taiwan(values[0]), TO_SIMP)
        out.append((mapped, desired, (0 if back == key else 1, key)))
    return out


_IDEOGRAPHS = icu.UnicodeSet("[[:Unified_Ideograph:][\\uF900-\\uFAFF]]")


def _simplified_form(ch, g, maps, src, gb):
    """The Simplified character a GBK-only Traditional or variant form stands for."""
    n = sources.nfc(ch)
    for cand, tag in charmap.simp_candidates(n, src):
        if tag not in ("opencc", "mainland"):
            break
        if gb.dbcs_code(cand) is not None:
            return cand
    for cand in src.unihan.get("kSimplifiedVariant", {}).get(n, ()):
        if cand != n and gb.dbcs_code(cand) is not None:
            return cand
    if n != ch and gb.dbcs_code(n) is not None:
        return n
    # A variant that the map sends to a Traditional character: its Simplified
    # form is where that character comes back to.
    if maps.why_big5.get(g) == "unihan":
        back = maps.to_gb.get(maps.to_big5[g])
        if back is not None and back != g:
            return gb.dbcs[back]
    return None


def gb_candidates(rt, gb, maps, src, stats):
    out = []
    # Characters that conversion to Simplified leaves alone although they
    # have a Simplified form: GBK-only Traditional and variant characters.
    # GB2312 is the Simplified repertoire itself and is never rewritten.
    for g in gb.characters():
        ch = gb.dbcs[g]
        if charmap.is_gb2312(g) or not _IDEOGRAPHS.contains(ch):
            continue
        w, saved = rt.map_only(ch, TO_SIMP)
        if saved or w != ch:
            continue
        s = _simplified_form(ch, g, maps, src, gb)
        if s is None or s == ch:
            continue
        stats["single_normalisations"] += 1
        out.append((gb.carry(ch), gb.carry(s), (0, ch)))
    for k in gb_words(src):
        desired = gb.carry_text(src.tw2s.convert(k))
        if desired is None:
            stats["value_not_in_936"] += 1
            continue
        mapped = rt.mapped_bytes(k, TO_SIMP)
        if mapped is None:
            stats["key_not_carried"] += 1
            continue
        out.append((mapped, desired, (1, k)))
    return out


def gb_words(src):
    """OpenCC's Traditional phrases in its own forms and in Taiwan's, and the phrases that keep
    Taiwan's forms to Simplified (著名, 顯著): what the GB set is checked on."""
    words = {k for k, _ in src.ts_phrases} | {src.taiwan(k) for k, _ in src.ts_phrases}
    return sorted(words | {k for k, _ in src.twv_rev_phrases})


def reverse_refs(rt, gb, big5, src):
    """STPhrases read backwards, where the map alone already gets them right."""
    refs = []
    for simp, values in src.st_phrases:
        trad = src.taiwan(values[0])
        if big5.carry_text(trad) is None or gb.carry_text(simp) is None:
            continue
        try:
            w, saved = rt.map_only(trad, TO_SIMP)
        except ValueError:
            continue
        if not saved and w == simp:
            refs.append((gb.carry_text(w), gb.carry_text(simp)))
    return refs


def assemble(kept, pinned):
    pinned_keys = {k for k, _ in pinned}
    entries = [(k, v, (0, i)) for i, (k, v) in enumerate(pinned)]
    entries += [(k, v, (1, 0)) for k, v in sorted(kept.items()) if k not in pinned_keys]
    return phrases.order_entries(entries)


def first_per_key(cands):
    """(mapped, desired, source) of the candidate that wins for each mapped text."""
    seen = {}
    for m, d, tie in sorted(cands, key=lambda c: (c[0], c[2])):
        seen.setdefault(m, (m, d, tie[1]))
    return [seen[m] for m in sorted(seen)]


def add_overlap_guards(kept, pinned, cands, words, side, breaks, max_key, stats):
    """The set's entries with the keys that overlaps call for; kept gains them."""
    entries = assemble(kept, pinned)
    stats["keys_before_overlaps"] = len(entries)
    keys = {k for k, _, _ in entries}
    key_sources = sorted({tie[1] for m, _, tie in cands if m in keys})
    added, s = overlaps.guards_from_overlaps(
        [(k, v) for k, v, _ in entries], key_sources, words, side, first_per_key(cands), breaks,
        max_key)
    for name in ("left_word", "word_kept_whole", "rounds", "refused"):
        stats["overlap_" + name] = s[name]
    kept.update(added)
    return assemble(kept, pinned)


def correct_share(table, cands):
    """How many distinct candidates the finished tables turn into the desired bytes."""
    ok = 0
    seen = set()
    for m, d, _ in cands:
        if (m, d) in seen:
            continue
        seen.add((m, d))
        if table.replace(m) == d:
            ok += 1
    return ok, len(seen)


def generate(outdir, log=print):
    t0 = time.time()
    gb, big5 = CodePage(GB_PAGE), CodePage(BIG5_PAGE)
    with tempfile.TemporaryDirectory() as tmp:
        src = Sources(tmp)
    maps = build_char_maps(gb, big5, src, log)
    lines = charmap.layout(maps, STRTBL_PREFIX, BARE_ROWS)
    strtbl = charmap.encode_strtbl(lines)

    empty = PhraseTable(b"", b"", b"")
    rt = Runtime(gb, big5, strtbl, empty, empty)

    b5_stats = collections.Counter()
    b5_cands = big5_candidates(rt, big5, src, b5_stats)
    b5_kept, s = phrases.prune(b5_cands, MAX_BIG5_KEY)
    b5_stats.update(s)
    refs = [(m, d) for m, d, _ in b5_cands if len(m) <= MAX_BIG5_KEY]
    g = phrases.guards_for_pinned(b5_kept, BIG5_PINNED, refs)
    b5_stats["guards_for_pinned"] = len(g)
    b5_kept.update(g)
    b5_side = overlaps.Side(rt, TO_TRAD, big5, src.s2tw)
    b5_words = sorted({k for k, _ in src.st_phrases})
    breaks = overlaps.WordBreaks()
    b5_entries = add_overlap_guards(b5_kept, BIG5_PINNED, b5_cands, b5_words, b5_side, breaks,
                                    MAX_BIG5_KEY, b5_stats)

    gb_stats = collections.Counter()
    gb_cands = gb_candidates(rt, gb, maps, src, gb_stats)
    gb_kept, s = phrases.prune(gb_cands)
    gb_stats.update(s)
    refs = [(m, d) for m, d, _ in gb_cands] + reverse_refs(rt, gb, big5, src)
    g = phrases.guards_for_pinned(gb_kept, GB_PINNED, refs)
    gb_stats["guards_for_pinned"] = len(g)
    gb_kept.update(g)
    gb_side = overlaps.Side(rt, TO_SIMP, gb, src.tw2s)
    gb_entries = add_overlap_guards(gb_kept, GB_PINNED, gb_cands, gb_words(src), gb_side, breaks,
                                    None, gb_stats)

    files = {"STRTBL": strtbl}
    files["B5_1NDX"], files["B5_2NDX"], files["KEY1NDX"] = phrases.encode_tables(b5_entries)
    files["GB_1NDX"], files["GB_2NDX"], files["KEY2NDX"] = phrases.encode_tables(gb_entries)
    os.makedirs(outdir, exist_ok=True)
    for name in OUTPUTS:
        with open(os.path.join(outdir, name), "wb") as f:
            f.write(files[name])

    b5_table = PhraseTable(files["B5_1NDX"], files["B5_2NDX"], files["KEY1NDX"])
    gb_table = PhraseTable(files["GB_1NDX"], files["GB_2NDX"], files["KEY2NDX"])
    b5_ok = correct_share(b5_table, b5_cands)
    gb_ok = correct_share(gb_table, gb_cands)

    problems = checks.check_all(files, gb, big5)
    report(log, files, lines, maps, gb, big5, b5_stats, gb_stats, b5_ok, gb_ok, time.time() - t0)
    return problems


def report(log, files, lines, maps, gb, big5, b5_stats, gb_stats, b5_ok, gb_ok, secs):
    lengths = collections.Counter(2 * len(line) for line in lines)
    log("STRTBL: %d lines, %d bytes; line lengths %s" % (
        len(lines), len(files["STRTBL"]),
        ", ".join("%d bytes: %d" % (k, lengths[k]) for k in sorted(lengths))))
    b5_chars = big5.characters()
    gb_chars = gb.characters()
    log("Big5 characters with a GB counterpart: %d of %d" % (
        sum(1 for b in b5_chars if b in maps.to_gb), len(b5_chars)))
    log("GBK characters with a Big5 counterpart: %d of %d (plus %d private-use codes)" % (
        sum(1 for g in gb_chars if g in maps.to_big5), len(gb_chars),
        len(STRTBL_PREFIX) - 1))
    log("  map sources to Big5: %s" % dict(sorted(collections.Counter(maps.why_big5.values()).items())))
    log("  map sources to GB:   %s" % dict(sorted(collections.Counter(maps.why_gb.values()).items())))
    for name, stats in (("Big5", b5_stats), ("GB", gb_stats)):
        log("%s phrase derivation: %s" % (name, dict(sorted(stats.items()))))
    nb5 = files["B5_1NDX"].count(b"\n")
    ngb = files["GB_1NDX"].count(b"\n")
    log("Big5 keys: %d (%d index records, longest %d bytes); GB keys: %d (%d records, longest %d bytes)" % (
        nb5, len(files["KEY1NDX"]) // 12, max(map(len, files["B5_1NDX"].split(b"\n"))),
        ngb, len(files["KEY2NDX"]) // 12, max(map(len, files["GB_1NDX"].split(b"\n")))))
    log("OpenCC phrases converted as OpenCC does: Big5 %d of %d, GB %d of %d" % (
        b5_ok[0], b5_ok[1], gb_ok[0], gb_ok[1]))
    log("time: %.1f s" % secs)


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("outdir")
    args = ap.parse_args(argv)
    problems = generate(args.outdir)
    if problems:
        for p in problems:
            print("CHECK FAILED: " + p, file=sys.stderr)
        return 1
    print("checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
