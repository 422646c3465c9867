// Values between a script and COM: a script value as a VARIANT for a call's argument, and a
// call's VARIANT result as a script value (see dispatch_bridge.h for the types that pass).
#pragma once

#include <duktape.h>

#include <string>

#include "platform/com/variant.h"

namespace host::script {

// The script value at `index` as a variant; false, with `error`, for a value that COM cannot
// carry (a plain script object or function, a symbol). Raises no script error.
bool ToVariant(duk_context* ctx, duk_idx_t index, platform::Variant& out, std::string& error);

// Pushes the value of `value` (by reference: the value it points to), under protection: true
// with it on the stack, false with the error that memory running out raised there instead. A
// type that scripts have no value for (an array, a currency) gives undefined.
bool PushVariant(duk_context* ctx, const VARIANT& value);

}  // namespace host::script
