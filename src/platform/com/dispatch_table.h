// IDispatch over a type library: the members of one interface, as its description gives them,
// bound to the C++ methods that implement them.
//
// A binding names a member and calls the method of the interface's vtable with arguments of
// the declared types (DispatchMethod<&IFoo::Bar>() makes one and records the C++ signature).
// A table checks, once, that every member of the description has a binding whose signature
// matches, so that the description and the code cannot drift apart unnoticed.
//
// GetIDsOfNames takes a member's name and then its parameters' names, ignoring ASCII case.
// Invoke finds the member by its id and the kind of call (a method needs DISPATCH_METHOD, a
// getter DISPATCH_PROPERTYGET, a setter DISPATCH_PROPERTYPUT with the value named
// DISPID_PROPERTYPUT), checks the count of arguments, takes by-reference ones as the values they
// point to and converts each to its declared type (numbers and Booleans to text, an IUnknown to
// IDispatch, empty and null to a null string or object); one that does not convert gives
// DISP_E_TYPEMISMATCH with its position in rgvarg. The retval becomes the result. A method that
// fails gives DISP_E_EXCEPTION with EXCEPINFO holding its code and, from the thread's error
// information (cleared before the call), its source and description; without EXCEPINFO its code.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/com/bstr.h"
#include "platform/com/type_library.h"

namespace platform {

// What a binding's call receives: one VARIANT per parameter in declared order, the inputs
// converted to their types (the binding reads the field of its type), the outputs by reference
// to slots of their types that start empty.
using DispatchCall = HRESULT (*)(void* object, VARIANT* arguments);

struct DispatchBinding {
  std::string name;
  DispatchCall call;
  // The C++ parameters: their VARTYPE and whether they are pointers to an output.
  std::vector<std::pair<VARTYPE, bool>> signature;
};

class DispatchTable {
 public:
  // Throws TypeLibraryError when a member has no binding, or one of another signature.
  DispatchTable(const TypeInterface& description, std::vector<DispatchBinding> bindings);

  const TypeInterface& description() const { return description_; }

  HRESULT GetIDsOfNames(LPOLESTR* names, UINT count, DISPID* ids) const;
  // `object` is the interface pointer that the bindings were made for.
  HRESULT Invoke(void* object, DISPID member, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* excep_info, UINT* arg_err) const;

 private:
  TypeInterface description_;
  std::vector<DispatchBinding> bindings_;  // in the order of description_.members
};

namespace dispatch_detail {

template <typename T>
struct ParameterType;
template <>
struct ParameterType<BSTR> {
  static constexpr VARTYPE kType = VT_BSTR;
  static BSTR Get(VARIANT& v) { return v.bstrVal; }
};
template <>
struct ParameterType<IDispatch*> {
  static constexpr VARTYPE kType = VT_DISPATCH;
  static IDispatch* Get(VARIANT& v) { return v.pdispVal; }
};
template <>
struct ParameterType<IUnknown*> {
  static constexpr VARTYPE kType = VT_UNKNOWN;
  static IUnknown* Get(VARIANT& v) { return v.punkVal; }
};
template <>
struct ParameterType<LONG> {
  static constexpr VARTYPE kType = VT_I4;
  static LONG Get(VARIANT& v) { return v.lVal; }
};
template <>
struct ParameterType<VARIANT_BOOL> {
  static constexpr VARTYPE kType = VT_BOOL;
  static VARIANT_BOOL Get(VARIANT& v) { return v.boolVal; }
};
template <>
struct ParameterType<double> {
  static constexpr VARTYPE kType = VT_R8;
  static double Get(VARIANT& v) { return v.dblVal; }
};
template <>
struct ParameterType<VARIANT> {
  static constexpr VARTYPE kType = VT_VARIANT;
  static VARIANT Get(VARIANT& v) { return v; }
};
// An output: the slot the call writes, by reference.
template <typename T>
struct ParameterType<T*> {
  static constexpr VARTYPE kType = ParameterType<T>::kType;
  static T* Get(VARIANT& v) { return static_cast<T*>(v.byref); }
};

template <typename T>
constexpr bool kIsOutput = std::is_pointer_v<T> && !std::is_same_v<T, BSTR> &&
                           !std::is_same_v<T, IDispatch*> && !std::is_same_v<T, IUnknown*>;

template <auto Method>
struct Bound;
template <typename Interface, typename... Args, HRESULT (Interface::*Method)(Args...)>
struct Bound<Method> {
  template <std::size_t... I>
  static HRESULT Call(void* object, VARIANT* arguments, std::index_sequence<I...>) {
    return (static_cast<Interface*>(object)->*Method)(ParameterType<Args>::Get(arguments[I])...);
  }
  static HRESULT Invoke(void* object, VARIANT* arguments) {
    return Call(object, arguments, std::index_sequence_for<Args...>());
  }
  static std::vector<std::pair<VARTYPE, bool>> Signature() {
    return {{ParameterType<Args>::kType, kIsOutput<Args>}...};
  }
};

}  // namespace dispatch_detail

// The binding of member `name` to the interface method `Method`.
template <auto Method>
DispatchBinding DispatchMethod(std::string name) {
  using Bound = dispatch_detail::Bound<Method>;
  return {std::move(name), &Bound::Invoke, Bound::Signature()};
}

}  // namespace platform
