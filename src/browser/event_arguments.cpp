/*
 * Works out once, in the constructor, where each declared parameter sits in the event's argument
 * array. At does the bounds check for every lookup; Object and Url go through it and then accept
 * only the variant types they know.
 */
#include "browser/event_arguments.h"

#include <algorithm>

namespace browser {

std::vector<int> MapDispArgs(const DISPPARAMS& params) {
  const UINT count = params.rgvarg ? params.cArgs : 0;
  std::vector<int> map(count, -1);
  // Capped at count, so the subtraction below cannot wrap.
  const UINT named = params.rgdispidNamedArgs ? std::min(params.cNamedArgs, count) : 0;
  // The named arguments come first in the array, the positional ones after them, last first.
  const UINT positional = count - named;
  // With three arguments, one of them named with identifier 2, this sets map[0] = 2 and map[1] =
  // 1; the loop below adds map[2] = 0.
  for (UINT k = 0; k < positional; ++k) map[k] = static_cast<int>(count - 1 - k);
  for (UINT j = 0; j < named; ++j) {
    const DISPID id = params.rgdispidNamedArgs[j];
    // Negative identifiers, such as DISPID_PROPERTYPUT, name no place in the list.
    if (id >= 0 && static_cast<UINT>(id) < count) map[static_cast<UINT>(id)] = static_cast<int>(j);
  }
  return map;
}

EventArguments::EventArguments(const DISPPARAMS* params) : params_(params) {
  if (params_) map_ = MapDispArgs(*params_);
}

const VARIANT* EventArguments::At(unsigned k) const {
  if (k >= map_.size() || map_[k] < 0) return nullptr;
  return &params_->rgvarg[map_[k]];
}

IDispatch* EventArguments::Object(unsigned k) const {
  const VARIANT* value = At(k);
  return value && value->vt == VT_DISPATCH ? value->pdispVal : nullptr;
}

std::optional<std::u16string> EventArguments::Url(unsigned k) const {
  const VARIANT* value = At(k);
  if (!value) return std::nullopt;
  if (value->vt == (VT_BYREF | VT_BSTR))
    return value->pbstrVal ? std::optional(std::u16string(platform::BstrView(*value->pbstrVal)))
                           : std::nullopt;
  if (value->vt != (VT_BYREF | VT_VARIANT) || !value->pvarVal) return std::nullopt;
  const VARIANT& url = *value->pvarVal;
  if (url.vt == VT_BSTR) return std::u16string(platform::BstrView(url.bstrVal));
  // An empty variant is an empty URL, not a missing one.
  if (url.vt == VT_EMPTY) return std::u16string();
  return std::nullopt;
}

}  // namespace browser
