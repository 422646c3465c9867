#include "host/script/dispatch_bridge.h"

#include <vector>

#include "host/console_text.h"
#include "host/script/native_call.h"
#include "host/script/script_text.h"
#include "host/script/script_values.h"
#include "platform/com/bstr.h"
#include "platform/com/variant.h"
#include "platform/win32/error_text.h"

namespace host::script {
namespace {

// Hidden keys (a leading 0xFF byte): scripts cannot name them, and a proxy passes them to its
// target untouched.
constexpr char kObjectKey[] =
    "\xFF"
    "dispatch";
constexpr char kTargetKey[] =
    "\xFF"
    "target";
constexpr char kMemberKey[] =
    "\xFF"
    "member";
constexpr char kNameKey[] =
    "\xFF"
    "name";
constexpr char kHandlerKey[] =
    "\xFF"
    "dispatchHandler";

// The COM object that a proxy's target (or the target itself) at `index` holds.
IDispatch* ObjectOf(duk_context* ctx, duk_idx_t index) {
  if (!duk_is_object(ctx, index)) return nullptr;
  duk_get_prop_string(ctx, index, kObjectKey);
  void* object = duk_get_pointer(ctx, -1);
  duk_pop(ctx);
  return static_cast<IDispatch*>(object);
}

// What a failed call tells the script: the object's own description when it gave one.
std::string FailureText(HRESULT hr, EXCEPINFO& info, const std::string& what) {
  std::string text;
  if (hr == DISP_E_EXCEPTION) {
    text = Utf16ToUtf8(platform::BstrView(info.bstrDescription));
    if (text.empty()) text = what + " failed: " + FailureWords(info.scode);
  } else if (hr == DISP_E_BADPARAMCOUNT) {
    text = what + ": the wrong number of arguments";
  } else if (hr == DISP_E_TYPEMISMATCH) {
    text = what + ": an argument of the wrong type";
  } else {
    text = what + " failed: " + FailureWords(hr);
  }
  SysFreeString(info.bstrSource);
  SysFreeString(info.bstrDescription);
  SysFreeString(info.bstrHelpFile);
  info = EXCEPINFO{};
  return text;
}

// The member's name from a proxy trap's key; false for a key that names none (a symbol).
bool MemberName(duk_context* ctx, duk_idx_t index, std::u16string& name) {
  duk_size_t size = 0;
  const char* key = duk_is_string(ctx, index) ? duk_get_lstring(ctx, index, &size) : nullptr;
  if (!key || (size > 0 && static_cast<unsigned char>(key[0]) == 0xFF)) return false;
  name = FromScriptText(std::string_view(key, size));
  return true;
}

// The result of a call, pushed; a failed push leaves its error for the script.
void Give(duk_context* ctx, const VARIANT& result, Verdict& verdict) {
  verdict.kind = PushVariant(ctx, result) ? Verdict::kValue : Verdict::kThrow;
}

// A method of a COM object, as a function: its target, member id and name are kept with it.
void CallMember(duk_context* ctx, Verdict& verdict) {
  const duk_idx_t count = duk_get_top(ctx);
  duk_push_current_function(ctx);
  duk_get_prop_string(ctx, -1, kTargetKey);
  IDispatch* object = ObjectOf(ctx, -1);
  duk_get_prop_string(ctx, -2, kMemberKey);
  const auto member = static_cast<DISPID>(duk_get_int(ctx, -1));
  duk_get_prop_string(ctx, -3, kNameKey);
  duk_size_t size = 0;
  const char* bytes = duk_get_lstring(ctx, -1, &size);
  const std::string name = bytes ? std::string(bytes, size) : std::string();
  duk_pop_n(ctx, 4);
  if (!object) return verdict.Fail(name + " has lost its object", DUK_ERR_TYPE_ERROR);

  std::vector<platform::Variant> arguments(static_cast<std::size_t>(count));
  for (duk_idx_t i = 0; i < count; ++i) {
    std::string error;
    if (!ToVariant(ctx, i, arguments[static_cast<std::size_t>(i)], error))
      return verdict.Fail("argument " + std::to_string(i + 1) + " of " + name + ": " + error,
                          DUK_ERR_TYPE_ERROR);
  }
  std::vector<VARIANT> raw;
  for (const platform::Variant& argument : arguments) raw.push_back(*argument);
  platform::Variant result;
  EXCEPINFO info{};
  const HRESULT hr =
      platform::InvokeDispatch(object, member, DISPATCH_METHOD, raw, result.Put(), &info);
  if (FAILED(hr)) return verdict.Fail(FailureText(hr, info, name));
  Give(ctx, *result, verdict);
}

// Pushes the function that calls member `member` of the proxy target at index 0.
void PushMethod(duk_context* ctx, DISPID member, const std::string& name, Verdict& verdict) {
  const std::string text = ToScriptText(std::u16string(name.begin(), name.end()));
  auto push = [&](duk_context* c) {
    duk_push_c_function(c, Native<CallMember>, DUK_VARARGS);
    duk_dup(c, 0);
    duk_put_prop_string(c, -2, kTargetKey);
    duk_push_int(c, member);
    duk_put_prop_string(c, -2, kMemberKey);
    duk_push_lstring(c, text.data(), text.size());
    duk_put_prop_string(c, -2, kNameKey);
  };
  verdict.kind = Protected(ctx, push) ? Verdict::kValue : Verdict::kThrow;
}

// get(target, key, receiver): a property get, else the member as a method, else undefined.
void GetTrap(duk_context* ctx, Verdict& verdict) {
  IDispatch* object = ObjectOf(ctx, 0);
  std::u16string name;
  DISPID member = 0;
  if (!object || !MemberName(ctx, 1, name) || FAILED(platform::DispatchId(object, name, &member))) {
    duk_push_undefined(ctx);
    verdict.kind = Verdict::kValue;
    return;
  }
  const std::string utf8 = Utf16ToUtf8(name);
  platform::Variant value;
  EXCEPINFO info{};
  const HRESULT hr =
      platform::InvokeDispatch(object, member, DISPATCH_PROPERTYGET, {}, value.Put(), &info);
  if (SUCCEEDED(hr)) return Give(ctx, *value, verdict);
  if (hr == DISP_E_MEMBERNOTFOUND || hr == DISP_E_BADPARAMCOUNT)
    return PushMethod(ctx, member, utf8, verdict);
  verdict.Fail(FailureText(hr, info, utf8));
}

// set(target, key, value, receiver): a property put.
void SetTrap(duk_context* ctx, Verdict& verdict) {
  IDispatch* object = ObjectOf(ctx, 0);
  std::u16string name;
  DISPID member = 0;
  if (!object || !MemberName(ctx, 1, name))
    return verdict.Fail("a COM object has no such property", DUK_ERR_TYPE_ERROR);
  const std::string utf8 = Utf16ToUtf8(name);
  if (FAILED(platform::DispatchId(object, name, &member)))
    return verdict.Fail("the object has no property " + utf8, DUK_ERR_TYPE_ERROR);
  platform::Variant value;
  std::string error;
  if (!ToVariant(ctx, 2, value, error))
    return verdict.Fail(utf8 + ": " + error, DUK_ERR_TYPE_ERROR);
  EXCEPINFO info{};
  const HRESULT hr =
      platform::InvokeDispatch(object, member, DISPATCH_PROPERTYPUT, {*value}, nullptr, &info);
  if (FAILED(hr)) return verdict.Fail(FailureText(hr, info, utf8));
  duk_push_true(ctx);
  verdict.kind = Verdict::kValue;
}

// The target's finalizer: the script reaches the object no more.
duk_ret_t Finalize(duk_context* ctx) {
  if (IDispatch* object = ObjectOf(ctx, 0)) {
    object->Release();
    duk_push_pointer(ctx, nullptr);
    duk_put_prop_string(ctx, 0, kObjectKey);
  }
  return 0;
}

}  // namespace

std::string FailureWords(HRESULT hr) {
  std::string text = platform::HresultText(hr);
  return text.empty() ? "an unexpected failure" : text;
}

void InstallDispatchBridge(duk_context* ctx) {
  duk_push_global_stash(ctx);
  duk_push_bare_object(ctx);
  duk_push_c_function(ctx, Native<GetTrap>, 3);
  duk_put_prop_string(ctx, -2, "get");
  duk_push_c_function(ctx, Native<SetTrap>, 4);
  duk_put_prop_string(ctx, -2, "set");
  duk_put_prop_string(ctx, -2, kHandlerKey);
  duk_pop(ctx);
}

void PushDispatch(duk_context* ctx, IDispatch* object) {
  if (!object) {
    duk_push_null(ctx);
    return;
  }
  // Each step may raise a script error; the reference is taken only once the finalizer that
  // drops it is in place, so an error at any step leaks nothing.
  duk_push_bare_object(ctx);
  duk_push_pointer(ctx, object);
  duk_put_prop_string(ctx, -2, kObjectKey);
  duk_push_c_function(ctx, Finalize, 1);
  duk_set_finalizer(ctx, -2);
  object->AddRef();
  duk_push_global_stash(ctx);
  duk_get_prop_string(ctx, -1, kHandlerKey);
  duk_remove(ctx, -2);
  duk_push_proxy(ctx, 0);
}

IDispatch* DispatchAt(duk_context* ctx, duk_idx_t index) {
  return ObjectOf(ctx, index);
}

}  // namespace host::script
