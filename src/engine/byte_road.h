// The byte road of stream conversion, GBK to Big5 and Big5 to GBK: code by code through the
// maps, then the phrases of the target. The phrases are looked for only where the mapping saw
// that one may start. Engine-internal, for convert_stream.cpp.
#pragma once

#include "engine/types.h"

namespace engine {

// `bytes` in the other code page, in place: cdToTraditional from GBK, cdToSimplified from Big5.
void ConvertCodes(AnsiString& bytes, TConvDirection direction);

}  // namespace engine
