"""Code page facts for 936 and 950 from the system ICU.

PyICU gives no handle on a converter's callbacks or fallback switch, so the
few ucnv_* calls needed are made through ctypes on the same libicuuc that
PyICU is linked against.  Every character is converted on its own: ICU drops
default-ignorable code points silently, and only a one-character call shows
that as an empty result.
"""

import ctypes
import ctypes.util

import icu

_MAJOR = icu.ICU_VERSION.split(".")[0]
_U_ZERO_ERROR = 0


def _load():
    name = ctypes.util.find_library("icuuc") or "libicuuc.so." + _MAJOR
    lib = ctypes.CDLL(name)

    def fn(base, restype, *argtypes):
        f = getattr(lib, "%s_%s" % (base, _MAJOR))
        f.restype = restype
        f.argtypes = argtypes
        return f

    err_p = ctypes.POINTER(ctypes.c_int)
    api = {
        "open": fn("ucnv_open", ctypes.c_void_p, ctypes.c_char_p, err_p),
        "close": fn("ucnv_close", None, ctypes.c_void_p),
        "set_fallback": fn("ucnv_setFallback", None, ctypes.c_void_p, ctypes.c_int8),
        "set_from_cb": fn("ucnv_setFromUCallBack", None, ctypes.c_void_p, ctypes.c_void_p,
                          ctypes.c_void_p, ctypes.c_void_p, ctypes.c_void_p, err_p),
        "set_to_cb": fn("ucnv_setToUCallBack", None, ctypes.c_void_p, ctypes.c_void_p,
                        ctypes.c_void_p, ctypes.c_void_p, ctypes.c_void_p, err_p),
        "from_uchars": fn("ucnv_fromUChars", ctypes.c_int32, ctypes.c_void_p, ctypes.c_char_p,
                          ctypes.c_int32, ctypes.POINTER(ctypes.c_uint16), ctypes.c_int32, err_p),
        "to_uchars": fn("ucnv_toUChars", ctypes.c_int32, ctypes.c_void_p,
                        ctypes.POINTER(ctypes.c_uint16), ctypes.c_int32, ctypes.c_char_p,
                        ctypes.c_int32, err_p),
        "from_stop": ctypes.cast(getattr(lib, "UCNV_FROM_U_CALLBACK_STOP_" + _MAJOR), ctypes.c_void_p),
        "to_stop": ctypes.cast(getattr(lib, "UCNV_TO_U_CALLBACK_STOP_" + _MAJOR), ctypes.c_void_p),
    }
    return api


_API = None


def _api():
    global _API
    if _API is None:
        _API = _load()
    return _API


class Converter:
    """One ICU converter with STOP callbacks both ways."""

    def __init__(self, name, fallback=False):
        a = _api()
        err = ctypes.c_int(_U_ZERO_ERROR)
        self._cnv = a["open"](name.encode("ascii"), ctypes.byref(err))
        if err.value > 0 or not self._cnv:
            raise RuntimeError("cannot open ICU converter %s (error %d)" % (name, err.value))
        a["set_fallback"](self._cnv, 1 if fallback else 0)
        a["set_from_cb"](self._cnv, a["from_stop"], None, None, None, ctypes.byref(err))
        a["set_to_cb"](self._cnv, a["to_stop"], None, None, None, ctypes.byref(err))
        if err.value > 0:
            raise RuntimeError("cannot set callbacks on %s" % name)
        self.name = name

    def encode(self, text):
        """Bytes of text, or None when some character has no mapping."""
        units = text.encode("utf-16-le")
        n = len(units) // 2
        src = (ctypes.c_uint16 * max(n, 1)).from_buffer_copy(units or b"\0\0")
        dest = ctypes.create_string_buffer(4 * n + 8)
        err = ctypes.c_int(_U_ZERO_ERROR)
        size = _api()["from_uchars"](self._cnv, dest, len(dest), src, n, ctypes.byref(err))
        if err.value > 0:
            return None
        return dest.raw[:size]

    def decode(self, data):
        """Text of data, or None when some byte sequence is illegal or unassigned."""
        cap = len(data) + 8
        dest = (ctypes.c_uint16 * cap)()
        err = ctypes.c_int(_U_ZERO_ERROR)
        size = _api()["to_uchars"](self._cnv, dest, cap, data, len(data), ctypes.byref(err))
        if err.value > 0:
            return None
        return bytes(dest)[: 2 * size].decode("utf-16-le", "surrogatepass")


def _is_pua(ch):
    o = ord(ch)
    return 0xE000 <= o <= 0xF8FF or 0xF0000 <= o


class CodePage:
    """Strict facts of one Windows code page, built once.

    dbcs: double-byte code -> character for every code that decodes to one
    character.  carry(ch): the bytes of ch without fallback, None when the
    page cannot carry it.  best_fit(ch): the bytes with ICU's fallbacks on.
    """

    def __init__(self, icu_name):
        self.icu_name = icu_name
        self._strict = Converter(icu_name, fallback=False)
        self._loose = Converter(icu_name, fallback=True)
        self._carry = {}
        self._single = {}
        self.dbcs = {}
        for lead in range(0x81, 0xFF):
            for trail in range(0x40, 0xFF):
                s = self._strict.decode(bytes((lead, trail)))
                if s is not None and len(s) == 1:
                    self.dbcs[lead * 256 + trail] = s
        # The character of each code that it encodes back to (one-way codes
        # of 950 decode to a character whose own code is elsewhere).
        self.code_of = {}
        for code in sorted(self.dbcs):
            ch = self.dbcs[code]
            b = self.carry(ch)
            if b is not None and len(b) == 2:
                self.code_of[ch] = b[0] * 256 + b[1]

    def carry(self, ch):
        if ch not in self._carry:
            b = self._strict.encode(ch)
            self._carry[ch] = b if b else None
        return self._carry[ch]

    def carry_text(self, text):
        """Bytes of text encoded strictly, char by char; None if any fails."""
        out = []
        for ch in text:
            b = self.carry(ch)
            if b is None:
                return None
            out.append(b)
        return b"".join(out)

    def dbcs_code(self, ch):
        """The double-byte code that carries ch strictly, or None."""
        b = self.carry(ch)
        if b is not None and len(b) == 2 and b[0] >= 0x81:
            return b[0] * 256 + b[1]
        return None

    def best_fit_code(self, ch):
        b = self._loose.encode(ch)
        if b and len(b) == 2 and b[0] >= 0x81:
            return b[0] * 256 + b[1]
        return None

    def decode_code(self, code):
        return self.dbcs.get(code)

    def decode_single(self, byte):
        """The character of a one-byte sequence, U+FFFD when there is none."""
        if byte not in self._single:
            s = self._strict.decode(bytes((byte,)))
            self._single[byte] = s if s else "\ufffd"
        return self._single[byte]

    def characters(self):
        """Codes of real (non-private-use) characters, ascending."""
        return [c for c in sorted(self.dbcs) if not _is_pua(self.dbcs[c])]


def is_pua(ch):
    return _is_pua(ch)
