"""A model of how the library uses the tables, for checking what they do.

Mirrors BuildCharMaps, MapCodes, ReplacePhrases and ConvertScript closely
enough that a table is judged by the text it really produces.
"""

GB_SQUARE = b"\xa1\xf5"
B5_SQUARE = b"\xa1\xbc"
TO_TRAD, TO_SIMP = 0, 1
PLACEHOLDER = "\x1f"
N_CODES = 0xFF00 - 0x8140  # 32,192 entries, 0x8140..0xFEFF
N_INDEX = 32320


def is_gbk_code(code):
    return 0x8140 <= code <= 0xFEFE and (code & 0xFF) >= 0x40


def is_big5_code(code):
    return 0x8140 <= code <= 0xFEFE and (code & 0xFF) >= 0x40


def strtbl_lines(data):
    return data.split(b"\n")


def build_char_maps(data):
    """(gb_to_big5, big5_to_gb) as lists of two-byte strings, last line wins."""
    gb2b5 = [B5_SQUARE] * N_CODES
    b52gb = [GB_SQUARE] * N_CODES
    for n, line in enumerate(strtbl_lines(data)):
        g = line[0] * 256 + line[1] if len(line) >= 2 else -1
        if not is_gbk_code(g):
            raise ValueError("Invalid GBK code in line %d" % n)
        codes = [line[i] * 256 + line[i + 1] for i in range(2, len(line) - 1, 2)]
        for b in codes:
            if not is_big5_code(b):
                raise ValueError("Invalid Big5 code in line %d" % n)
            b52gb[b - 0x8140] = line[0:2]
        if codes:
            gb2b5[g - 0x8140] = bytes((codes[0] >> 8, codes[0] & 0xFF))
    return gb2b5, b52gb


def map_codes(data, table, square):
    out = bytearray(data)
    i = 0
    while i + 1 < len(out):
        if out[i] < 0x81:
            i += 1
            continue
        code = out[i] * 256 + out[i + 1]
        out[i:i + 2] = table[code - 0x8140] if 0x8140 <= code <= 0xFEFE else square
        i += 2
    return bytes(out)


def char_index(data, pos):
    """(index or None, width) of the character at pos."""
    b0 = data[pos]
    if b0 >= 0x81:
        if pos + 1 < len(data):
            idx = b0 * 256 + data[pos + 1] - 0x8140
            return (idx if 0 <= idx < N_INDEX else None), 2
        return None, 1
    return b0 + 32191, 1


class PhraseTable:
    """Keys, values and index as the library loads them from the resources."""

    def __init__(self, keys_data, values_data, index_data):
        self.keys = split_lines(keys_data)
        self.values = split_lines(values_data)
        self.index = {}
        for off in range(0, len(index_data) - 11, 12):
            idx = int.from_bytes(index_data[off:off + 4], "little", signed=True)
            first = int.from_bytes(index_data[off + 4:off + 8], "little", signed=True)
            last = int.from_bytes(index_data[off + 8:off + 12], "little", signed=True)
            self.index[idx] = (first, last)

    def replace(self, data):
        return replace_phrases(data, self.keys, self.values, self.index)


def split_lines(data):
    """Lines of a phrase resource: every line ends in LF, the last one too."""
    if not data:
        return []
    parts = data.split(b"\n")
    if parts[-1] == b"":
        parts.pop()
    return parts


def greedy_replace(data, candidates):
    """Phrase replacement as the engine does it: left to right on character boundaries, the
    first candidate key that the input holds at a character wins, and replacements are not
    scanned again. candidates(pos, width) gives the (key, value) pairs to try there, in order."""
    out = bytearray()
    pos = 0
    n = len(data)
    while pos < n:
        width = 2 if data[pos] >= 0x81 and pos + 1 < n else 1
        for key, value in candidates(pos, width):
            if data.startswith(key, pos):
                out += value
                pos += len(key)
                break
        else:
            out += data[pos:pos + width]
            pos += width
    return bytes(out)


def replace_phrases(data, keys, values, index):
    def candidates(pos, _width):
        idx, _ = char_index(data, pos)
        rng = index.get(idx) if idx is not None else None
        if rng is None:
            return ()
        first, last = rng
        return ((keys[k], values[k]) for k in range(first, last + 1))

    return greedy_replace(data, candidates)


def wide_to_code_page(text, cp):
    """Strict per-character encoding; what the page cannot carry becomes '?'."""
    out = []
    for ch in text:
        b = cp.carry(ch)
        out.append(b if b else b"?")
    return b"".join(out)


def code_page_to_wide(data, cp):
    out = []
    i = 0
    while i < len(data):
        if 0x81 <= data[i] <= 0xFE and i + 1 < len(data):
            ch = cp.decode_code(data[i] * 256 + data[i + 1])
            out.append(ch if ch is not None else "\ufffd")
            i += 2
        else:
            s = cp.decode_single(data[i])
            out.append(s)
            i += 1
    return "".join(out)


class Runtime:
    """ConvertScript over a built STRTBL and the two phrase tables."""

    def __init__(self, gb_cp, big5_cp, strtbl, big5_phrases, gb_phrases):
        self.gb_cp, self.big5_cp = gb_cp, big5_cp
        self.gb2b5, self.b52gb = build_char_maps(strtbl)
        self.big5_phrases, self.gb_phrases = big5_phrases, gb_phrases

    def map_only(self, text, direction):
        """Steps 1-6 of ConvertScript: the text that phrase replacement receives."""
        if direction == TO_TRAD:
            src, dst, table, square = self.gb_cp, self.big5_cp, self.gb2b5, B5_SQUARE
        else:
            src, dst, table, square = self.big5_cp, self.gb_cp, self.b52gb, GB_SQUARE
        mapped = map_codes(wide_to_code_page(text, src), table, square)
        w = list(code_page_to_wide(mapped, dst))
        if len(w) != len(text):
            raise ValueError("length changed in mapping: %r" % text)
        for i, ch in enumerate(w):
            if ch in ("\u25a1", "?"):
                w[i] = text[i]
        w = list(code_page_to_wide(wide_to_code_page("".join(w), dst), dst))
        saved = []
        for i, ch in enumerate(w):
            if ch == "?" and text[i] != "?":
                saved.append(text[i])
                w[i] = PLACEHOLDER
        return "".join(w), saved

    def mapped_bytes(self, text, direction):
        """What phrase replacement receives, as bytes of the target page; None when some
        character of the text is put aside instead (the page cannot carry it)."""
        try:
            w, saved = self.map_only(text, direction)
        except ValueError:
            return None
        if saved:
            return None
        return wide_to_code_page(w, self.big5_cp if direction == TO_TRAD else self.gb_cp)

    def convert(self, text, direction):
        w, saved = self.map_only(text, direction)
        dst = self.big5_cp if direction == TO_TRAD else self.gb_cp
        table = self.big5_phrases if direction == TO_TRAD else self.gb_phrases
        out = code_page_to_wide(table.replace(wide_to_code_page(w, dst)), dst)
        if saved:
            it = iter(saved)
            out = "".join(next(it, PLACEHOLDER) if ch == PLACEHOLDER else ch for ch in out)
        return out
