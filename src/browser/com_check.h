// Checks and readings that the page walkers share. A failed call of the browser's document
// object model becomes a ComError that carries its HRESULT; the walkers catch none, so the
// first failure ends a walk and reaches the page conversion, which decides what to drop.
#pragma once

#include <stdexcept>

#include "engine/types.h"
#include "platform/browser/html_document.h"
#include "platform/browser/html_element.h"
#include "platform/com/com_ptr.h"

namespace browser {

// The message says what the failed call answered, in words; where it was thrown is kept beside
// it (relative to the repository), for tests and logs.
class ComError : public std::runtime_error {
 public:
  explicit ComError(HRESULT code, const char* file = __builtin_FILE(), int line = __builtin_LINE());
  HRESULT code() const { return code_; }
  const char* file() const { return file_; }
  int line() const { return line_; }

 private:
  HRESULT code_;
  const char* file_;
  int line_;
};

// Throws ComError(hr) when hr is a failure; the place is the caller's.
void OleCheck(HRESULT hr, const char* file = __builtin_FILE(), int line = __builtin_LINE());

// The member at `position` of a collection as T. A missing member or one that does not answer
// T throws, as a failed call does.
template <typename T>
platform::ComPtr<T> CollectionItem(IHTMLElementCollection& collection, LONG position);

// The collections that the walkers go through: every element, the links, the elements of one
// tag. A document that gives no collection throws, as a failed call does.
platform::ComPtr<IHTMLElementCollection> AllElements(IHTMLDocument2& document);
platform::ComPtr<IHTMLElementCollection> Links(IHTMLDocument2& document);
platform::ComPtr<IHTMLElementCollection> ElementsByTag(IHTMLDocument2& document,
                                                       std::u16string_view tag);

// visit(member) for each member of the collection, as T, in order.
template <typename T, typename Visit>
void ForEachItem(IHTMLElementCollection& collection, Visit visit) {
  LONG length = 0;
  OleCheck(collection.get_length(&length));
  for (LONG i = 0; i < length; ++i) visit(*CollectionItem<T>(collection, i));
}

// What an attribute holds, as the walkers tell it apart.
struct AttributeValue {
  enum Kind { kNoValue, kNull, kText } kind = kNoValue;
  engine::WideString text;  // for kText
};

// getAttribute(name, 0). VT_EMPTY and a null object are kNoValue, VT_NULL kNull; a string is
// kText. Any other value (a number, a Boolean, an object) is kNull, since its text form is
// plain ASCII and the walkers would skip it anyway.
AttributeValue GetAttributeValue(IHTMLElement& element, std::u16string_view name);
// The same with the name made once, for a walk that asks every element.
AttributeValue GetAttributeValue(IHTMLElement& element, BSTR name);
// setAttribute(name, text, 0).
void SetAttributeText(IHTMLElement& element, std::u16string_view name,
                      const engine::WideString& text);
void SetAttributeText(IHTMLElement& element, BSTR name, const engine::WideString& text);

extern template platform::ComPtr<IHTMLElement> CollectionItem(IHTMLElementCollection&, LONG);
extern template platform::ComPtr<IHTMLFontElement> CollectionItem(IHTMLElementCollection&, LONG);
extern template platform::ComPtr<IHTMLBaseFontElement> CollectionItem(IHTMLElementCollection&,
                                                                      LONG);

}  // namespace browser
