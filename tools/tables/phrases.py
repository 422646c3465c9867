"""Phrase fixes: what the character map alone gets wrong, as key/value pairs."""

import bisect

from .runtime import N_INDEX, char_index, greedy_replace, PLACEHOLDER


class Greedy:
    """Phrase replacement over a growing set of unique keys, as the library does it."""

    def __init__(self):
        self.value = {}
        self.by_first = {}

    @staticmethod
    def first_char(key):
        return key[:2] if key[0] >= 0x81 else key[:1]

    def add(self, key, value):
        if key in self.value:
            return  # equal keys: the first one wins
        self.value[key] = value
        lst = self.by_first.setdefault(self.first_char(key), [])
        bisect.insort(lst, key)

    def remove(self, key):
        del self.value[key]
        self.by_first[self.first_char(key)].remove(key)

    def replace(self, data):
        def candidates(pos, width):
            # Descending byte order: longer keys before their prefixes.
            lst = self.by_first.get(data[pos:pos + width], ())
            return ((key, self.value[key]) for key in reversed(lst))

        return greedy_replace(data, candidates)


def prune(candidates, max_key=None):
    """Keep the fixes that shorter kept fixes do not already give.

    candidates: (mapped bytes, desired bytes, tie) in any order; tie orders
    candidates with the same mapped bytes (the first one is used).  Going
    from short keys to long ones, a candidate is kept exactly when the
    replacement by the keys kept so far gets it wrong; a candidate the map
    already gets right is kept only as a guard against a shorter key firing
    inside it.  Returns (kept dict, stats).
    """
    stats = {"too_long": 0, "conflicts": 0, "dropped": 0, "guards": 0}
    g = Greedy()
    seen = {}
    for m, d, tie in sorted(candidates, key=lambda c: (len(c[0]), c[0], c[2])):
        if m in seen:
            if seen[m] != d:
                stats["conflicts"] += 1
            continue
        seen[m] = d
        if max_key is not None and len(m) > max_key:
            if g.replace(m) != d:
                stats["too_long"] += 1
            continue
        if g.replace(m) == d:
            if m != d:
                stats["dropped"] += 1
            continue
        if m == d:
            stats["guards"] += 1
        g.add(m, d)
    return g.value, stats


def guards_for_pinned(kept, pinned, refs):
    """Identity-style entries that keep pinned phrases from breaking others.

    refs: (mapped, desired) pairs the kept fixes alone convert right.  A
    pinned key firing inside one of them gets a longer key in the way.
    """
    base, full = Greedy(), Greedy()
    for k, v in sorted(kept.items()):
        base.add(k, v)
    for k, v in list(pinned) + sorted(kept.items()):
        full.add(k, v)
    added = {}
    for m, d in sorted(set(refs), key=lambda r: (len(r[0]), r)):
        if m in full.value or base.replace(m) != d:
            continue
        if full.replace(m) != d:
            full.add(m, d)
            added[m] = d
    return added


def order_entries(entries):
    """Entries (key, value, rank) in descending byte order of key.

    Equal keys stay together, by rank, so the first of them is the one that
    wins at run time.
    """
    # Python compares bytes lexicographically with a prefix first; descending
    # therefore puts a longer key before its own prefix, as required.
    by_rank = sorted(entries, key=lambda e: e[2])
    return sorted(by_rank, key=lambda e: e[0], reverse=True)


def index_of(key):
    idx, _ = char_index(key, 0)
    return idx


def encode_tables(entries):
    """(keys file, values file, index file) for ordered entries."""
    for k, v, _ in entries:
        for b in (k, v):
            if b"\n" in b or b"\r" in b or PLACEHOLDER.encode() in b:
                raise ValueError("bad byte in phrase %r -> %r" % (k, v))
        if not k:
            raise ValueError("empty key")
    keys = b"".join(k + b"\n" for k, _, _ in entries)
    values = b"".join(v + b"\n" for _, v, _ in entries)
    runs = {}
    for i, (k, _, _) in enumerate(entries):
        idx = index_of(k)
        if idx is None or not 0 <= idx < N_INDEX:
            raise ValueError("key without index: %r" % k)
        if idx in runs:
            first, last = runs[idx]
            if last != i - 1:
                raise ValueError("keys of index %d are not contiguous" % idx)
            runs[idx] = (first, i)
        else:
            runs[idx] = (i, i)
    index = b"".join(idx.to_bytes(4, "little", signed=True)
                     + runs[idx][0].to_bytes(4, "little", signed=True)
                     + runs[idx][1].to_bytes(4, "little", signed=True)
                     for idx in sorted(runs))
    return keys, values, index
