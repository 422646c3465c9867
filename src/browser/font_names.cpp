/*
 * Reads font names out of the document, swaps them and writes back only what changed. The walkers
 * at the end fetch each property or sheet text, SwapFontNames or SwapFontNamesAll decides whether
 * a name was found, and ReplaceFirst and ReplaceAt make the edit. On a mislabelled page the repair
 * runs before any search, because the Chinese names are compared unit by unit. Pair 0, the Latin
 * one, is handled apart from the others and before them.
 */
#include "browser/font_names.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "browser/com_check.h"
#include "browser/wide_string_conversion.h"
#include "engine/detect_encoding.h"
#include "platform/com/bstr.h"
#include "platform/com/com_ptr.h"
#include "platform/com/variant.h"

namespace browser {
namespace {

using engine::WideString;
using platform::ComPtr;

std::u16string_view Source(const FontNamePair& pair, TConvDirection direction) {
  // To traditional, the simplified name is searched for; any other direction searches for the
  // traditional one. Target must stay the mirror image of this.
  return direction == engine::cdToTraditional ? pair.simplified : pair.traditional;
}
WideString Target(const FontNamePair& pair, TConvDirection direction) {
  return direction == engine::cdToTraditional ? pair.traditional : pair.simplified;
}

// One unit for one, so that positions in the copy are positions in the name. Only ASCII
// letters fold: the Latin name is all the copy is searched for.
WideString LowerCopy(const WideString& text) {
  WideString lower = text;
  for (char16_t& u : lower) {
    if (u >= u'A' && u <= u'Z') u = static_cast<char16_t>(u + 32);
  }
  return lower;
}

// Replaces the first occurrence of `pair`'s source side found in `haystack` (the text itself
// or its lower-case copy); true when there was one.
bool ReplaceFirst(WideString& text, const WideString& haystack, const FontNamePair& pair,
                  TConvDirection direction) {
  const std::u16string_view source = Source(pair, direction);
  const std::size_t at = haystack.find(source);
  if (at == WideString::npos) return false;
  // ReplaceAt counts from 1, so a match at offset 0 is passed as 1. The haystack may be the text
  // itself; it is not read again after this change.
  ReplaceAt(text, Target(pair, direction), at + 1, source.size());
  return true;
}

// The Chinese pairs, matched exactly in the text as it now stands.
bool ReplaceChinesePairs(WideString& text, TConvDirection direction) {
  bool found = false;
  for (std::size_t i = 1; i < FontNamePairs.size(); ++i) {
    // ReplaceFirst stands left of the ||, so it runs even when an earlier pair has matched. The
    // other way round, the first match would keep the later pairs from being replaced.
    found = ReplaceFirst(text, text, FontNamePairs[i], direction) || found;
  }
  return found;
}

void Repair(WideString& text, TTextEncoding page_mode, bool mislabelled) {
  if (!mislabelled) return;
  // The repair writes into a copy, so its input stays unchanged while it is being read.
  WideString repaired = text;
  FixCodePage(text, page_mode, repaired);
  text = std::move(repaired);
}

// One BSTR property through its getter and setter, swapped by SwapFontNames.
template <typename Object>
void SwapProperty(Object& object, HRESULT (Object::*get)(BSTR*), HRESULT (Object::*put)(BSTR),
                  bool ascii_too, TConvDirection direction, TTextEncoding page_mode,
                  bool mislabelled) {
  platform::Bstr value;
  OleCheck((object.*get)(value.Put()));
  // An empty value holds no name to swap (SwapFontNames would say so); most elements have none.
  if (value.view().empty()) return;
  WideString name(value.view());
  // Faces pass false here, so a plain "SimSun" face is left alone; inline styles pass true and
  // have it swapped.
  if (!ascii_too && engine::IsAsciiText(name)) return;
  // Without a match nothing is written, even if the repair changed the local copy.
  if (!SwapFontNames(name, direction, page_mode, mislabelled)) return;
  platform::Bstr written(name);
  OleCheck((object.*put)(written.Get()));
}

template <typename FaceElement>
void ConvertFaces(IHTMLDocument2* document, std::u16string_view tag, TConvDirection direction,
                  TTextEncoding page_mode, bool mislabelled) {
  if (!document) return;
  ForEachItem<FaceElement>(*ElementsByTag(*document, tag), [&](FaceElement& element) {
    SwapProperty<FaceElement>(element, &FaceElement::get_face, &FaceElement::put_face, false,
                              direction, page_mode, mislabelled);
  });
}

}  // namespace

void MoveWideChars(char16_t* destination, const char16_t* source, std::size_t count) {
  if (destination == source || count == 0) return;
  std::memmove(destination, source, count * sizeof(char16_t));
}

void ReplaceAt(WideString& text, const WideString& new_text, std::size_t index, std::size_t count) {
  // An index of size + 1 is allowed and appends; 0 is refused, which also keeps the subtraction
  // below from wrapping.
  if (index < 1 || index > text.size() + 1) return;
  const std::size_t start = index - 1;
  count = std::min(count, text.size() - start);
  // Replacing 6 units at index 3 of a 10-unit text by 7 gives start 2 and tail 2: the text grows
  // to 11 and the tail moves from offset 8 to 9.
  const std::size_t tail = text.size() - start - count;
  if (new_text.size() > count) {
    // Growing makes the room first, so the moved tail stays inside the buffer.
    text.resize(text.size() + new_text.size() - count);
    MoveWideChars(text.data() + start + new_text.size(), text.data() + start + count, tail);
  } else if (new_text.size() < count) {
    // Shrinking moves the tail first; resizing before that would cut it off.
    MoveWideChars(text.data() + start + new_text.size(), text.data() + start + count, tail);
    text.resize(text.size() - (count - new_text.size()));
  }
  std::copy(new_text.begin(), new_text.end(), text.begin() + static_cast<std::ptrdiff_t>(start));
}

bool SwapFontNames(WideString& name, TConvDirection direction, TTextEncoding page_mode,
                   bool mislabelled) {
  // Taken before the repair, which may change the text.
  const bool ascii = engine::IsAsciiText(name);
  Repair(name, page_mode, mislabelled);
  // The search runs in the lower-case copy but the edit in the name itself: "SimSun, Arial"
  // becomes "mingliu, Arial", with the rest keeping its case.
  const bool latin = ReplaceFirst(name, LowerCopy(name), FontNamePairs[0], direction);
  // Plain ASCII cannot contain a Chinese name, so the remaining pairs need no search.
  if (ascii && !latin) return false;
  return ReplaceChinesePairs(name, direction) || latin;
}

bool SwapFontNamesAll(WideString& text, TConvDirection direction, TTextEncoding page_mode,
                      bool mislabelled) {
  if (text.empty()) return false;
  const bool ascii = engine::IsAsciiText(text);
  Repair(text, page_mode, mislabelled);
  bool result = false;
  // Each pass replaces at most one occurrence of each pair, so three "simsun" take three passes
  // and a fourth that finds nothing. A new pair whose target contained its own source would keep
  // this loop from ending.
  for (bool first = true;; first = false) {
    const bool latin = ReplaceFirst(text, text, FontNamePairs[0], direction);
    // Only the first pass may leave this way; later on an earlier pass has already replaced
    // something, and the result must be true.
    if (first && ascii && !latin) return false;
    // No target-side name holds a source-side one, so each pass leaves fewer to find.
    if (!(ReplaceChinesePairs(text, direction) || latin)) break;
    result = true;
  }
  return result;
}

void ConvertFontFaces(IHTMLDocument2* document, TConvDirection direction, TTextEncoding page_mode,
                      bool mislabelled) {
  ConvertFaces<IHTMLFontElement>(document, u"font", direction, page_mode, mislabelled);
}

void ConvertBaseFontFaces(IHTMLDocument2* document, TConvDirection direction,
                          TTextEncoding page_mode, bool mislabelled) {
  ConvertFaces<IHTMLBaseFontElement>(document, u"basefont", direction, page_mode, mislabelled);
}

void ConvertInlineStyles(IHTMLDocument2* document, TConvDirection direction,
                         TTextEncoding page_mode, bool mislabelled) {
  if (!document) return;
  ForEachItem<IHTMLElement>(*AllElements(*document), [&](IHTMLElement& element) {
    ComPtr<IHTMLStyle> style;
    OleCheck(element.get_style(style.Put()));
    if (!style) return;  // an element without a style does not end the walk
    SwapProperty<IHTMLStyle>(*style, &IHTMLStyle::get_fontFamily, &IHTMLStyle::put_fontFamily, true,
                             direction, page_mode, mislabelled);
    // font is read after fontFamily has been written, so it is searched as it stands after that
    // change.
    SwapProperty<IHTMLStyle>(*style, &IHTMLStyle::get_font, &IHTMLStyle::put_font, true, direction,
                             page_mode, mislabelled);
  });
}

void ConvertStyleSheets(IHTMLDocument2* document, TConvDirection direction, TTextEncoding page_mode,
                        bool mislabelled) {
  if (!document) return;
  ComPtr<IHTMLStyleSheetsCollection> sheets;
  OleCheck(document->get_styleSheets(sheets.Put()));
  if (!sheets) return;
  LONG length = 0;
  OleCheck(sheets->get_length(&length));
  for (LONG i = 0; i < length; ++i) {
    platform::Variant index = platform::Variant::Adopt(platform::VariantI4(i));
    platform::Variant member;
    OleCheck(sheets->item(index.get(), member.Put()));
    // A member that is not an object ends the whole walk with an error; sheets already rewritten
    // stay so.
    if (member->vt != VT_DISPATCH || !member->pdispVal) throw ComError(E_NOINTERFACE);
    ComPtr<IHTMLStyleSheet> sheet;
    OleCheck(ComPtr<IDispatch>(member->pdispVal).As(&sheet));
    platform::Bstr css;
    OleCheck(sheet->get_cssText(css.Put()));
    WideString text(css.view());
    // Setting cssText replaces the sheet's rules, so a sheet without a match is not written.
    if (!SwapFontNamesAll(text, direction, page_mode, mislabelled)) continue;
    platform::Bstr written(text);
    OleCheck(sheet->put_cssText(written.Get()));
  }
}

}  // namespace browser
