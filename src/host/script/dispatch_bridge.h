// COM objects in a script. An IDispatch becomes a script object (a proxy) whose property reads,
// property writes and method calls go through GetIDsOfNames and Invoke, arguments in reverse
// order as DISPPARAMS holds them: a read is a property get, and when the object answers that the
// member is no property, the read gives a function that calls it as a method. Strings pass as
// BSTR, numbers as VT_I4 or VT_R8, Booleans as VT_BOOL, these objects as their IDispatch,
// undefined and null as VT_EMPTY and VT_NULL, both ways. A call that fails raises a script Error
// whose message is the object's error information (its description), or says which member
// failed and why.
//
// Each script object holds one reference to its COM object and lets it go when the script no
// longer reaches it (at once when its last reference is dropped, as `obj = null` does), or at
// the latest when the heap is destroyed.
//
// The engine raises script errors by jumping over the C++ frames in between (it is C). So the
// functions here do their C++ work (COM calls, owned strings and variants) where no script error
// can be raised, push their results under protection, and raise an error only once those frames
// are gone; nothing that owns a resource is ever jumped over.
#pragma once

#include <duktape.h>

#include <string>

#include "platform/com/dispatch.h"

namespace host::script {

// Readies a heap for script objects of COM objects: call once, before any of the below.
// Raises a script error when memory runs out.
void InstallDispatchBridge(duk_context* ctx);

// Pushes the script object of `object` (null for a null pointer). Raises a script error only
// when memory runs out: call it under protection (duk_safe_call) with nothing to destroy.
void PushDispatch(duk_context* ctx, IDispatch* object);

// The COM object behind the script value at `index`, borrowed; null for any other value.
IDispatch* DispatchAt(duk_context* ctx, duk_idx_t index);

// A failed call's code in words, for the script's error message.
std::string FailureWords(HRESULT hr);

}  // namespace host::script
