"""Reading the conversion data: OpenCC dictionaries and Unihan variants."""

import bz2
import os
import re
import subprocess
import zipfile

import icu

OPENCC_DIR = "/usr/share/opencc"
UNICODE_DIR = "/usr/share/unicode"

_NFC = icu.Normalizer2.getNFCInstance()


def nfc(text):
    return str(_NFC.normalize(text))


def dump_opencc(name, tmpdir, opencc_dir=OPENCC_DIR):
    """Entries of one OpenCC dictionary as (key, [values]) in file order."""
    src = os.path.join(opencc_dir, name + ".ocd2")
    out = os.path.join(tmpdir, name + ".txt")
    subprocess.run(["opencc_dict", "-i", src, "-o", out, "-f", "ocd2", "-t", "text"],
                   check=True, stdout=subprocess.DEVNULL)
    entries = []
    with open(out, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line:
                continue
            key, _, vals = line.partition("\t")
            values = vals.split(" ")
            if key and values and values[0]:
                entries.append((key, values))
    # The text dump follows the dictionary's internal order; sort so that
    # nothing downstream depends on it.
    entries.sort(key=lambda e: e[0])
    return entries


def as_map(entries):
    """Key -> values; a key seen twice keeps its first values."""
    m = {}
    for k, v in entries:
        m.setdefault(k, v)
    return m


_CP = re.compile(r"U\+([0-9A-F]{4,6})")


def _open_unihan(part, unicode_dir=UNICODE_DIR):
    bz = os.path.join(unicode_dir, part + ".txt.bz2")
    if os.path.exists(bz):
        return bz2.open(bz, "rt", encoding="utf-8")
    plain = os.path.join(unicode_dir, part + ".txt")
    if os.path.exists(plain):
        return open(plain, encoding="utf-8")
    zp = os.path.join(unicode_dir, "Unihan.zip")
    if os.path.exists(zp):
        import io
        z = zipfile.ZipFile(zp)
        return io.TextIOWrapper(z.open(part + ".txt"), encoding="utf-8")
    raise FileNotFoundError(part)


def unihan_variants(unicode_dir=UNICODE_DIR):
    """field -> {char: [variant chars in listed order]}."""
    fields = {}
    with _open_unihan("Unihan_Variants", unicode_dir) as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            parts = line.rstrip("\n").split("\t")
            if len(parts) < 3:
                continue
            ch = chr(int(parts[0][2:], 16))
            vals = [chr(int(h, 16)) for h in _CP.findall(parts[2])]
            fields.setdefault(parts[1], {})[ch] = vals
    return fields
