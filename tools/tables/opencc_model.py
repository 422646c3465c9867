"""OpenCC's conversion over its own dictionaries, as its configurations describe it.

A text is cut into segments by longest match over the segmentation dictionary
(runs of characters where no word starts form one segment); each step of the
conversion chain then rewrites every segment on its own, by longest match over
the step's dictionaries (the first dictionary of a group that matches wins),
taking each entry's first value.  This is what the generator compares its own
tables with; gen_tables_test.py checks it against the opencc program.
"""

import json
import os

from .sources import OPENCC_DIR


class Dictionary:
    """Key -> first value, with the key lengths that occur, for longest match."""

    def __init__(self, entries):
        self.value = {}
        for key, values in entries:
            self.value.setdefault(key, values[0])
        self.lengths = sorted({len(k) for k in self.value}, reverse=True)

    def match(self, text, pos):
        """The longest key at text[pos:] as (key, value), or None."""
        for n in self.lengths:
            if pos + n <= len(text):
                v = self.value.get(text[pos:pos + n])
                if v is not None:
                    return text[pos:pos + n], v
        return None


def _match_group(group, text, pos):
    for d in group:
        m = d.match(text, pos)
        if m is not None:
            return m
    return None


class Converter:
    def __init__(self, segmentation, chain):
        self.segmentation = segmentation
        self.chain = chain  # list of groups, each a list of Dictionary

    @classmethod
    def from_config(cls, name, load, opencc_dir=OPENCC_DIR):
        """The converter of OpenCC's configuration NAME (e.g. "s2tw"); load(dict name)
        gives a dictionary's (key, [values]) entries."""
        with open(os.path.join(opencc_dir, name + ".json"), encoding="utf-8") as f:
            config = json.load(f)
        cache = {}

        def dictionary(entry):
            if entry["type"] == "group":
                return [d for s in entry["dicts"] for d in dictionary(s)]
            base = os.path.splitext(entry["file"])[0]
            if base not in cache:
                cache[base] = Dictionary(load(base))
            return [cache[base]]

        seg = dictionary(config["segmentation"]["dict"])
        chain = [dictionary(step["dict"]) for step in config["conversion_chain"]]
        return cls(seg, chain)

    def segments(self, text):
        out = []
        run = 0
        pos = 0
        while pos < len(text):
            m = _match_group(self.segmentation, text, pos)
            if m is None:
                pos += 1
                run += 1
                continue
            if run:
                out.append(text[pos - run:pos])
                run = 0
            out.append(m[0])
            pos += len(m[0])
        if run:
            out.append(text[pos - run:pos])
        return out

    def convert_segment(self, segment):
        for group in self.chain:
            out = []
            pos = 0
            while pos < len(segment):
                m = _match_group(group, segment, pos)
                if m is None:
                    out.append(segment[pos])
                    pos += 1
                else:
                    out.append(m[1])
                    pos += len(m[0])
            segment = "".join(out)
        return segment

    def convert(self, text):
        return "".join(self.convert_segment(s) for s in self.segments(text))
