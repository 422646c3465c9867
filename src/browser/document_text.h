// Converting a document's text in place: its text nodes, the values of its input elements and
// its Alt and title attributes. The walkers keep no state and run on the caller's thread; a
// failed call of the document object model throws ComError (browser/com_check.h), and what was
// written before it stays written.
#pragma once

#include "browser/com_check.h"
#include "engine/types.h"
#include "platform/browser/html_document.h"

namespace browser {

// Converts and writes back every text node below `node` (never `node` itself), depth-first in
// document order, whether or not its text changes. A mislabelled page takes one pass with the
// code-page repair; otherwise a page whose code page already is the target's script passes
// through the other script first. Nested as deeply as memory allows. Null does nothing.
void ConvertTextNodes(IHTMLDOMNode* node, engine::TConvDirection direction, bool mislabelled,
                      engine::TTextEncoding page_mode);

// Converts the value of every input element that holds more than plain ASCII, in one pass with
// the repair when the page is mislabelled. Null does nothing.
void ConvertInputValues(IHTMLDocument2* document, engine::TConvDirection direction,
                        engine::TTextEncoding page_mode, bool mislabelled);

// Converts the Alt and then the title attribute of every element in the same way. An element
// whose Alt has no value at all keeps its title as well. Null does nothing.
void ConvertAltTitle(IHTMLDocument2* document, engine::TConvDirection direction,
                     engine::TTextEncoding page_mode, bool mislabelled);

// Converts one attribute of the element when it holds text beyond plain ASCII, and writes it
// back; says what it held.
AttributeValue::Kind ConvertAttribute(IHTMLElement& element, BSTR name,
                                      engine::TConvDirection direction,
                                      engine::TTextEncoding page_mode, bool mislabelled);

}  // namespace browser
