/*
 * Implements the lifetime rules of VARIANT: clearing, copying, and copying through a reference.
 * Every public operation first checks the type tag, then acts on what that tag says is owned: a
 * BSTR is duplicated or freed, an interface pointer is counted up or down, the rest is plain data.
 * VariantCopyInd reads the referenced value into a borrowed variant and leaves the duplicating to
 * VariantCopy. The builders at the end return variants whose contents the caller has to clear.
 */
#include "platform/com/variant.h"

#include "platform/com/dispatch.h"

namespace {

bool IsScalar(VARTYPE vt) {
  switch (vt) {
    case VT_EMPTY:
    case VT_NULL:
    case VT_I2:
    case VT_I4:
    case VT_R4:
    case VT_R8:
    case VT_ERROR:
    case VT_BOOL:
    case VT_UI1:
      return true;
    default:
      return false;
  }
}

bool IsKnown(VARTYPE vt) {
  // The flag is stripped before the recursive call, so the recursion goes one level deep. For
  // example 0x4003 becomes 3, VT_I4, and is known. VT_VARIANT is accepted here and not below,
  // because it is handled by reference alone.
  if (vt & VT_BYREF) {
    const VARTYPE base = vt & static_cast<VARTYPE>(~VT_BYREF);
    return base != VT_EMPTY && base != VT_NULL && (IsKnown(base) || base == VT_VARIANT);
  }
  return IsScalar(vt) || vt == VT_BSTR || vt == VT_DISPATCH || vt == VT_UNKNOWN;
}

// `dest` is empty and `src` holds a value (not a reference) of a known type.
HRESULT CopyValue(VARIANT* dest, const VARIANT& src) {
  *dest = src;
  // The tag is compared as a whole, so VT_BSTR | VT_BYREF matches no branch and keeps just the
  // copied pointer. A null string also stays null instead of becoming an allocated empty one.
  if (src.vt == VT_BSTR && src.bstrVal) {
    // The length is passed on so that characters after an inner NUL are copied too.
    dest->bstrVal = SysAllocStringLen(src.bstrVal, SysStringLen(src.bstrVal));
    if (!dest->bstrVal) {
      VariantInit(dest);
      return E_OUTOFMEMORY;
    }
  } else if (src.vt == VT_DISPATCH && src.pdispVal) {
    src.pdispVal->AddRef();
  } else if (src.vt == VT_UNKNOWN && src.punkVal) {
    src.punkVal->AddRef();
  }
  return S_OK;
}

// The value that a by-reference variant points to, as a variant of the base type.
HRESULT Dereference(const VARIANT& src, VARIANT* value) {
  // The result is borrowed: strings and interfaces are still owned by the place referred to. It
  // must not be passed to VariantClear.
  VariantInit(value);
  value->vt = src.vt & static_cast<VARTYPE>(~VT_BYREF);
  if (!src.byref) return E_INVALIDARG;
  switch (value->vt) {
    case VT_I2:
      value->iVal = *src.piVal;
      break;
    case VT_I4:
      value->lVal = *src.plVal;
      break;
    case VT_R4:
      value->fltVal = *src.pfltVal;
      break;
    case VT_R8:
      value->dblVal = *src.pdblVal;
      break;
    case VT_ERROR:
      value->scode = *src.pscode;
      break;
    case VT_BOOL:
      value->boolVal = *src.pboolVal;
      break;
    case VT_UI1:
      value->bVal = *src.pbVal;
      break;
    case VT_BSTR:
      value->bstrVal = *src.pbstrVal;
      break;
    case VT_DISPATCH:
      value->pdispVal = *src.ppdispVal;
      break;
    case VT_UNKNOWN:
      value->punkVal = *src.ppunkVal;
      break;
    case VT_VARIANT:
      // A reference to a reference is not followed further.
      if (src.pvarVal->vt & VT_BYREF) return E_INVALIDARG;
      *value = *src.pvarVal;
      break;
    default:
      return DISP_E_BADVARTYPE;
  }
  return S_OK;
}

}  // namespace

void VariantInit(VARIANT* v) {
  v->vt = VT_EMPTY;
  v->wReserved1 = v->wReserved2 = v->wReserved3 = 0;
}

HRESULT VariantClear(VARIANT* v) {
  if (!v) return E_INVALIDARG;
  // A variant of an unknown type is left as it was, since there is no telling what it owns.
  if (!IsKnown(v->vt)) return DISP_E_BADVARTYPE;
  if (v->vt == VT_BSTR) {
    SysFreeString(v->bstrVal);
  } else if (v->vt == VT_DISPATCH) {
    if (v->pdispVal) v->pdispVal->Release();
  } else if (v->vt == VT_UNKNOWN) {
    if (v->punkVal) v->punkVal->Release();
  }
  VariantInit(v);
  return S_OK;
}

HRESULT VariantCopy(VARIANT* dest, const VARIANT* src) {
  if (!dest || !src) return E_INVALIDARG;
  if (dest == src) return S_OK;
  if (!IsKnown(src->vt)) return DISP_E_BADVARTYPE;
  // The source may live inside what dest owns (a by-reference pointer), so copy it first.
  VARIANT copy;
  VariantInit(&copy);
  if (const HRESULT hr = CopyValue(&copy, *src); FAILED(hr)) return hr;
  // dest must already hold a valid variant. If its type is unknown it stays unchanged, and the
  // fresh copy is released here so that it does not leak.
  if (const HRESULT hr = VariantClear(dest); FAILED(hr)) {
    VariantClear(&copy);
    return hr;
  }
  *dest = copy;
  return S_OK;
}

HRESULT VariantCopyInd(VARIANT* dest, const VARIANT* src) {
  if (!dest || !src) return E_INVALIDARG;
  if (!(src->vt & VT_BYREF)) return VariantCopy(dest, src);
  if (!IsKnown(src->vt)) return DISP_E_BADVARTYPE;
  VARIANT value;
  if (const HRESULT hr = Dereference(*src, &value); FAILED(hr)) return hr;
  // value lives on this stack frame and VariantCopy duplicates before it clears, so dest may be
  // the same variant as src.
  return VariantCopy(dest, &value);
}

namespace platform {

VARIANT VariantI4(LONG value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = value;
  return v;
}

VARIANT VariantBool(bool value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BOOL;
  // VARIANT_TRUE is -1, not the 1 that a plain conversion from bool would store.
  v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  return v;
}

VARIANT VariantBstr(std::u16string_view text) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  v.bstrVal = AllocBstr(text);
  return v;
}

VARIANT VariantDispatch(IDispatch* object) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_DISPATCH;
  v.pdispVal = object;
  if (object) object->AddRef();
  return v;
}

VARIANT VariantUnknown(IUnknown* object) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_UNKNOWN;
  v.punkVal = object;
  if (object) object->AddRef();
  return v;
}

}  // namespace platform
