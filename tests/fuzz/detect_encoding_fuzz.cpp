// Detection over arbitrary bytes: no crash, no read outside the stream, a known answer, and a
// position that stays inside the stream.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/detect_encoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const engine::TDetection found = engine::DetectEncoding(bytes);
  if (found.encoding > engine::teUnknown || found.position > size) std::abort();
  (void)engine::LooksLikeUtf8(bytes);
  return 0;
}
