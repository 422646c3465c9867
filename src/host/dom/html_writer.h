// Writing a page back out: the tree serialized as HTML, encoded in the document's character
// set, and its frames' documents written beside it.
#pragma once

#include <string>
#include <string_view>

#include "host/dom/document.h"

namespace host::dom {

// The document as HTML text: the doctype when it has one, void elements without end tags,
// text escaped (&amp; &lt; &gt; and &nbsp;), attribute values in double quotes (&amp; &quot;
// &nbsp;), the text of script, style and the other raw-text elements as it is. With a
// `meta_charset`, every meta declaration of a character set says that label, and a
// <meta charset="..."> opens the head when the page has none.
std::u16string SerializeHtml(const Document& document, std::string_view meta_charset = {});

// The page's bytes in its charset(), the meta declaration made to match. Characters the
// charset cannot carry become numeric character references, even in script and style text,
// where they will not be read back as characters.
std::string EncodeDocument(const Document& document);

// Writes the page to `out_path` and, for each frame's document, its file at the same place
// relative to `out_path`'s folder as it had relative to the page's folder (so the frames' src
// still names it). A file that several frames show is written once: from the copy that was
// changed since it was loaded, else the first. Creates folders as needed. Writes nothing when a
// file would land outside `out_path`'s folder or on a file that the page or a frame was loaded
// from. Returns false with `error` set on the first failure.
bool WriteDocument(const Document& document, const std::string& out_path, std::string& error);

}  // namespace host::dom
