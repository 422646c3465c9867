#!/usr/bin/python3
"""Writes the platform's code page tables, OUTDIR/cp936.tbl and OUTDIR/cp950.tbl, from ICU.

Usage: /usr/bin/python3 tools/gen_code_pages.py OUTDIR   (needs PyICU: Debian python3-icu)

Each table is little-endian uint16, no header, 195,968 bytes:
  to_wide_single[256]     unit per byte; 0xFFFF lead byte, 0xFFFE unmapped
  to_wide_double[32192]   unit per code 0x8140..0xFEFF (lead*256+trail); 0xFFFF unmapped
  from_wide[65536]        per UTF-16 unit; 0xFFFF cannot carry, < 0x100 single byte, else
                          lead*256+trail

Only ICU's windows-*-2000 converters carry the Windows tables (user-defined areas in the private
use area, 936 0x80 = U+20AC, 950 A3E1 = U+20AC); the cp936/cp950 aliases are IBM tables.
"""

import array
import os
import sys

import icu

CONVERTERS = {936: "windows-936-2000", 950: "windows-950-2000"}

DOUBLE_FIRST = 0x8140
DOUBLE_COUNT = 0x10000 - DOUBLE_FIRST - 0x100  # up to and including 0xFEFF
LEAD = 0xFFFF
UNMAPPED_SINGLE = 0xFFFE
NONE = 0xFFFF
TABLE_BYTES = 2 * (256 + DOUBLE_COUNT + 0x10000)


def decode(data, name):
    """The one UTF-16 unit that data decodes to on its own, or None.

    PyICU decodes with ICU's stop callback, so any bad byte raises instead of substituting."""
    try:
        text = str(icu.UnicodeString(data, name))
    except ValueError:
        return None
    units = text.encode("utf-16-le", "surrogatepass")
    if len(units) != 2:
        return None
    return units[0] | units[1] << 8


def encode(unit, name):
    """The code (byte, or lead*256+trail) that ICU gives for a BMP code point, or None.

    PyICU encodes with fallbacks off (U+00E0 is not "a" in 950) and substitutes "?" for what the
    code page lacks; ICU also drops default-ignorable code points, leaving nothing. Both mean
    the code page cannot carry the unit."""
    data = icu.UnicodeString(chr(unit)).encode(name)
    if not data or (data == b"?" and unit != 0x3F):
        return None
    # The code pages' other substitution byte would be indistinguishable from a mapping.
    assert not (data == b"\x1a" and unit != 0x1A), (name, hex(unit))
    assert len(data) <= 2, (name, hex(unit), data)
    return data[0] if len(data) == 1 else data[0] << 8 | data[1]


def build(code_page):
    name = CONVERTERS[code_page]
    double = array.array("H", [NONE] * DOUBLE_COUNT)
    leads = set()
    for code in range(DOUBLE_FIRST, 0xFF00):
        unit = decode(bytes([code >> 8, code & 0xFF]), name)
        if unit is not None:
            double[code - DOUBLE_FIRST] = unit
            leads.add(code >> 8)

    single = array.array("H", [UNMAPPED_SINGLE] * 256)
    for byte in range(256):
        unit = decode(bytes([byte]), name)
        if unit is not None:
            assert byte not in leads, (name, hex(byte))
            single[byte] = unit
        elif byte in leads:
            single[byte] = LEAD

    wide = array.array("H", [NONE] * 0x10000)
    for unit in range(0x10000):
        if 0xD800 <= unit <= 0xDFFF:
            continue  # a lone surrogate is never a character of the code page
        code = encode(unit, name)
        if code is None:
            continue
        if code < 0x100:
            assert single[code] < UNMAPPED_SINGLE, (name, hex(unit), hex(code))
        else:
            assert DOUBLE_FIRST <= code < 0xFF00 and (code >> 8) in leads, (name, hex(unit))
        wide[unit] = code

    if sys.byteorder != "little":
        for part in (single, double, wide):
            part.byteswap()
    data = single.tobytes() + double.tobytes() + wide.tobytes()
    assert len(data) == TABLE_BYTES
    mapped = sum(1 for unit in double if unit != NONE)
    private = sum(1 for unit in double if 0xE000 <= unit <= 0xF8FF)
    carried = sum(1 for code in wide if code != NONE)
    return data, mapped, private, carried


def main(argv):
    if len(argv) != 2:
        sys.exit("usage: gen_code_pages.py OUTDIR")
    out_dir = argv[1]
    os.makedirs(out_dir, exist_ok=True)
    for code_page in sorted(CONVERTERS):
        data, mapped, private, carried = build(code_page)
        path = os.path.join(out_dir, "cp%d.tbl" % code_page)
        with open(path, "wb") as f:
            f.write(data)
        print("%s: %d double-byte codes (%d to the private use area), %d units carried"
              % (path, mapped, private, carried))


if __name__ == "__main__":
    main(sys.argv)
