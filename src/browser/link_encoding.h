// Re-encoding the links of a page whose URLs hold Chinese characters, so that they reach their
// server as the bytes of the code page that the page's text really uses. Runs on the caller's
// thread and throws ComError (browser/com_check.h) on a failed call; the links written before
// it keep their new href.
#pragma once

#include <optional>

#include "engine/types.h"
#include "platform/browser/html_document.h"

namespace browser {

// The document's URL begins with "file:", in any letter case.
bool IsLocalDocument(IHTMLDocument2& document);

// A link that begins with "file:" (any case), or one without "://" in a local document.
bool IsLocalLink(IHTMLDocument2& document, const engine::WideString& href);

// The href with every character beyond plain ASCII written as the percent escapes of its bytes
// in the page's real code page: the page mode's, or the other one on a mislabelled page, whose
// text is repaired first. A plain-ASCII href comes back as it is. Nothing when the code page
// cannot carry one of its characters: a "?" in its place would lead somewhere else.
std::optional<engine::WideString> ReencodeLink(const engine::WideString& href,
                                               engine::TTextEncoding page_mode, bool mislabelled);

// Rewrites the href of every link that holds more than plain ASCII: a local link only on a
// mislabelled page, and then repaired but not escaped. Null does nothing.
void ConvertLinks(IHTMLDocument2* document, engine::TTextEncoding page_mode, bool mislabelled);

}  // namespace browser
