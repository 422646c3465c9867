#include "engine/convert_script.h"

#include <vector>

#include "engine/char_maps.h"
#include "engine/code_page_text.h"
#include "engine/tables.h"
#include "platform/win32/code_pages.h"

namespace engine {
namespace {

constexpr char16_t kSquare = u'\u25A1';
constexpr char16_t kPlaceholder = u'\u001F';

bool IsLead(unsigned char b) { return b >= 0x81 && b <= 0xFE; }

// 0x80 and 0xFF are single-byte characters that differ between the two code pages and that the
// maps cannot see (0xFF would even swallow the next byte as its trail). Marking them "?" lets the
// input character come back in their place.
void MarkHighSingleBytes(AnsiString& bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (IsLead(b) && i + 1 < bytes.size()) {
      i += 2;
      continue;
    }
    if (b >= 0x80) bytes[i] = '?';
    ++i;
  }
}

// Decodes one character at a time, so that the result has one unit per character of `bytes`
// even where a code has no character in the code page.
WideString DecodeByCharacter(std::string_view bytes, unsigned code_page) {
  WideString out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t width = IsLead(static_cast<unsigned char>(bytes[i])) && i + 1 < bytes.size() ? 2 : 1;
    WideString one = CodePageToWide(bytes.substr(i, width), code_page);
    out.push_back(one.size() == 1 ? one[0] : u'?');
    i += width;
  }
  return out;
}

// The units of `bytes` decoded in the code page, one per input unit.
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

  AnsiString bytes = WideToCodePage(text, source);
  MarkHighSingleBytes(bytes);
  MapCodes(bytes, direction);
  WideString w = DecodePaired(bytes, target, text.size());
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (w[i] == kSquare || w[i] == u'?') w[i] = text[i];
  }

  // What the target cannot carry waits outside while the phrases run.
  w = DecodePaired(WideToCodePage(w, target), target, n);
  std::vector<char16_t> saved;
  for (std::size_t i = 0; i < n; ++i) {
    if (w[i] == u'?' && text[i] != u'?') {
      saved.push_back(text[i]);
      w[i] = kPlaceholder;
    }
  }

  bytes = WideToCodePage(w, target);
  ReplacePhrases(bytes, direction);
  text = CodePageToWide(bytes, target);

  std::size_t next = 0;
  for (std::size_t i = 0; i < text.size() && next < saved.size(); ++i) {
    if (text[i] == kPlaceholder) text[i] = saved[next++];
  }
}

}  // namespace engine
