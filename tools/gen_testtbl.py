#!/usr/bin/python3
"""Generate the encoding-detection tables TESTTBL1 (Big5) and TESTTBL2 (GBK).

Usage: /usr/bin/python3 tools/gen_testtbl.py OUTDIR   (needs PyICU: Debian python3-icu)

Each table is 292 bytes: 146 double-byte codes, lead byte first.  Entry i of
both tables is the same character: TESTTBL1 holds its Big5 code, TESTTBL2 the
GBK code of its Simplified form.  Detection counts the codes of a text that
occur in each table and picks the side with more hits, so what matters is that
the codes are frequent on their own side and absent from the other.

Selection, in this order:
  1. Fifteen full-width punctuation marks, in the order of PUNCTUATION.
  2. Han characters that Big5 carries, in Unihan kFrequency order (1 = most
     frequent), ties by code point.  Skipped: pure Simplified forms (a
     kTraditionalVariant that does not list the character itself) and
     characters with more than one kSimplifiedVariant that GBK carries (裡:
     裡 and 里), whose Simplified side is ambiguous.  A character whose one
     kSimplifiedVariant is another character is "different" (TESTTBL2 gets
     that variant's code), the others are "same".  The first DIFFERENT_COUNT
     "different" characters that pass the checks below are taken, and as
     many "same" ones as fill the table.
  3. PUNCTUATION's first and third marks (，。) again, at the end.
Checks on every candidate (Big5 code b, GBK code g), against what is chosen:
  - b is no GBK code chosen so far nor g, and g no Big5 code chosen so far:
    no byte pair occurs in both tables;
  - b read as GBK, and g read as Big5, is neither a frequent character
    (kFrequency <= FREQUENT, about 640 characters) nor one of the marks:
    ordinary text on the other side would otherwise vote for the wrong table.
Encoding is strict (one code point on its own, ICU fallbacks off) through
ICU's windows-950-2000 and windows-936-2000; the same inputs always give the
same bytes.
"""

import bz2
import io
import os
import re
import sys
import zipfile

import icu

BIG5_PAGE = "windows-950-2000"
GB_PAGE = "windows-936-2000"
UNICODE_DIR = "/usr/share/unicode"

PUNCTUATION = "，：。！？、；「」（）《》“”"
REPEATED = "，。"
ENTRIES = 146
DIFFERENT_COUNT = 26
FREQUENT = 2
OUTPUTS = ("TESTTBL1", "TESTTBL2")

_CP = re.compile(r"U\+([0-9A-F]{4,6})")


def open_unihan(part):
    path = os.path.join(UNICODE_DIR, part + ".txt")
    if os.path.exists(path + ".bz2"):
        return bz2.open(path + ".bz2", "rt", encoding="utf-8")
    if os.path.exists(path):
        return open(path, encoding="utf-8")
    archive = zipfile.ZipFile(os.path.join(UNICODE_DIR, "Unihan.zip"))
    return io.TextIOWrapper(archive.open(part + ".txt"), encoding="utf-8")


def unihan_field(part, field):
    """{char: the raw value of field}."""
    values = {}
    with open_unihan(part) as f:
        for line in f:
            cols = line.rstrip("\n").split("\t")
            if len(cols) == 3 and cols[1] == field:
                values[chr(int(cols[0][2:], 16))] = cols[2]
    return values


def unihan_variants(field):
    """{char: [the characters that field lists, in order]}."""
    return {ch: [chr(int(h, 16)) for h in _CP.findall(v)]
            for ch, v in unihan_field("Unihan_Variants", field).items()}


def encode(ch, page):
    """The double-byte code of ch in page, or None; PyICU encodes with fallbacks off and
    substitutes "?" (or nothing, for default-ignorables) for what the page lacks."""
    data = icu.UnicodeString(ch).encode(page)
    if len(data) != 2 or data[0] < 0x81:
        return None
    return data[0] << 8 | data[1]


def decode(code, page):
    """The character that code stands for in page, or None (PyICU stops at bad bytes)."""
    try:
        text = str(icu.UnicodeString(bytes((code >> 8, code & 0xFF)), page))
    except ValueError:
        return None
    return text if len(text) == 1 else None


def candidates(freq, simplified, traditional):
    """(character, its Simplified form) for every Han character, most frequent first."""
    for ch in sorted(freq, key=lambda c: (freq[c], ord(c))):
        if ch not in traditional.get(ch, [ch]):
            continue
        forms = [v for v in simplified.get(ch, [ch]) if encode(v, GB_PAGE) is not None]
        if len(forms) != 1:
            continue
        yield ch, forms[0]


def select():
    freq = {ch: int(v) for ch, v in unihan_field("Unihan_DictionaryLikeData", "kFrequency").items()}
    simplified = unihan_variants("kSimplifiedVariant")
    traditional = unihan_variants("kTraditionalVariant")

    def frequent(ch):
        return ch is not None and (freq.get(ch, 99) <= FREQUENT or ch in PUNCTUATION)

    chosen = []  # (character, simplified form, big5 code, gb code)

    def try_add(ch, simp):
        b, g = encode(ch, BIG5_PAGE), encode(simp, GB_PAGE)
        if b is None or g is None or b == g:
            return False
        if any(b == e[3] or g == e[2] for e in chosen):
            return False
        if frequent(decode(b, GB_PAGE)) or frequent(decode(g, BIG5_PAGE)):
            return False
        chosen.append((ch, simp, b, g))
        return True

    for mark in PUNCTUATION:
        assert try_add(mark, mark), mark
    same_count = ENTRIES - len(REPEATED) - len(PUNCTUATION) - DIFFERENT_COUNT
    wanted = {True: DIFFERENT_COUNT, False: same_count}
    for ch, simp in candidates(freq, simplified, traditional):
        different = simp != ch
        if wanted[different] and try_add(ch, simp):
            wanted[different] -= 1
        if not any(wanted.values()):
            break
    assert not any(wanted.values()), wanted
    for mark in REPEATED:
        chosen.append(next(e for e in chosen if e[0] == mark))
    return chosen


def check(chosen):
    assert len(chosen) == ENTRIES
    big5 = [e[2] for e in chosen]
    gb = [e[3] for e in chosen]
    assert big5[:5] == [0xA141, 0xA147, 0xA143, 0xA149, 0xA148], big5[:5]
    assert gb[:5] == [0xA3AC, 0xA3BA, 0xA1A3, 0xA3A1, 0xA3BF], gb[:5]
    assert not set(big5) & set(gb)
    assert len(set(big5)) == len(set(gb)) == ENTRIES - 2
    assert sum(e[0] != e[1] for e in chosen) == DIFFERENT_COUNT


def main(argv):
    if len(argv) != 2:
        sys.exit(__doc__)
    chosen = select()
    check(chosen)
    for name, column in zip(OUTPUTS, (2, 3)):
        data = b"".join(e[column].to_bytes(2, "big") for e in chosen)
        with open(os.path.join(argv[1], name), "wb") as f:
            f.write(data)
    print("gen_testtbl: wrote %s to %s" % (" ".join(OUTPUTS), argv[1]), file=sys.stderr)


if __name__ == "__main__":
    main(sys.argv)
