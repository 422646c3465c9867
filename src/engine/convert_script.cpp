#include "engine/convert_script.h"

#include <vector>

#include "engine/char_maps.h"
#include "engine/code_page_text.h"
#include "engine/tables.h"
#include "platform/win32/code_pages.h"

namespace engine {
namespace {

constexpr char16_t kSquare = u'\u25A1';
constexpr char kPlaceholder = '\x1F';

// Both code pages use 0x81-0xFE, and only those, as lead bytes.
bool IsLead(unsigned char b) { return b >= 0x81 && b <= 0xFE; }

std::size_t Width(std::string_view bytes, std::size_t i) {
  return IsLead(static_cast<unsigned char>(bytes[i])) && i + 1 < bytes.size() ? 2 : 1;
}

// Decodes one character at a time, so that the result has one unit per character of `bytes`
// even where a code has no character in the code page.
WideString DecodeByCharacter(std::string_view bytes, unsigned code_page) {
  WideString out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t width = Width(bytes, i);
    WideString one = CodePageToWide(bytes.substr(i, width), code_page);
    out.push_back(one.size() == 1 ? one[0] : u'?');
    i += width;
  }
  return out;
}

// The characters of `bytes` decoded in the code page, one unit per character.
WideString DecodePaired(std::string_view bytes, unsigned code_page, std::size_t units) {
  WideString w = CodePageToWide(bytes, code_page);
  return w.size() == units ? w : DecodeByCharacter(bytes, code_page);
}

}  // namespace

void ConvertScript(WideString& text, TConvDirection direction) {
  if (text.empty() || (direction != cdToTraditional && direction != cdToSimplified)) return;
  const unsigned source = direction == cdToTraditional ? kGBKCodePage : kBig5CodePage;
  const unsigned target = direction == cdToTraditional ? kBig5CodePage : kGBKCodePage;
  // Without both code pages nothing could be carried through; the text stays as it is.
  if (!IsValidCodePage(source) || !IsValidCodePage(target)) return;
  EnsureTables();

  // Encoded in the source, mapped, decoded in the target; what has no counterpart (the square)
  // or could not be encoded ("?") is the input character again.
  AnsiString bytes = WideToCodePage(text, source);
  MapCodePageText(bytes, direction);
  WideString w = DecodePaired(bytes, target, text.size());
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (w[i] == kSquare || w[i] == u'?') w[i] = text[i];
  }

  // What the target cannot carry waits outside as a placeholder while the phrases run. Only
  // input characters can be such, since the rest came out of the target code page.
  bool any_placeholder = false;
  bytes = WideToCodePage(w, target, kPlaceholder, any_placeholder);
  std::vector<char16_t> saved;
  if (any_placeholder) {
    for (std::size_t i = 0, at = 0; i < n && at < bytes.size(); ++i) {
      if (bytes[at] == kPlaceholder && w[i] != kPlaceholder) saved.push_back(text[i]);
      at += Width(bytes, at);
    }
  }
  ReplacePhrases(bytes, direction);
  text = CodePageToWide(bytes, target);

  std::size_t next = 0;
  for (std::size_t i = 0; i < text.size() && next < saved.size(); ++i) {
    if (text[i] == kPlaceholder) text[i] = saved[next++];
  }
}

}  // namespace engine
