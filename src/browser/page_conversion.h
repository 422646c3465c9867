// Page conversion: rewrites in place, through the document object model, the document that a
// browser shows (and, with frames, every frame's document) into the target script, after
// deciding whether to convert at all, whether the declared character set lies, and in which
// code page the browser decoded the text. Runs on the thread of the browser's window and takes
// no lock.
#pragma once

#include <functional>
#include <string_view>

#include "browser/browser_properties.h"
#include "engine/types.h"
#include "platform/browser/web_browser.h"

namespace browser {

using engine::TConvDirection;
using engine::TTextEncoding;
using engine::WideString;

// What ConvertPage settled for one document, for those who report it.
struct PageDecision {
  // The conversion went on past the agreement test; only then do the two below hold.
  bool decided = false;
  // The body text contradicts the declared Big5 or GB character set.
  bool mislabelled = false;
  // The code page in which the browser decoded the text: teGBK or teBig5.
  TTextEncoding page_mode = engine::teUnknown;
};

// Converts the browser's current document. `forced`: the user asked for it; `automatic`: the
// helper's conversion when a download completes. A null browser, no document or one that is
// not HTML do nothing. Any failure ends the conversion and throws; what was converted stays.
void ConvertPage(IWebBrowser2* browser, TConvDirection direction, bool forced, bool automatic);
// The same, saying what it decided. `decision` is filled as the conversion goes, so after a
// failure it holds what was settled before it.
void ConvertPage(IWebBrowser2* browser, TConvDirection direction, bool forced, bool automatic,
                 PageDecision& decision);

// ConvertPage on the browser, then on each of its frames, recursively. Drops every failure,
// one document level at a time: a failing document skips its own frames only.
void ConvertPageWithFrames(IWebBrowser2* browser, TConvDirection direction, bool forced,
                           bool automatic) noexcept;
// Told, after each document's ConvertPage, the document's browser, what was decided and whether
// the conversion failed. It must not throw.
using PageDecisionSink =
    std::function<void(IWebBrowser2* browser, const PageDecision& decision, bool failed)>;
// The same, telling `sink` about every document it converts, in the order they are converted.
void ConvertPageWithFrames(IWebBrowser2* browser, TConvDirection direction, bool forced,
                           bool automatic, const PageDecisionSink& sink) noexcept;

// Whether `text`, taken to bytes of the declared character set (lower case) with script
// conversion, is detected as that code page or undecided. True for an empty text and for any
// character set outside the Big5 and GB names. A long text is converted only as far as the
// detector can read, when that gives the same verdict as the whole text.
bool TextMatchesCharset(std::u16string_view text, TConvDirection direction,
                        std::string_view charset);

// Whether the declared character set (lower case) is already the target script's.
bool CharsetIsTarget(TConvDirection direction, std::string_view charset);

// 0 when the text has neither Han nor kana, 1 when more Han than kana, 2 otherwise.
int ClassifyHanKana(std::u16string_view text);

}  // namespace browser
