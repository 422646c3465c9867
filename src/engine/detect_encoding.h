// What encoding a byte stream has: a byte-order mark, a UTF-8 test, or a vote between Big5 and
// GBK over the frequent codes of the built-in tables TESTTBL1 (Big5) and TESTTBL2 (GBK).
//
// A stream is a byte view read from its start; where the caller's stream position matters, the
// result says where it stands afterwards. Safe to call from any thread.
#pragma once

#include <cstddef>
#include <string_view>

#include "engine/types.h"

namespace engine {

struct TDetection {
  TTextEncoding encoding;
  std::size_t position;  // where the stream stands afterwards
};

// teUTF16LE (FF FE), teUTF16BE (FE FF), teUTF8 (EF BB BF) or teUnknown; the position is after
// the bytes looked at (up to 3), also when they were no mark.
TDetection DetectBOM(std::string_view bytes);

// True when the first 3,006 bytes hold at least one 2- or 3-byte sequence and no bad one, up to
// the first sequence that ends past offset 3,000. A sequence cut short by the end of those bytes
// is bad. The caller's stream goes back to position 0 afterwards.
bool LooksLikeUtf8(std::string_view bytes);

// Mark, then UTF-8, then the vote. The position is after the mark when there is one, else 0.
// Loads the engine's tables first; throws EngineError when a built-in table is missing or bad.
TDetection DetectEncoding(std::string_view bytes);

// Whether DetectEncoding reads nothing past the end of `bytes`: whatever followed them, it would
// give the same answer. A caller can then detect on the start of a long text.
bool DetectionSettledWithin(std::string_view bytes);

// True when no unit is above U+0080 (U+0080 itself counts as plain).
bool IsAsciiText(std::u16string_view text);

}  // namespace engine
