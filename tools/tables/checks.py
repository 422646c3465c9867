"""Checks of generated tables: formats, fixed rows and what the runtime makes of them."""

from .runtime import (TO_SIMP, TO_TRAD, PhraseTable, Runtime, build_char_maps,
                      is_big5_code, is_gbk_code, map_codes, split_lines, B5_SQUARE)

H = bytes.fromhex

FIXED_FIRST_LINES = [H("AAA5A140"), H("A140A140"), H("A1A5A140")]
# Rows that must be the last line for every code they hold.
FINAL_ROWS = [H("A1A1A140"), H("A1A5A1C2"), H("B2A2A8C3A8D6A67D"), H("C0EFB8CCA8BDF9D8")]

BIG5_PHRASES = [
    (H("B56FA6E2"), H("BE76A6E2")),
    (H("37AEFCB8CC"), H("37AEFCA8BD")),
    (H("49A1A66D"), H("49276D")),
    (H("A9D2C1E9A141A9D2C1E9"), b""),
]
GB_PHRASES = [(H("FD9F"), H("C0EF")), (H("C9F2BAD3"), H("B3C1BAD3"))]

# (text, direction, after the map only or None, after the phrases)
CONVERSIONS = [
    ("\u5e76", TO_TRAD, None, "\u4e26"),
    ("\u88e1", TO_SIMP, None, "\u91cc"),
    ("头发", TO_TRAD, "頭發", "頭髮"),
    ("發色", TO_SIMP, None, "发色"),
    ("中国", TO_TRAD, None, "中國"),
    ("7海里", TO_TRAD, "7海裡", "7海里"),
    ("한국어中国", TO_TRAD, None, "한국어中國"),
    ("?\u25a1", TO_TRAD, None, "?\u25a1"),
    ("?\u25a1", TO_SIMP, None, "?\u25a1"),
    ("\x1f", TO_TRAD, None, "\x1f"),
    ("", TO_TRAD, None, ""),
    # A phrase that starts inside a longer word does not fire there.
    ("来控制程序", TO_TRAD, None, "來控制程序"),
    ("强制为", TO_TRAD, None, "強制為"),
    ("恢复文件", TO_TRAD, None, "恢復文件"),
    ("缓冲模式", TO_TRAD, None, "緩衝模式"),
    ("体系结构", TO_TRAD, None, "體系結構"),
    ("桌面条目", TO_TRAD, None, "桌面條目"),
    ("集合中", TO_TRAD, None, "集合中"),
    # Taiwan's 著 is the mainland's 着, except in the words that keep it.
    ("接著", TO_SIMP, "接着", "接着"),
    ("隨著", TO_SIMP, None, "随着"),
    ("著名", TO_SIMP, "着名", "著名"),
    ("顯著", TO_SIMP, None, "显著"),
]

# (table, input bytes, output bytes) for phrase replacement alone
REPLACEMENTS = [
    ("big5", H("37AEFCB8CC41"), H("37AEFCA8BD41")),
    ("big5", H("A9D2C1E9A141A9D2C1E9"), b""),
    ("big5", H("B855A575A9C8"), H("B855A575A9C8")),
    ("big5", H("B56FA6"), H("B56FA6")),
    ("big5", H("B5"), H("B5")),
    ("big5", b"", b""),
    ("gb", H("FD9FFD9F"), H("C0EFC0EF")),
    ("gb", H("C9F2BAD3"), H("B3C1BAD3")),
]


def check_strtbl(data):
    p = []
    if b"\r" in data or b"\0" in data:
        p.append("STRTBL holds CR or NUL")
    if data.endswith(b"\n"):
        p.append("STRTBL ends with LF")
    lines = data.split(b"\n")
    for n, line in enumerate(lines):
        if len(line) not in (4, 6, 8):
            p.append("STRTBL line %d has %d bytes" % (n, len(line)))
            continue
        codes = [line[i] * 256 + line[i + 1] for i in range(0, len(line), 2)]
        if not is_gbk_code(codes[0]) or not all(map(is_big5_code, codes[1:])):
            p.append("STRTBL line %d has a code out of range" % n)
    if lines[:3] != FIXED_FIRST_LINES:
        p.append("STRTBL does not start with the three fixed lines")
    for row in FINAL_ROWS:
        if row not in lines:
            p.append("STRTBL lacks row %s" % row.hex(" "))
            continue
        pos = len(lines) - 1 - lines[::-1].index(row)
        for later in lines[pos + 1:]:
            if later[:2] == row[:2]:
                p.append("row %s is not the last for its GB code" % row.hex(" "))
            for i in range(2, len(later) - 1, 2):
                if later[i:i + 2] in [row[j:j + 2] for j in range(2, len(row), 2)]:
                    p.append("row %s is overridden by %s" % (row.hex(" "), later.hex(" ")))
    try:
        gb2b5, b52gb = build_char_maps(data)
    except ValueError as e:
        return p + [str(e)]
    expect = [(gb2b5, 0xA1A5, "A1C2"), (b52gb, 0xA140, "A1A1"), (b52gb, 0xA8D6, "B2A2"),
              (gb2b5, 0xAAA5, "A140"), (gb2b5, 0xB2A2, "A8C3"), (b52gb, 0xB8CC, "C0EF"),
              (b52gb, 0xF9D8, "C0EF"), (b52gb, 0xA8BD, "C0EF"), (gb2b5, 0xC0EF, "B8CC"),
              (b52gb, 0xA1C2, "A1A5")]
    for table, code, want in expect:
        if table[code - 0x8140] != H(want):
            p.append("map entry %04X is %s, not %s" % (code, table[code - 0x8140].hex(), want))
    if map_codes(H("41B2A242"), gb2b5, B5_SQUARE) != H("41A8C342"):
        p.append("MapCodes of 41 B2 A2 42")
    return p


def check_phrase_files(name, keys_data, values_data, index_data, max_key=None):
    p = []
    for fname, d in ((name + " keys", keys_data), (name + " values", values_data)):
        if b"\r" in d:
            p.append("%s hold CR" % fname)
        if d and not d.endswith(b"\n"):
            p.append("%s: last line lacks LF" % fname)
    keys, values = split_lines(keys_data), split_lines(values_data)
    if len(keys) != len(values):
        p.append("%s: %d keys, %d values" % (name, len(keys), len(values)))
    for i in range(len(keys) - 1):
        if keys[i] < keys[i + 1]:
            p.append("%s keys out of order at line %d" % (name, i))
            break
    if any(not k for k in keys):
        p.append("%s: empty key" % name)
    if max_key and any(len(k) > max_key for k in keys):
        p.append("%s: key longer than %d bytes" % (name, max_key))
    if len(index_data) % 12:
        p.append("%s index size %d" % (name, len(index_data)))
    recs = [tuple(int.from_bytes(index_data[o + 4 * j:o + 4 * j + 4], "little", signed=True)
                  for j in range(3)) for o in range(0, len(index_data) - 11, 12)]
    if [r[0] for r in recs] != sorted({r[0] for r in recs}):
        p.append("%s index not ascending" % name)
    covered = 0
    for idx, first, last in recs:
        if not (0 <= first <= last < len(keys)) or not 0 <= idx < 32320:
            p.append("%s index record %d out of range" % (name, idx))
            continue
        for k in keys[first:last + 1]:
            kidx = (k[0] * 256 + k[1] - 0x8140) if k[0] >= 0x81 else k[0] + 32191
            if kidx != idx:
                p.append("%s line of index %d holds another first character" % (name, idx))
                break
        for edge in (first - 1, last + 1):
            if 0 <= edge < len(keys) and keys[edge][:2 if keys[edge][0] >= 0x81 else 1] == \
                    keys[first][:2 if keys[first][0] >= 0x81 else 1]:
                p.append("%s run of index %d is incomplete" % (name, idx))
        covered += last - first + 1
    if covered != len(keys):
        p.append("%s index covers %d of %d keys" % (name, covered, len(keys)))
    return p


def check_all(files, gb_cp, big5_cp):
    p = check_strtbl(files["STRTBL"])
    p += check_phrase_files("Big5", files["B5_1NDX"], files["B5_2NDX"], files["KEY1NDX"], 10)
    p += check_phrase_files("GB", files["GB_1NDX"], files["GB_2NDX"], files["KEY2NDX"])
    if p:
        return p
    b5 = PhraseTable(files["B5_1NDX"], files["B5_2NDX"], files["KEY1NDX"])
    gb = PhraseTable(files["GB_1NDX"], files["GB_2NDX"], files["KEY2NDX"])
    pairs = {"big5": list(zip(b5.keys, b5.values)), "gb": list(zip(gb.keys, gb.values))}
    for table, want in (("big5", BIG5_PHRASES), ("gb", GB_PHRASES)):
        for pair in want:
            if pair not in pairs[table]:
                p.append("%s phrases lack %s -> %s" % (table, pair[0].hex(" "), pair[1].hex(" ")))
    guard = H("B855A575A9C8")
    at = [i for i, k in enumerate(b5.keys) if k == guard]
    if [b5.values[i] for i in at] != [guard, H("B855A575B0F7")] or len(at) == 2 and at[1] != at[0] + 1:
        p.append("the 萬只怕 pair is not two adjacent lines, identity first")
    tables = {"big5": b5, "gb": gb}
    for table, data, want in REPLACEMENTS:
        got = tables[table].replace(data)
        if got != want:
            p.append("%s phrases: %s -> %s, not %s" % (table, data.hex(" "), got.hex(" "), want.hex(" ")))
    rt = Runtime(gb_cp, big5_cp, files["STRTBL"], b5, gb)
    for text, direction, mapped, want in CONVERSIONS:
        if mapped is not None:
            got = rt.map_only(text, direction)[0]
            if got != mapped:
                p.append("map of %r gives %r, not %r" % (text, got, mapped))
        got = rt.convert(text, direction)
        if got != want:
            p.append("conversion of %r gives %r, not %r" % (text, got, want))
    return p
