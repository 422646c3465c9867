#include "engine/convert_script.h"

#include <array>
#include <string_view>
#include <vector>

#include "engine/char_maps.h"
#include "engine/code_page_text.h"
#include "engine/phrase_table.h"
#include "engine/script_pass.h"
#include "engine/tables.h"
#include "platform/win32/code_pages.h"

namespace engine {
namespace {

constexpr char16_t kSquare = u'\u25A1';
constexpr char kPlaceholder = '\x1F';
constexpr std::size_t kShortText = 1024;

unsigned SourceCodePage(TConvDirection d) {
  return d == cdToTraditional ? kGBKCodePage : kBig5CodePage;
}
unsigned TargetCodePage(TConvDirection d) {
  return d == cdToTraditional ? kBig5CodePage : kGBKCodePage;
}

// Characters as the code page reads them, where 0xFF stands alone.
std::size_t Width(std::string_view bytes, std::size_t i, unsigned code_page) {
  const auto b = static_cast<unsigned char>(bytes[i]);
  return IsDBCSLeadByteEx(code_page, b) && i + 1 < bytes.size() ? 2 : 1;
}

// Decodes one character at a time, so that the result has one unit per character of `bytes`
// even where a code has no character in the code page.
WideString DecodeByCharacter(std::string_view bytes, unsigned code_page) {
  WideString out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t width = Width(bytes, i, code_page);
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

// The code of each character of `bytes`, which the code page wrote, `units` of them.
std::vector<std::uint16_t> CodesOf(std::string_view bytes, unsigned code_page, std::size_t units) {
  std::vector<std::uint16_t> codes(units);
  for (std::size_t u = 0, at = 0; u < units; ++u) {
    const std::size_t width = Width(bytes, at, code_page);
    const auto b0 = static_cast<unsigned char>(bytes[at]);
    codes[u] = width == 2
                   ? static_cast<std::uint16_t>(b0 << 8 | static_cast<unsigned char>(bytes[at + 1]))
                   : b0;
    at += width;
  }
  return codes;
}

// For every code of `code_page` (below 0x100 one byte, else a lead byte and the next) the one
// unit that the code page reads it as, where it writes that unit back as the code. Only codes
// that some unit is written as can be such, so all units are written and read back at once.
std::vector<std::uint32_t> ReadBack(const WideString& all_units, unsigned code_page) {
  const AnsiString bytes = WideToCodePage(all_units, code_page);
  const std::vector<std::uint16_t> written = CodesOf(bytes, code_page, all_units.size());
  const WideString read = DecodePaired(bytes, code_page, all_units.size());
  std::vector<std::uint32_t> units(0x10000, ScriptUnits::kNoUnit);
  for (std::size_t u = 0; u < all_units.size(); ++u)
    if (written[read[u]] == written[u]) units[written[u]] = read[u];
  return units;
}

// The plain road: the text mapped to target bytes, the phrases replaced in them, and the result
// decoded; for texts that the one pass cannot take.
void ConvertPlain(std::u16string_view text, const ScriptUnits& units, const PhraseTable* phrases,
                  unsigned target, WideString& out) {
  // One pass to target bytes; both bytes are stored and the output moves on by the code's width.
  // The short texts of a page's nodes stay on the stack. A character that the target cannot
  // carry is left out, and where it stood is kept.
  const std::size_t n = text.size();
  std::array<char, kShortText> short_bytes;
  AnsiString long_bytes;
  char* bytes = short_bytes.data();
  if (2 * n > short_bytes.size()) {
    long_bytes.resize(2 * n);
    bytes = long_bytes.data();
  }
  std::vector<char16_t> saved;
  std::vector<std::size_t> saved_at;
  std::size_t o = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint16_t code = units[text[i]];
    if (code == ScriptUnits::kOutside) [[unlikely]] {
      saved.push_back(text[i]);
      saved_at.push_back(o);
      continue;
    }
    const bool wide = code >= 0x100;
    bytes[o] = static_cast<char>(wide ? code >> 8 : code);
    bytes[o + 1] = static_cast<char>(code);
    o += 1 + static_cast<std::size_t>(wide);
  }
  const std::string_view mapped(bytes, o);
  AnsiString replaced;
  // `text` is not read from here on, so `out` may be its string.
  if (saved.empty()) {
    const bool any = phrases && ReplacePhrasesInto(mapped, *phrases, replaced);
    CodePageToWide(any ? std::string_view(replaced) : mapped, target, out);
    return;
  }
  // The runs between the characters left out go through the phrases and the code page each on
  // its own, and every saved character goes back between them: no phrase reaches across one,
  // and nothing that the text or a phrase holds can take its place.
  WideString joined, run;
  joined.reserve(n);
  std::size_t start = 0;
  for (std::size_t k = 0; k <= saved.size(); ++k) {
    const std::size_t end = k < saved.size() ? saved_at[k] : mapped.size();
    const std::string_view piece = mapped.substr(start, end - start);
    if (!piece.empty()) {
      const bool any = phrases && ReplacePhrasesInto(piece, *phrases, replaced);
      CodePageToWide(any ? std::string_view(replaced) : piece, target, run);
      joined += run;
    }
    if (k < saved.size()) joined.push_back(saved[k]);
    start = end;
  }
  out.swap(joined);
}

}  // namespace

ScriptUnits BuildScriptUnits(TConvDirection direction) {
  const unsigned source = SourceCodePage(direction);
  const unsigned target = TargetCodePage(direction);
  WideString text(0x10000, u'\0');
  for (std::size_t u = 0; u < text.size(); ++u) text[u] = static_cast<char16_t>(u);

  // Encoded in the source, mapped, decoded in the target; what has no counterpart (the square)
  // or could not be encoded ("?") is the input character again.
  AnsiString bytes = WideToCodePage(text, source);
  MapCodePageText(bytes, direction);
  WideString w = DecodePaired(bytes, target, text.size());
  for (std::size_t u = 0; u < text.size(); ++u) {
    if (w[u] == kSquare || w[u] == u'?') w[u] = text[u];
  }

  // Encoded in the target; what it cannot carry is left outside. Only input characters can be
  // such, since the rest came out of the target code page.
  bool any_outside = false;
  bytes = WideToCodePage(w, target, kPlaceholder, any_outside);
  std::vector<std::uint16_t> codes = CodesOf(bytes, target, text.size());
  for (std::size_t u = 0; u < text.size(); ++u) {
    if (codes[u] == kPlaceholder && w[u] != kPlaceholder) codes[u] = ScriptUnits::kOutside;
    // A character written as a single byte from 0x81 up (0xFF: U+F8F5 in GBK, U+F8F8 in Big5)
    // is read by the phrases as the first byte of a code, with the first byte of the next
    // character, which then goes astray. It is put aside as the others are, and comes back as
    // itself all the same.
    if (codes[u] < 0x100 && IsLeadByte(static_cast<unsigned char>(codes[u])))
      codes[u] = ScriptUnits::kOutside;
  }
  return ScriptUnits(codes, ReadBack(text, target));
}

ScriptConverter::ScriptConverter(TConvDirection direction) : direction_(direction) {
  if (direction != cdToTraditional && direction != cdToSimplified) return;
  // Without both code pages nothing could be carried through; texts stay as they are.
  if (!IsValidCodePage(SourceCodePage(direction)) || !IsValidCodePage(TargetCodePage(direction)))
    return;
  EnsureTables();
  units_ = &ScriptUnitsFor(direction);
  phrases_ = PhraseTableFor(direction);
}

void ScriptConverter::Convert(std::u16string_view text, WideString& out) const {
  if (text.empty() || !units_) {
    if (out.data() != text.data() || out.size() != text.size()) out.assign(text);
    return;
  }
  const unsigned target = TargetCodePage(direction_);
  if (!phrases_ || phrases_->Sealed()) {
    const ScriptPass pass(text, *units_, phrases_.get());
    if (pass.Exact()) return pass.Units(target, out);
  }
  ConvertPlain(text, *units_, phrases_.get(), target, out);
}

void ScriptConverter::ConvertToCodePage(std::u16string_view text, AnsiString& out) const {
  const unsigned target = TargetCodePage(direction_);
  WideString converted;
  if (!units_ || text.empty()) {
    converted.assign(text);
  } else {
    if (!phrases_ || phrases_->Sealed()) {
      const ScriptPass pass(text, *units_, phrases_.get());
      if (pass.Exact()) return pass.Bytes(target, out);
    }
    // Not through Convert, which would run the pass again.
    ConvertPlain(text, *units_, phrases_.get(), target, converted);
  }
  out.resize(2 * converted.size());
  out.resize(WideToDoubleByte(converted, target, out.data()));
}

bool ScriptConverter::CutsBefore(char16_t unit) const {
  if (!units_) return true;
  const std::uint16_t code = (*units_)[unit];
  if (code == ScriptUnits::kOutside || !phrases_) return true;
  const unsigned index = CodeIndex(code);
  return index < kFixIndexSize && !phrases_->HoldsAfterFirst(index);
}

std::size_t ScriptConverter::LastCut(std::u16string_view text) const {
  for (std::size_t p = text.size(); p-- > 1;)
    if (CutsBefore(text[p])) return p;
  return 0;
}

void ConvertScript(WideString& text, TConvDirection direction) {
  if (text.empty()) return;
  ScriptConverter(direction).Convert(text);
}

}  // namespace engine
