// Swapping the known font names of one script for their counterparts in the other: in the
// faces of font and basefont elements, in inline styles and in the document's style sheets.
// Names are matched as substrings. The walkers keep no state, run on the caller's thread and
// throw ComError (browser/com_check.h) on a failed call; what was written before it stays.
#pragma once

#include <array>
#include <cstddef>

#include "engine/types.h"
#include "platform/browser/html_document.h"

namespace browser {

struct FontNamePair {
  const char16_t* simplified;
  const char16_t* traditional;
};

// Tried in this order. A replacement puts in the table's text as it stands, so the Latin pair
// always comes out in lower case.
inline constexpr std::array<FontNamePair, 3> FontNamePairs = {{
    {u"simsun", u"mingliu"},
    {u"\u5B8B\u4F53", u"\u7D30\u660E\u9AD4"},
    {u"\u6977\u4F53_GB2312", u"\u6A19\u6977\u9AD4"},
}};

// Copies `count` units, correct for overlapping ranges.
void MoveWideChars(char16_t* destination, const char16_t* source, std::size_t count);

// Replaces `count` units of `text` from the 1-based `index` by `new_text`; a range past the end
// is cut at the end. An index past the end plus one changes nothing.
void ReplaceAt(engine::WideString& text, const engine::WideString& new_text, std::size_t index,
               std::size_t count);

// Replaces the first occurrence of each source-side name of `direction` (the Latin one without
// regard to case), after the code-page repair on a mislabelled page. True when one was found;
// only then does `name` hold something worth writing back.
bool SwapFontNames(engine::WideString& name, engine::TConvDirection direction,
                   engine::TTextEncoding page_mode, bool mislabelled);

// The same for every occurrence, with the Latin name matched exactly (lower case only).
bool SwapFontNamesAll(engine::WideString& text, engine::TConvDirection direction,
                      engine::TTextEncoding page_mode, bool mislabelled);

// The faces of font and basefont elements that hold more than plain ASCII.
void ConvertFontFaces(IHTMLDocument2* document, engine::TConvDirection direction,
                      engine::TTextEncoding page_mode, bool mislabelled);
void ConvertBaseFontFaces(IHTMLDocument2* document, engine::TConvDirection direction,
                          engine::TTextEncoding page_mode, bool mislabelled);
// fontFamily and then font of every element's inline style; an element without a style
// object is passed over.
void ConvertInlineStyles(IHTMLDocument2* document, engine::TConvDirection direction,
                         engine::TTextEncoding page_mode, bool mislabelled);
// The whole text of each of the document's own style sheets.
void ConvertStyleSheets(IHTMLDocument2* document, engine::TConvDirection direction,
                        engine::TTextEncoding page_mode, bool mislabelled);

}  // namespace browser
