// The browser properties through which page conversion and the helper object speak to each
// other: `OrigCharset`, the character set that the page's text really has, and the helper
// itself, published under its class identifier; and the character set of a browser's document.
#pragma once

#include <string>
#include <string_view>

#include "engine/types.h"
#include "platform/browser/html_document.h"
#include "platform/browser/web_browser.h"
#include "platform/com/com_ptr.h"
#include "platform/com/variant.h"

namespace browser {

// The browser property that records the character set the page's text really has.
inline constexpr char16_t kOrigCharsetProperty[] = u"OrigCharset";

// The name of the property that holds the helper: its class identifier in braces, upper case.
std::u16string HelperPropertyName();

// Whether a value holds nothing: unset, null, or a null reference.
bool HoldsNothing(const VARIANT& value);

// The property, a by-reference value read as what it refers to. A failing call throws.
platform::Variant GetBrowserProperty(IWebBrowser2* browser, std::u16string_view name);
void PutBrowserProperty(IWebBrowser2* browser, std::u16string_view name, const VARIANT& value);

// OrigCharset as text: "" when it holds nothing; other values as their plain text. A failing
// call throws.
engine::WideString ReadOrigCharset(IWebBrowser2* browser);
void WriteOrigCharset(IWebBrowser2* browser, std::u16string_view charset);

// The browser's current document as an HTML document; null when it has none or another kind.
// A failing read of the document throws.
platform::ComPtr<IHTMLDocument2> HtmlDocument(IWebBrowser2& browser);

// The character set of the browser's current document: "" for a null browser, one without a
// document or with one that is no HTML document, or when any call fails.
engine::WideString ReadDocumentCharset(IWebBrowser2* browser);
// Sets it; nothing for a null browser, no document or no HTML document. A failing read of the
// document or write of the character set throws.
void WriteDocumentCharset(IWebBrowser2* browser, std::u16string_view charset);

// The helper property on the browser. A failing call throws.
void PutHelperProperty(IWebBrowser2* browser, IDispatch* helper);
// The helper property on the browser and on the browsers of its direct frames. Nothing for a
// null browser; any failure ends it silently.
void PublishHelper(IWebBrowser2* browser, IDispatch* helper) noexcept;

// Whether two texts are equal but for the letter case of A to Z (character-set names, zoom
// texts).
bool SameTextIgnoringCase(std::u16string_view a, std::u16string_view b);

}  // namespace browser
