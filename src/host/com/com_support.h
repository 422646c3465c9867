// What the host's COM objects share: the IDispatch members that they answer without type
// information (the product calls them through their vtables only), and string conversions.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/com/bstr.h"
#include "platform/com/com_object.h"
#include "platform/com/dispatch.h"
#include "platform/com/variant.h"

namespace host::com {

// The IDispatch members of an object whose interfaces derive from IDispatch: no type
// information and no names, so late-bound callers learn that nothing is offered.
#define KESTROVA_HOST_NO_DISPATCH                                                                 \
  HRESULT GetTypeInfoCount(UINT* count) override {                                                \
    if (!count) return E_POINTER;                                                                 \
    *count = 0;                                                                                   \
    return S_OK;                                                                                  \
  }                                                                                               \
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override {                                         \
    return E_NOTIMPL;                                                                             \
  }                                                                                               \
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT count, LCID, DISPID* ids) override {              \
    for (UINT i = 0; ids && i < count; ++i) ids[i] = DISPID_UNKNOWN;                              \
    return DISP_E_UNKNOWNNAME;                                                                    \
  }                                                                                               \
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { \
    return DISP_E_MEMBERNOTFOUND;                                                                 \
  }

// Late binding of the few properties that scripts read of the host's window and document:
// each name (ignoring ASCII case) with its DISPID.
struct DispatchName {
  std::u16string_view name;
  DISPID id;
};
HRESULT NamedIds(std::span<const DispatchName> known, LPOLESTR* names, UINT count, DISPID* ids);
// The property that a late-bound call reads: `member` when the call is a property get without
// arguments, else DISPID_UNKNOWN.
DISPID PropertyRead(DISPID member, WORD flags, const DISPPARAMS* params);

// A fresh BSTR into an out parameter; an empty text gives null, as unset strings read.
inline HRESULT ReturnBstr(std::u16string_view text, BSTR* out) {
  if (!out) return E_POINTER;
  *out = text.empty() ? nullptr : platform::AllocBstr(text);
  return text.empty() || *out ? S_OK : E_OUTOFMEMORY;
}

// Names (tags, attributes, character sets) are ASCII; anything else is kept as UTF-8 so
// that it never matches a real name by accident.
std::string NarrowName(std::u16string_view name);
std::u16string WidenName(std::string_view name);

// The text a variant stands for when written into the page: strings as they are, numbers in
// decimal, booleans as "true"/"false". False for types that have no text.
bool VariantText(const VARIANT& value, std::u16string& text);

// An integer variant's value (I2, I4, UI1, or by reference), for item() positions.
bool VariantIndex(const VARIANT& value, LONG& index);

}  // namespace host::com
