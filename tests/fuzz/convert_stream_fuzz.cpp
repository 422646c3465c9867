// Every source, target, direction and mark over arbitrary bytes: no crash, no read outside the
// stream, and the conversions that must not change a byte do not.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/convert_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t choice = data[0];
  const auto source = static_cast<engine::TTextEncoding>(choice % 6);
  const auto target = static_cast<engine::TTextEncoding>(choice / 6 % 6);
  const auto direction = static_cast<engine::TConvDirection>(choice / 36 % 3);
  const bool bom = choice >= 108 && choice < 216;
  const engine::AnsiString input(reinterpret_cast<const char*>(data + 1), size - 1);
  engine::AnsiString stream = input;
  engine::ConvertStream(stream, source, target, direction, bom);
  const bool unicode = source <= engine::teUTF8;
  if ((unicode && source == target && direction == engine::cdNone) || input.empty()) {
    if (stream != input) std::abort();
  }
  return 0;
}
