/*
 * Carries values between the Duktape stack and COM variants, with a switch on the type in each
 * direction. ToVariant answers a value it cannot carry with an error text, not a script error.
 * PushVariant works in two stages: it copies and converts into locals first, then does the push
 * itself under Protected, where an engine error can be caught.
 */
#include "host/script/script_values.h"

#include <cmath>

#include "host/script/dispatch_bridge.h"
#include "host/script/native_call.h"
#include "host/script/script_text.h"
#include "platform/com/com_ptr.h"

namespace host::script {

bool ToVariant(duk_context* ctx, duk_idx_t index, platform::Variant& out, std::string& error) {
  switch (duk_get_type(ctx, index)) {
    case DUK_TYPE_NONE:
    case DUK_TYPE_UNDEFINED:
      VariantInit(out.Put());
      return true;
    case DUK_TYPE_NULL:
      out.Put()->vt = VT_NULL;
      return true;
    case DUK_TYPE_BOOLEAN:
      *out.Put() = platform::VariantBool(duk_get_boolean(ctx, index) != 0);
      return true;
    case DUK_TYPE_NUMBER: {
      const double number = duk_get_number(ctx, index);
      VARIANT* v = out.Put();
      // Whole numbers in the range of a LONG go as VT_I4, the rest as VT_R8: 3.0 becomes the
      // integer 3, while 3.5 and 2147483648 stay doubles. Negative zero stays a double because an
      // integer would lose its sign; NaN does too, as it is not equal to itself.
      if (number == std::floor(number) && number >= -2147483648.0 && number <= 2147483647.0 &&
          !(number == 0 && std::signbit(number))) {
        *v = platform::VariantI4(static_cast<LONG>(number));
      } else {
        v->vt = VT_R8;
        v->dblVal = number;
      }
      return true;
    }
    case DUK_TYPE_STRING: {
      duk_size_t size = 0;
      // The length comes from the engine, so a string with a NUL inside is converted whole.
      const char* bytes = duk_get_lstring(ctx, index, &size);
      *out.Put() = platform::VariantBstr(FromScriptText(std::string_view(bytes, size)));
      return true;
    }
    case DUK_TYPE_OBJECT:
      if (IDispatch* object = DispatchAt(ctx, index)) {
        *out.Put() = platform::VariantDispatch(object);
        return true;
      }
      error = "only COM objects, strings, numbers and Booleans pass to COM";
      return false;
    default:
      error = "a value of this type does not pass to COM";
      return false;
  }
}

bool PushVariant(duk_context* ctx, const VARIANT& value) {
  platform::Variant plain;
  // VariantCopyInd follows VT_BYREF, so the switches below need no by-reference cases. If the copy
  // fails the variant is left empty, and the script gets undefined.
  if (FAILED(VariantCopyInd(plain.get(), &value))) VariantInit(plain.Put());
  const VARIANT& v = *plain;
  // What the push needs is made here, where nothing is jumped over.
  std::string text;
  platform::ComPtr<IDispatch> object;
  // Script numbers are doubles, and each integer type handled below fits in one exactly.
  double number = 0;
  switch (v.vt) {
    case VT_BSTR:
      text = ToScriptText(platform::BstrView(v.bstrVal));
      break;
    case VT_DISPATCH:
      object = platform::ComPtr<IDispatch>(v.pdispVal);
      break;
    case VT_UNKNOWN:
      if (v.punkVal) v.punkVal->QueryInterface(IID_IDispatch, object.PutVoid());
      break;
    case VT_I2:
      number = v.iVal;
      break;
    case VT_I4:
      number = v.lVal;
      break;
    case VT_UI1:
      number = v.bVal;
      break;
    case VT_R4:
      number = v.fltVal;
      break;
    case VT_R8:
      number = v.dblVal;
      break;
    default:
      break;
  }
  const VARTYPE type = v.vt;
  // The lambda refers to the text and the object but does not own them. Duktape can leave a failed
  // push by a long jump, which runs no destructors, so both belong to the frame outside Protected.
  auto push = [&](duk_context* c) {
    switch (type) {
      case VT_NULL:
        duk_push_null(c);
        break;
      case VT_BOOL:
        duk_push_boolean(c, v.boolVal != VARIANT_FALSE);
        break;
      case VT_BSTR:
        duk_push_lstring(c, text.data(), text.size());
        break;
      case VT_DISPATCH:
      case VT_UNKNOWN:
        PushDispatch(c, object.Get());
        break;
      case VT_I2:
      case VT_I4:
      case VT_UI1:
      case VT_R4:
      case VT_R8:
        duk_push_number(c, number);
        break;
      default:
        // VT_EMPTY ends here along with the types that have no case.
        duk_push_undefined(c);
        break;
    }
  };
  return Protected(ctx, push);
}

}  // namespace host::script
