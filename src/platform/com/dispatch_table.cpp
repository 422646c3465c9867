/*
 * Calls C++ methods on behalf of callers that know them only by name or id. The constructor pairs
 * the described members with their bindings and stores them in the description's order, so that
 * one index serves both lists. GetIDsOfNames turns names into the ids that Invoke expects; Invoke
 * picks the member by id and kind of call, builds one argument per parameter, calls the binding
 * and hands back the retval or the error information. Both are const, and what a call converts
 * lives in its own locals, which free it on return.
 */
#include "platform/com/dispatch_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/com/com_ptr.h"
#include "platform/com/error_info.h"

namespace platform {
namespace {

// Folds only A to Z, so other letters must match exactly. The sizes are compared first because
// std::equal is given no end for `b` and would read past it.
bool SameName(std::u16string_view a, std::string_view b) {
  auto lower = [](char32_t c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char16_t x, char y) {
           return lower(x) == lower(static_cast<unsigned char>(y));
         });
}

// The name a member's binding has: the method's, or get_/put_ and the property's.
std::string BindingName(const TypeMember& member) {
  switch (member.kind) {
    case MemberKind::kPropertyGet:
      return "get_" + member.name;
    case MemberKind::kPropertyPut:
      return "put_" + member.name;
    case MemberKind::kMethod:
      break;
  }
  return member.name;
}

// `flags` is a set of bits: a call with both DISPATCH_METHOD and DISPATCH_PROPERTYGET fits a
// method as well as a getter. A property's getter and setter may share an id, and then only this
// tells them apart.
bool Fits(const TypeMember& member, WORD flags) {
  switch (member.kind) {
    case MemberKind::kMethod:
      return flags & DISPATCH_METHOD;
    case MemberKind::kPropertyGet:
      return flags & DISPATCH_PROPERTYGET;
    case MemberKind::kPropertyPut:
      return flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF);
  }
  return false;
}

std::u16string Widen(const std::string& ascii) {
  return std::u16string(ascii.begin(), ascii.end());
}

// Fifteen significant digits hide the noise of binary fractions: 0.1 + 0.2 gives "0.3", and 42
// gives "42". The longest text, such as -1.23456789012345e-308, has 22 characters and fits the
// buffer.
std::u16string NumberText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.15g", value);
  return Widen(text);
}

// Leaves `value` alone when it returns false. A double holds each of these integers exactly.
bool IntegerOf(const VARIANT& v, double& value) {
  switch (v.vt) {
    case VT_I2:
      value = v.iVal;
      return true;
    case VT_I4:
      value = v.lVal;
      return true;
    case VT_UI1:
      value = v.bVal;
      return true;
    default:
      return false;
  }
}

// `source` (by value, not by reference) as a variant of exactly `type`, in `out`; false when it
// does not convert.
bool Coerce(const VARIANT& source, VARTYPE type, Variant& out) {
  // VariantCopy duplicates a string and adds a reference to an object, so `out` owns its content
  // apart from `source`.
  if (type == VT_VARIANT || source.vt == type) return SUCCEEDED(VariantCopy(out.get(), &source));
  VARIANT* v = out.Put();
  const bool nothing = source.vt == VT_EMPTY || source.vt == VT_NULL;
  double number = 0;
  const bool integer = IntegerOf(source, number);
  if (source.vt == VT_R8 || source.vt == VT_R4)
    number = source.vt == VT_R8 ? source.dblVal : source.fltVal;
  const bool numeric = integer || source.vt == VT_R8 || source.vt == VT_R4;
  switch (type) {
    case VT_BSTR:
      if (!nothing && !numeric) return false;
      v->vt = VT_BSTR;
      // A null BSTR counts as an empty string, so empty and null convert with success; after a
      // number, null means that the allocation failed.
      v->bstrVal = nothing ? nullptr : AllocBstr(NumberText(number));
      return nothing || v->bstrVal;
    case VT_DISPATCH:
    case VT_UNKNOWN: {
      if (nothing) {
        v->vt = type;
        v->punkVal = nullptr;
        return true;
      }
      if (source.vt != VT_DISPATCH && source.vt != VT_UNKNOWN) return false;
      IUnknown* object = source.vt == VT_DISPATCH ? source.pdispVal : source.punkVal;
      // The variant is a valid null object before QueryInterface runs, so a failed query leaves
      // nothing to release.
      v->vt = type;
      v->punkVal = nullptr;
      if (!object) return true;
      // Every IDispatch is an IUnknown, so this way needs no query, but it must add the reference
      // that QueryInterface would have added.
      if (type == VT_UNKNOWN) {
        object->AddRef();
        v->punkVal = object;
        return true;
      }
      return SUCCEEDED(
          object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&v->pdispVal)));
    }
    case VT_I4:
    case VT_I2:
      // The cast below is undefined outside the target's range, so the checks come first. 2.5 is
      // refused, not rounded; 40000 fits VT_I4 but not VT_I2; NaN fails the comparison with its
      // floor and infinity the range.
      if (!numeric || number != std::floor(number) ||
          number < (type == VT_I4 ? -2147483648.0 : -32768.0) ||
          number > (type == VT_I4 ? 2147483647.0 : 32767.0))
        return false;
      v->vt = type;
      if (type == VT_I4)
        v->lVal = static_cast<LONG>(number);
      else
        v->iVal = static_cast<SHORT>(number);
      return true;
    case VT_R8:
      if (!numeric) return false;
      v->vt = VT_R8;
      v->dblVal = number;
      return true;
    case VT_BOOL:
      if (!integer) return false;
      v->vt = VT_BOOL;
      v->boolVal = number != 0 ? VARIANT_TRUE : VARIANT_FALSE;
      return true;
    default:
      return false;
  }
}

// Clears `info` first, so its strings are null when the thread has no error object. S_FALSE is a
// success code, hence the comparison with S_OK. The strings become the property of whoever passed
// `info`.
void FillException(HRESULT code, EXCEPINFO& info) {
  std::memset(&info, 0, sizeof info);
  info.scode = code;
  ComPtr<IErrorInfo> error;
  if (GetErrorInfo(0, error.Put()) != S_OK || !error) return;
  error->GetSource(&info.bstrSource);
  error->GetDescription(&info.bstrDescription);
}

}  // namespace

DispatchTable::DispatchTable(const TypeInterface& description,
                             std::vector<DispatchBinding> bindings)
    : description_(description) {
  for (const TypeMember& member : description_.members) {
    const std::string name = BindingName(member);
    const auto bound = std::ranges::find(bindings, name, &DispatchBinding::name);
    if (bound == bindings.end())
      throw TypeLibraryError(description_.name + "." + name + " has no implementation");
    // The sizes must agree before the loop indexes both lists by `i`.
    bool same = bound->signature.size() == member.parameters.size();
    for (std::size_t i = 0; same && i < member.parameters.size(); ++i)
      same = bound->signature[i] == std::pair(member.parameters[i].type, member.parameters[i].out);
    if (!same)
      throw TypeLibraryError(description_.name + "." + name +
                             " is implemented with other parameters than described");
    bindings_.push_back(*bound);
  }
  // Every member has found a binding by now, so a different count means bindings left over, or one
  // given twice.
  if (bindings.size() != bindings_.size())
    throw TypeLibraryError(description_.name + " implements members that it does not describe");
}

HRESULT DispatchTable::GetIDsOfNames(LPOLESTR* names, UINT count, DISPID* ids) const {
  if (!names || !ids) return E_POINTER;
  if (count == 0) return S_OK;
  // Filled before the lookup, so that a failure leaves no stale id and the loop below can tell
  // which names were found.
  std::fill(ids, ids + count, DISPID_UNKNOWN);
  const std::u16string_view wanted = names[0] ? std::u16string_view(names[0]) : u"";
  // A getter and a setter have the same name here; the first one found supplies the id and the
  // parameter names for both.
  const auto member = std::ranges::find_if(
      description_.members, [&](const TypeMember& m) { return SameName(wanted, m.name); });
  if (member == description_.members.end()) return DISP_E_UNKNOWNNAME;
  ids[0] = member->id;
  bool all = true;
  for (UINT i = 1; i < count; ++i) {
    const std::u16string_view parameter = names[i] ? std::u16string_view(names[i]) : u"";
    // A parameter's id is its zero-based place in the declaration.
    for (std::size_t p = 0; p < member->parameters.size(); ++p)
      if (SameName(parameter, member->parameters[p].name)) ids[i] = static_cast<DISPID>(p);
    all = all && ids[i] != DISPID_UNKNOWN;
  }
  return all ? S_OK : DISP_E_UNKNOWNNAME;
}

HRESULT DispatchTable::Invoke(void* object, DISPID id, WORD flags, DISPPARAMS* params,
                              VARIANT* result, EXCEPINFO* excep_info, UINT* arg_err) const {
  if (!params || (params->cArgs && !params->rgvarg)) return E_INVALIDARG;
  std::size_t index = 0;
  while (index < description_.members.size() &&
         !(description_.members[index].id == id && Fits(description_.members[index], flags)))
    ++index;
  if (index == description_.members.size()) return DISP_E_MEMBERNOTFOUND;
  const TypeMember& member = description_.members[index];

  // Only a setter's value is passed by name, as DISPID_PROPERTYPUT.
  const bool put = member.kind == MemberKind::kPropertyPut;
  if (put ? params->cNamedArgs != 1 || !params->rgdispidNamedArgs ||
                params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT
          : params->cNamedArgs != 0)
    return put ? DISP_E_PARAMNOTFOUND : DISP_E_NONAMEDARGS;
  if (params->cArgs != member.InputCount()) return DISP_E_BADPARAMCOUNT;

  const std::size_t count = member.parameters.size();
  // Sized once and never grown: `arguments` keeps pointers into these slots, which a reallocation
  // would leave dangling.
  std::vector<Variant> values(count);  // inputs converted, outputs' slots; they own what they hold
  std::vector<VARIANT> arguments(count);
  for (std::size_t i = 0; i < count; ++i) {
    const TypeParameter& parameter = member.parameters[i];
    VariantInit(&arguments[i]);
    // The method writes the retval into our slot: the whole VARIANT when that is its type, else
    // the value field. The union's fields share one address, so &lVal serves for them all. Zeroing
    // the value means that a method which writes nothing leaves a null string or object to free.
    if (parameter.retval) {
      VARIANT* slot = values[i].get();
      slot->vt = parameter.type == VT_VARIANT ? VARTYPE{VT_EMPTY} : parameter.type;
      slot->punkVal = nullptr;
      slot->dblVal = 0;
      arguments[i].byref =
          parameter.type == VT_VARIANT ? static_cast<void*>(slot) : static_cast<void*>(&slot->lVal);
      continue;
    }
    // rgvarg is in reverse order: of two arguments, parameter 0 is at position 1 and parameter 1
    // at position 0.
    const UINT position = params->cArgs - 1 - static_cast<UINT>(i);
    const VARIANT& given = params->rgvarg[position];
    if (parameter.out) {
      // The caller's own storage, which the method writes.
      if (given.vt != (VT_BYREF | parameter.type)) {
        if (arg_err) *arg_err = position;
        return DISP_E_TYPEMISMATCH;
      }
      arguments[i].byref = given.byref;
      continue;
    }
    Variant plain;
    if (FAILED(VariantCopyInd(plain.get(), &given)) || !Coerce(*plain, parameter.type, values[i])) {
      if (arg_err) *arg_err = position;
      return DISP_E_TYPEMISMATCH;
    }
    // A shallow copy: values[i] stays the owner, and `arguments` is never cleared.
    arguments[i] = *values[i];
  }

  SetErrorInfo(0, nullptr);
  const HRESULT hr = bindings_[index].call(object, arguments.data());
  if (FAILED(hr)) {
    if (!excep_info) return hr;
    FillException(hr, *excep_info);
    return DISP_E_EXCEPTION;
  }
  if (result) {
    VariantInit(result);
    // The retval moves bit by bit. Its slot is then reset, not cleared, because clearing would
    // free the string that the caller has just received. With no `result`, it stays in `values`
    // and is freed there.
    if (count && member.parameters.back().retval) {
      *result = *values.back();
      VariantInit(values.back().get());  // handed over
    }
  }
  return S_OK;
}

}  // namespace platform
