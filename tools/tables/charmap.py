"""Choosing each code's counterpart and laying the choices out as STRTBL lines."""

import heapq

from .sources import nfc


def is_gb2312(code):
    return code is not None and 0xA1A1 <= code <= 0xF7FE and (code & 0xFF) >= 0xA1


def _add(out, seen, ch, tag):
    if ch and ch not in seen:
        seen.add(ch)
        out.append((ch, tag))


def trad_candidates(ch, src):
    """Traditional forms of a GBK character, best first, with their source."""
    out, seen = [], set()
    n = nfc(ch)
    base = src.st_chars.get(n)
    if base:
        # Taiwan forms first, then OpenCC's own forms in its order.
        for x in base:
            _add(out, seen, src.twv.get(x, x), "opencc")
        for x in base:
            _add(out, seen, x, "opencc")
    else:
        _add(out, seen, src.twv.get(n, n), "same")
        _add(out, seen, n, "same")
    _add(out, seen, ch, "same")
    for field in ("kTraditionalVariant", "kZVariant", "kSemanticVariant"):
        for x in src.unihan.get(field, {}).get(n, ()):
            _add(out, seen, src.twv.get(x, x), "unihan")
            _add(out, seen, x, "unihan")
    return out


def simp_candidates(ch, src):
    """Simplified forms of a Big5 character, best first, with their source."""
    out, seen = [], set()
    n = nfc(ch)
    # Taiwan forms are first taken back to OpenCC's standard forms; a standard form without a
    # Simplified one of its own is what the mainland writes (著 -> 着, 么 -> 幺).
    r = src.twv_rev.get(n, n)
    if r != n and r not in src.ts_chars:
        _add(out, seen, r, "mainland")
    for x in src.ts_chars.get(r) or src.ts_chars.get(n) or ():
        _add(out, seen, x, "opencc")
    _add(out, seen, n, "same")
    _add(out, seen, ch, "same")
    for field in ("kSimplifiedVariant", "kZVariant", "kSemanticVariant"):
        for x in src.unihan.get(field, {}).get(n, ()):
            _add(out, seen, x, "unihan")
    return out


def choose(ch, candidates, target):
    """(code, source) of the first candidate the target carries, else ICU's best fit."""
    for cand, tag in candidates:
        code = target.dbcs_code(cand)
        if code is not None:
            return code, tag
    code = target.best_fit_code(ch)
    if code is None and nfc(ch) != ch:
        code = target.best_fit_code(nfc(ch))
    if code is not None and target.decode_code(code) is not None:
        return code, "icu"
    return None, None


class CharMaps:
    """The intended final maps: to_big5[gb] and to_gb[big5], plus provenance."""

    def __init__(self, gb, big5, src):
        self.gb, self.big5, self.src = gb, big5, src
        self.to_big5, self.to_gb = {}, {}
        self.why_big5, self.why_gb = {}, {}
        self.trad_rank = {}
        for g in gb.characters():
            ch = gb.dbcs[g]
            cands = trad_candidates(ch, src)
            self.trad_rank[g] = {c: i for i, (c, _) in enumerate(cands)}
            code, tag = choose(ch, cands, big5)
            if code is not None:
                self.to_big5[g], self.why_big5[g] = code, tag
        for b in big5.characters():
            ch = big5.dbcs[b]
            cands = simp_candidates(ch, src)
            # GB2312 is the mainland's own repertoire: a character of it that the mainland
            # writes is never turned into one outside it (抬 stays, not 擡).
            if is_gb2312(gb.dbcs_code(ch)):
                cands = [c for c in cands if c[1] != "mainland" or is_gb2312(gb.dbcs_code(c[0]))]
            code, tag = choose(ch, cands, gb)
            if code is not None:
                self.to_gb[b], self.why_gb[b] = code, tag


def settle(maps):
    """Make the two maps realisable as STRTBL lines; returns notes on changes.

    A line sets both directions at once, so every GB code that some Big5
    code maps to needs its own line (and hence a Big5 target), and a Big5
    code that only appears as some GB code's target takes that GB code.
    """
    T, S = maps.to_big5, maps.to_gb
    notes = []
    inv = {}
    for b in sorted(S):
        inv.setdefault(S[b], []).append(b)
    for g in sorted(inv):
        if g not in T:
            rank = maps.trad_rank.get(g, {})
            best = min(inv[g], key=lambda b: (rank.get(maps.big5.dbcs[b], 1 << 30), b))
            T[g] = best
            maps.why_big5[g] = "reverse"
            notes.append("GB %04X takes Big5 %04X from the reverse map" % (g, best))
    for g in sorted(T):
        b = T[g]
        if b not in S:
            S[b] = g
            maps.why_gb[b] = "reverse"
            notes.append("Big5 %04X takes GB %04X from the forward map" % (b, g))
    # A line for g must come before the line that finally sets its first
    # Big5 code; the last-line-wins order cannot satisfy a cycle of such
    # constraints, so one link of each cycle is made a round trip.
    while True:
        cyc = _find_cycle(T, S)
        if cyc is None:
            break
        g = min(cyc)
        notes.append("cycle %s: Big5 %04X now maps back to GB %04X" % (
            " ".join("%04X" % x for x in cyc), T[g], g))
        S[T[g]] = g
        maps.why_gb[T[g]] = "cycle"
    return notes


def _succ(T, S, g):
    h = S.get(T[g])
    return h if h is not None and h != g else None


def _find_cycle(T, S):
    state = {}
    for start in sorted(T):
        if start in state:
            continue
        path, g = [], start
        while g is not None and g not in state:
            state[g] = 1
            path.append(g)
            g = _succ(T, S, g)
        if g is not None and state.get(g) == 1 and g in path:
            return path[path.index(g):]
        for x in path:
            state[x] = 2
    return None


def layout(maps, prefix=(), bare=()):
    """STRTBL lines (lists of codes: GB first, then 1-3 Big5) in final order.

    For a GB code in bare, its last line holds only its own target; the
    other Big5 codes that map to it go on lines before, led by themselves.
    """
    T, S = maps.to_big5, maps.to_gb
    extras = {}
    for b in sorted(S):
        g = S[b]
        if T.get(g) != b:
            extras.setdefault(g, []).append(b)
    blocks = {}
    for g in sorted(T):
        rank = maps.trad_rank.get(g, {})
        ex = sorted(extras.get(g, []),
                    key=lambda b: (rank.get(maps.big5.dbcs[b], 1 << 30), b))
        if g in bare:
            blocks[g] = [[g] + ex[i:i + 3] for i in range(0, len(ex), 3)] + [[g, T[g]]]
            continue
        chunks = [ex[i:i + 2] for i in range(0, len(ex), 2)] or [[]]
        # The chunk holding the best-ranked forms goes last.
        blocks[g] = [[g, T[g]] + c for c in reversed(chunks)]
    indeg = {g: 0 for g in T}
    succ = {}
    for g in sorted(T):
        h = _succ(T, S, g)
        if h is not None:
            succ[g] = h
            indeg[h] += 1
    ready = [g for g in sorted(T) if indeg[g] == 0]
    heapq.heapify(ready)
    order = []
    while ready:
        g = heapq.heappop(ready)
        order.append(g)
        h = succ.get(g)
        if h is not None:
            indeg[h] -= 1
            if indeg[h] == 0:
                heapq.heappush(ready, h)
    if len(order) != len(T):
        raise RuntimeError("STRTBL order has a cycle left")
    lines = [list(p) for p in prefix]
    for g in order:
        lines.extend(blocks[g])
    return lines


def encode_strtbl(lines):
    return b"\n".join(b"".join(bytes((c >> 8, c & 0xFF)) for c in line) for line in lines)
