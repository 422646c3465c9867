// The engine's one entry for byte streams: UTF-16 (both byte orders), UTF-8, GBK and Big5 into
// one another, with or without script conversion and a byte-order mark.
#pragma once

#include <functional>
#include <string_view>

#include "engine/types.h"

namespace engine {

// Rewrites `stream` from `source` to `target`. Text written as Big5 is always Traditional; GBK to
// Big5, and Big5 to GBK unless Traditional is asked for, go byte to byte through the maps and
// the phrases, where a code without counterpart becomes the target's square. Only UTF targets
// get a byte-order mark, and only when `write_bom`. An empty stream is left alone, and so is a
// UTF stream whose target is its own encoding with no script conversion.
void ConvertStream(AnsiString& stream, TTextEncoding source, TTextEncoding target,
                   TConvDirection direction, bool write_bom);

// The same for a caller that need not hold the result: the bytes that ConvertStream would leave
// in the stream go to `write`, in order, a piece at a time (the bytes as they are when it would
// leave the stream alone).
void ConvertStreamTo(std::string_view stream, TTextEncoding source, TTextEncoding target,
                     TConvDirection direction, bool write_bom,
                     const std::function<void(std::string_view)>& write);

}  // namespace engine
