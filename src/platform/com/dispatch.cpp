/*
 * Wraps late-bound calls so that callers can give arguments in written order and names as string
 * views, while the object receives the reversed array and mutable string that IDispatch takes.
 */
#include "platform/com/dispatch.h"

#include <string>

namespace platform {

const VARIANT* DispArgument(const DISPPARAMS& params, UINT index) {
  if (index >= params.cArgs || !params.rgvarg) return nullptr;
  // With cArgs at 3, index 0 reads rgvarg[2] and index 2 reads rgvarg[0].
  return &params.rgvarg[params.cArgs - 1 - index];
}

HRESULT InvokeDispatch(IDispatch* object, DISPID member, WORD flags,
                       const std::vector<VARIANT>& args, VARIANT* result, EXCEPINFO* excep_info) {
  if (!object) return E_POINTER;
  std::vector<VARIANT> reversed(args.rbegin(), args.rend());
  DISPID put = DISPID_PROPERTYPUT;
  DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
  // Reversal has put the last argument at rgvarg[0], where named arguments must stand.
  if ((flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) && !reversed.empty()) {
    params.rgdispidNamedArgs = &put;
    params.cNamedArgs = 1;
  }
  UINT arg_err = 0;
  return object->Invoke(member, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result, excep_info,
                        &arg_err);
}

HRESULT DispatchId(IDispatch* object, std::u16string_view name, DISPID* id) {
  if (!object || !id) return E_POINTER;
  // The copy is writable and null-terminated; a view promises neither.
  std::u16string copy(name);
  LPOLESTR names[] = {copy.data()};
  return object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, id);
}

}  // namespace platform
