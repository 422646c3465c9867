"""Guards from overlaps: dictionary words that end inside the start of a phrase key.

Replacement is greedy from the left, so a key fires wherever it starts, also
inside a longer word that is no key because the map alone converts it right
(控制 in 控制程序, where 制程 -> 製程 would fire).  OpenCC reads the left-hand
word first, whichever word the text means: it also reads 法制 in 无法制作 and
不复 in 不复制.  So a word that keys overlap is weighed over all the texts
where they do (the word followed by the rest of a key), with ICU's dictionary
word break, which weighs how common words are, as the judge: a text is read
with the word when ICU ends a word where the word ends and starts none where
the key starts, against it in the opposite case.  The word becomes a key, its
value what OpenCC makes of it, when it mends at least MIN_MENDED texts read
with it and more than twice as many as it changes against it.  Every key is
tried wherever its word occurs, so a word that mends only a text or two would
cost the conversion more than it brings.  Rounds go on until no overlap calls
for another key.  A single word that the new keys break gets a key of its own
(the longer key wins) or, when it is too long for one, the keys that break it
are taken back.
"""

import collections

import icu

from .phrases import Greedy

MIN_MENDED = 3


class Side:
    """One direction: what the map makes of a source text, and OpenCC's conversion of it,
    both as bytes of the target code page (None where a page cannot carry the text)."""

    def __init__(self, rt, direction, target, reference):
        self.rt, self.direction, self.target = rt, direction, target
        self.converter = reference
        self._chars = {}
        self._refs = {}

    def mapped(self, text):
        out = []
        for ch in text:
            # The map works character by character, so a text's mapping is the mappings
            # of its characters.
            b = self._chars.get(ch, 0)
            if b == 0:
                b = self._chars[ch] = self.rt.mapped_bytes(ch, self.direction)
            if b is None:
                return None
            out.append(b)
        return b"".join(out)

    def reference(self, text):
        r = self._refs.get(text, 0)
        if r == 0:
            r = self.target.carry_text(self.converter.convert(text))
            self._refs[text] = r
        return r


class WordBreaks:
    """Where ICU's dictionary-based word break ends the words of a Chinese text."""

    def __init__(self):
        self._iterator = icu.BreakIterator.createWordInstance(icu.Locale("zh"))
        self._seen = {}

    def __call__(self, text):
        """The character positions at which a word ends (the text's end included)."""
        found = self._seen.get(text)
        if found is None:
            # ICU counts UTF-16 units; characters beyond the BMP take two.
            at = []
            for i, ch in enumerate(text):
                at.extend([i] * (2 if ord(ch) > 0xFFFF else 1))
            at.append(len(text))
            self._iterator.setText(text)
            found = frozenset(at[b] for b in self._iterator)
            self._seen[text] = found
        return found


def overlaps(sources, words):
    """(word, text, start) for every word that ends inside the start of a source and goes on
    before it: text is the word followed by the rest of the source, which starts at start."""
    ending = collections.defaultdict(list)
    for w in sorted(set(words)):
        for j in range(1, len(w)):
            ending[w[-j:]].append(w)
    for v in sorted(sources):
        for j in range(1, len(v)):
            for w in ending.get(v[:j], ()):
                yield w, w + v[j:], len(w) - j


def guards_from_overlaps(entries, key_sources, words, side, singles, breaks, max_key=None,
                         min_mended=MIN_MENDED):
    """Keys to add to a phrase set: ({key: value}, stats).

    entries: the set's (key, value) pairs in list order; key_sources: source texts whose
    mapping is a key; words: the dictionary words that may overlap them; side: a Side;
    singles: (mapped, desired, source) of single words, none of which may convert worse;
    breaks: a WordBreaks; max_key: the longest key in bytes; min_mended: the texts a word
    must mend to become a key.  stats counts the keys by why they came (left_word,
    word_kept_whole), the rounds and the keys taken back (refused).
    """
    table = Greedy()
    for k, v in entries:
        table.add(k, v)
    right = {m for m, d, _ in singles if table.replace(m) == d}
    sources = set(key_sources)
    added = {}
    refused = set()
    stats = collections.Counter()
    while True:
        stats["rounds"] += 1
        by_word = collections.defaultdict(list)
        for w, s, start in overlaps(sources, words):
            by_word[w].append((s, start))
        proposals = {}
        for w in sorted(by_word):
            mw, rw = side.mapped(w), side.reference(w)
            if mw is None or rw is None or mw in table.value or mw in refused:
                continue
            if max_key is not None and len(mw) > max_key:
                continue
            mended, against = _readings(table, mw, rw, len(w), by_word[w], side, breaks)
            if mended >= min_mended and mended > 2 * against:
                proposals[mw] = (rw, w)
        if not proposals:
            break
        new = {}
        for key, (value, w) in sorted(proposals.items()):
            table.add(key, value)
            new[key] = (value, w, "left_word")
        _keep_single_words(table, singles, right, new, refused, max_key)
        for key, (value, w, reason) in new.items():
            added[key] = value
            stats[reason] += 1
            sources.add(w)
        # What the round put right stays right.
        right |= {m for m, d, _ in singles if table.replace(m) == d}
    stats["refused"] = len(refused)
    return added, stats


def _readings(table, mw, rw, n, texts, side, breaks):
    """(mended, against): how many overlapping texts the word as a key mends that ICU reads
    with it (OpenCC reads the word whole there, and the key that starts inside the word broke
    it), and how many it changes that ICU reads against it."""
    texts = [(s, side.mapped(s), start) for s, start in texts]
    texts = [t for t in texts if t[1] is not None]
    before = [table.replace(ms) for _, ms, _ in texts]
    table.add(mw, rw)
    after = [table.replace(ms) for _, ms, _ in texts]
    table.remove(mw)
    mended = against = 0
    for (s, _, start), old, new in zip(texts, before, after):
        if old == new:
            continue
        b = breaks(s)
        if n in b and start not in b:
            ref = side.reference(s)
            if ref is not None and ref.startswith(rw) and new.startswith(rw) \
                    and not old.startswith(rw):
                mended += 1
        elif start in b and n not in b:
            against += 1
    return mended, against


def _keep_single_words(table, singles, right, new, refused, max_key):
    """Puts right every single word that the round's keys broke."""
    while True:
        broken = [(m, d, w) for m, d, w in singles if m in right and table.replace(m) != d]
        if not broken:
            return
        for m, d, w in broken:
            if m not in table.value and (max_key is None or len(m) <= max_key):
                table.add(m, d)
                new[m] = (d, w, "word_kept_whole")
                continue
            culprits = [k for k in new if k in m and k in table.value]
            if not culprits:
                raise RuntimeError("no new key explains the broken word %r" % w)
            for k in culprits:
                table.remove(k)
                refused.add(k)
                del new[k]
