// Checks and readings that the page walkers share. A failed call of the browser's document
// object model becomes a ComError that carries its HRESULT; the walkers catch none, so the
// first failure ends a walk and reaches the page conversion, which decides what to drop.
#pragma once

#include <stdexcept>

#include "engine/types.h"
#include "platform/browser/html_element.h"
#include "platform/com/com_ptr.h"

namespace browser {

class ComError : public std::runtime_error {
 public:
  explicit ComError(HRESULT code, const char* file = __builtin_FILE(), int line = __builtin_LINE());
  HRESULT code() const { return code_; }

 private:
  HRESULT code_;
};

// Throws ComError(hr) when hr is a failure; the place is the caller's.
void OleCheck(HRESULT hr, const char* file = __builtin_FILE(), int line = __builtin_LINE());

// The member at `position` of a collection as T. A missing member or one that does not answer
// T throws, as a failed call does.
template <typename T>
platform::ComPtr<T> CollectionItem(IHTMLElementCollection& collection, LONG position);

// What an attribute holds, as the walkers tell it apart.
struct AttributeValue {
  enum Kind { kNoValue, kNull, kText } kind = kNoValue;
  engine::WideString text;  // for kText
};

// getAttribute(name, 0). VT_EMPTY and a null object are kNoValue, VT_NULL kNull; a string is
// kText. Any other value (a number, a Boolean, an object) is kNull, since its text form is
// plain ASCII and the walkers would skip it anyway.
AttributeValue GetAttributeValue(IHTMLElement& element, std::u16string_view name);
// setAttribute(name, text, 0).
void SetAttributeText(IHTMLElement& element, std::u16string_view name,
                      const engine::WideString& text);

extern template platform::ComPtr<IHTMLElement> CollectionItem(IHTMLElementCollection&, LONG);
extern template platform::ComPtr<IHTMLFontElement> CollectionItem(IHTMLElementCollection&, LONG);
extern template platform::ComPtr<IHTMLBaseFontElement> CollectionItem(IHTMLElementCollection&,
                                                                      LONG);

}  // namespace browser
