/*
 * Measures text with one process-wide measurer when it is set and with the fixed measure
 * otherwise.
 */
#include "platform/win32/text_metrics.h"

#include <algorithm>
#include <utility>

#include "platform/win32/process_handler.h"

namespace platform {
namespace {

ProcessHandler<TextMeasurer>& Measurer() {
  static ProcessHandler<TextMeasurer> measurer;
  return measurer;
}

}  // namespace

SIZE FixedTextExtent(const Font& font, std::string_view utf8) {
  // Height 14 gives 7 per byte; height 1 halves to 0 and is raised to 1.
  const LONG advance = std::max(1, font.height / 2);
  return {static_cast<LONG>(utf8.size()) * advance, font.height};
}

SIZE TextExtent(const Font& font, std::string_view utf8) {
  // The same local measurer is tested and called.
  const TextMeasurer measurer = Measurer().Get();
  return measurer ? measurer(font, utf8) : FixedTextExtent(font, utf8);
}

TextMeasurer SetTextMeasurer(TextMeasurer measurer) {
  return Measurer().Exchange(std::move(measurer));
}

}  // namespace platform
