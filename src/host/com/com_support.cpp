/*
 * Answers late-bound name and property lookups from a small table, and converts VARIANTs and names
 * into the strings and integers that the DOM code works with. NamedIds turns a name into a DISPID,
 * and PropertyRead later decides whether a call with that DISPID is a plain read. The variant
 * helpers report unsupported types through their bool result, so a caller must check it before
 * using the output.
 */
#include "host/com/com_support.h"

#include <algorithm>
#include <cstdio>

#include "host/console_text.h"

namespace host::com {

HRESULT NamedIds(std::span<const DispatchName> known, LPOLESTR* names, UINT count, DISPID* ids) {
  if (!names || !ids) return E_POINTER;
  for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
  if (count == 0 || !names[0]) return count == 0 ? S_OK : DISP_E_UNKNOWNNAME;
  const std::u16string_view wanted(names[0]);
  const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? c + 32 : c; };
  for (const DispatchName& entry : known) {
    if (std::ranges::equal(entry.name, wanted, {}, lower, lower)) {
      ids[0] = entry.id;
      // Names after the first would be argument names, and these properties take none. With count
      // 2 and a known first name, ids becomes {its id, DISPID_UNKNOWN} and the call still fails.
      return count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
    }
  }
  return DISP_E_UNKNOWNNAME;
}

DISPID PropertyRead(DISPID member, WORD flags, const DISPPARAMS* params) {
  return (flags & DISPATCH_PROPERTYGET) && params && params->cArgs == 0 ? member : DISPID_UNKNOWN;
}

std::string NarrowName(std::u16string_view name) {
  // Names are nearly always ASCII, which is its own UTF-8.
  if (std::all_of(name.begin(), name.end(), [](char16_t unit) { return unit < 0x80; }))
    return std::string(name.begin(), name.end());
  return Utf16ToUtf8(name);
}

std::u16string WidenName(std::string_view name) {
  return Utf8ToUtf16(name).text;
}

bool VariantText(const VARIANT& value, std::u16string& text) {
  VARIANT plain;
  VariantInit(&plain);
  // VariantCopyInd follows VT_BYREF, so the switch needs just the by-value types. The copy is
  // owned here and has to be cleared before returning.
  if (FAILED(VariantCopyInd(&plain, &value))) return false;
  bool ok = true;
  char number[32] = {};
  switch (plain.vt) {
    case VT_BSTR:
      text = platform::BstrView(plain.bstrVal);
      break;
    case VT_I2:
      std::snprintf(number, sizeof number, "%d", plain.iVal);
      break;
    case VT_I4:
      std::snprintf(number, sizeof number, "%d", static_cast<int>(plain.lVal));
      break;
    case VT_UI1:
      std::snprintf(number, sizeof number, "%u", static_cast<unsigned>(plain.bVal));
      break;
    case VT_R4:
      std::snprintf(number, sizeof number, "%g", static_cast<double>(plain.fltVal));
      break;
    case VT_R8:
      std::snprintf(number, sizeof number, "%g", plain.dblVal);
      break;
    case VT_BOOL:
      text = plain.boolVal ? u"true" : u"false";
      break;
    default:
      ok = false;
  }
  // Still empty after a string, a boolean or an unsupported type, so their outcome is not
  // overwritten.
  if (number[0]) text = WidenName(number);
  VariantClear(&plain);
  return ok;
}

bool VariantIndex(const VARIANT& value, LONG& index) {
  const VARIANT* v = &value;
  if (v->vt == (VT_BYREF | VT_VARIANT) && v->pvarVal) v = v->pvarVal;
  switch (v->vt) {
    case VT_I2:
      index = v->iVal;
      return true;
    case VT_I4:
      index = v->lVal;
      return true;
    case VT_UI1:
      index = v->bVal;
      return true;
    case VT_I4 | VT_BYREF:
      index = *v->plVal;
      return true;
    case VT_I2 | VT_BYREF:
      index = *v->piVal;
      return true;
    default:
      return false;
  }
}

}  // namespace host::com
