/*
 * Hosts one duktape heap: scripts run in it as text, and their last value or error comes back as
 * text. The constructor builds the heap on three allocator callbacks that share one ScriptMemory,
 * then trims and adds globals. The setters put COM proxies among those globals, where they stay
 * from one run to the next. Engine work that may raise a script error sits in lambdas run by
 * Protected, which leaves one value whether it succeeds or fails, so the caller pops one either
 * way.
 */
#include "host/script/script_host.h"

#include <duktape.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "host/console_text.h"
#include "host/script/dispatch_bridge.h"
#include "host/script/native_call.h"
#include "host/script/script_text.h"
#include "platform/com/activation.h"
#include "platform/com/com_ptr.h"

namespace host::script {
namespace {

using Memory = ScriptMemory;
// Each block starts with its size, kept at the alignment that the engine's data needs.
constexpr std::size_t kHeader = alignof(std::max_align_t);

// Comparing with what is left, not with used + size, keeps the sum from overflowing. With limit
// 100 and used 90, a request for 10 passes and one for 11 gets null. The header is not counted.
void* Allocate(void* data, duk_size_t size) {
  auto& memory = *static_cast<Memory*>(data);
  if (size > memory.limit - memory.used) return nullptr;
  auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
  if (!block) return nullptr;
  // Release and Reallocate are given only the pointer, so the block itself must carry its size.
  std::memcpy(block, &size, sizeof size);
  memory.used += size;
  return block + kHeader;
}

void Release(void* data, void* pointer) {
  if (!pointer) return;
  unsigned char* block = static_cast<unsigned char*>(pointer) - kHeader;
  std::size_t size = 0;
  std::memcpy(&size, block, sizeof size);
  static_cast<Memory*>(data)->used -= size;
  std::free(block);
}

// On failure the old block and the count stay as they were, because the engine still owns that
// block.
void* Reallocate(void* data, void* pointer, duk_size_t size) {
  if (!pointer) return Allocate(data, size);
  if (size == 0) {
    Release(data, pointer);
    return nullptr;
  }
  auto& memory = *static_cast<Memory*>(data);
  unsigned char* block = static_cast<unsigned char*>(pointer) - kHeader;
  std::size_t old = 0;
  std::memcpy(&old, block, sizeof old);
  // Only growth is checked, and size > old comes first so that the subtraction cannot wrap. With
  // limit 100, used 90 and old 40, a new size of 50 fits and 51 does not.
  if (size > old && size - old > memory.limit - memory.used) return nullptr;
  auto* moved = static_cast<unsigned char*>(std::realloc(block, size + kHeader));
  if (!moved) return nullptr;
  // realloc carried the old size along in the header; without this the next release would subtract
  // the wrong amount.
  std::memcpy(moved, &size, sizeof size);
  memory.used = memory.used - old + size;
  return moved + kHeader;
}

// Only for an error outside every protected call, which this host never makes.
void Fatal(void*, const char* message) {
  std::fprintf(stderr, "kestrova-browser: the script engine failed: %s\n", message);
  // The engine requires that its fatal handler never returns.
  std::abort();
}

// new ActiveXObject(PROGID): the class of the ProgID, created through the registry.
void CreateObject(duk_context* ctx, Verdict& verdict) {
  duk_size_t size = 0;
  // The type test comes first so that a number or a missing argument is refused, not turned into a
  // string.
  const char* bytes = duk_is_string(ctx, 0) ? duk_get_lstring(ctx, 0, &size) : nullptr;
  if (!bytes) return verdict.Fail("ActiveXObject needs a ProgID", DUK_ERR_TYPE_ERROR);
  const std::u16string prog_id = FromScriptText(std::string_view(bytes, size));
  const std::string shown = Utf16ToUtf8(prog_id);
  CLSID clsid{};
  HRESULT hr = CLSIDFromProgID(prog_id.c_str(), &clsid);
  if (FAILED(hr)) return verdict.Fail("no class is registered as " + shown);
  platform::ComPtr<IDispatch> object;
  hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, object.PutVoid());
  if (FAILED(hr) || !object) {
    return verdict.Fail("cannot create " + shown + ": " +
                        FailureWords(FAILED(hr) ? hr : E_POINTER));
  }
  // The proxy takes its own reference, so the object outlives the ComPtr here. An error jump ends
  // inside Protected and does not skip the ComPtr's destructor.
  auto push = [&](duk_context* c) { PushDispatch(c, object.Get()); };
  verdict.kind = Protected(ctx, push) ? Verdict::kValue : Verdict::kThrow;
}

// The string on top of the stack (which it replaces), as UTF-16.
std::u16string TopText(duk_context* ctx) {
  duk_size_t size = 0;
  const char* bytes = duk_get_lstring(ctx, -1, &size);
  // The value stays on the stack, which keeps `bytes` valid during the conversion; Run pops it
  // afterwards.
  return bytes ? FromScriptText(std::string_view(bytes, size)) : std::u16string();
}

}  // namespace

ScriptHost::ScriptHost(std::size_t memory_limit) {
  // Must precede the heap's creation, which already allocates through the callbacks: a limit of 0
  // would refuse it.
  memory_.limit = memory_limit;
  ctx_ = duk_create_heap(Allocate, Reallocate, Release, &memory_, Fatal);
  if (!ctx_) throw std::runtime_error("the script engine cannot start");
  auto setup = [](duk_context* c) {
    InstallDispatchBridge(c);
    duk_push_global_object(c);
    // The engine's own extras reach beyond the page (raw buffers, internals).
    duk_del_prop_string(c, -1, "Duktape");
    duk_del_prop_string(c, -1, "Buffer");
    duk_get_prop_string(c, -1, "String");
    duk_del_prop_string(c, -1, "fromBufferRaw");
    duk_pop(c);
    duk_push_c_function(c, Native<CreateObject>, 1);
    duk_put_prop_string(c, -2, "ActiveXObject");
    duk_push_object(c);
    duk_put_prop_string(c, -2, "external");
  };
  const bool ready = Protected(ctx_, setup);
  duk_pop(ctx_);
  if (!ready) {
    // A constructor that throws gets no destructor call, so the heap is destroyed here.
    duk_destroy_heap(ctx_);
    throw std::runtime_error("the script engine cannot start");
  }
}

ScriptHost::~ScriptHost() {
  // Finalizers run here and release the COM objects; the allocator still counts in memory_, which
  // outlives this body.
  duk_destroy_heap(ctx_);
}

void ScriptHost::SetGlobal(const char* name, IDispatch* object, bool in_external) {
  auto set = [&](duk_context* c) {
    duk_push_global_object(c);
    if (in_external) {
      duk_get_prop_string(c, -1, "external");
      // Leaves `external` alone in the global object's place, so index -2 below is the right
      // target in both cases.
      duk_remove(c, -2);
    }
    if (object)
      PushDispatch(c, object);
    else
      duk_push_undefined(c);
    duk_put_prop_string(c, -2, name);
  };
  const bool set_it = Protected(ctx_, set);
  duk_pop(ctx_);
  if (!set_it) throw std::runtime_error(std::string("cannot give scripts the ") + name);
}

void ScriptHost::SetMenuArguments(IDispatch* window) {
  SetGlobal("menuArguments", window, true);
}

void ScriptHost::SetWindow(IDispatch* window, IDispatch* document) {
  SetGlobal("window", window, false);
  SetGlobal("document", document, false);
}

ScriptOutcome ScriptHost::Run(std::string_view source, const std::string& name) {
  ScriptOutcome outcome;
  const DecodedUtf8 decoded = Utf8ToUtf16(source);
  if (decoded.error_at != kNoError) {
    outcome.error = name + ": not UTF-8 at byte " + std::to_string(decoded.error_at);
    return outcome;
  }
  const std::string code = ToScriptText(decoded.text);
  auto run = [&](duk_context* c) {
    duk_push_lstring(c, name.data(), name.size());
    duk_compile_lstring_filename(c, DUK_COMPILE_EVAL, code.data(), code.size());
    duk_call(c, 0);
  };
  outcome.ok = Protected(ctx_, run);
  if (outcome.ok) {
    // Tested before the conversion to text, which would look up toString through the proxy and so
    // call into the COM object.
    if (DispatchAt(ctx_, -1)) {
      outcome.value = u"[object]";
    } else if (!duk_is_undefined(ctx_, -1)) {
      duk_safe_to_string(ctx_, -1);
      outcome.value = TopText(ctx_);
    }
    duk_pop(ctx_);
    return outcome;
  }
  // NAME:LINE: and the error as the script would show it.
  auto describe = [&](duk_context* c) {
    duk_push_lstring(c, name.data(), name.size());
    duk_push_string(c, ":");
    // Index 0 is the error. A thrown string has no lineNumber, so the ":" is still on top, is no
    // number, and "?" follows it.
    if (duk_is_object(c, 0)) duk_get_prop_string(c, 0, "lineNumber");
    if (!duk_is_number(c, -1)) {
      if (duk_is_object(c, 0)) duk_pop(c);
      duk_push_string(c, "?");
    }
    duk_push_string(c, ": ");
    duk_dup(c, 0);
    // May run the script's own toString, which can raise in turn; the fallback text below covers
    // that.
    duk_to_string(c, -1);
    duk_concat(c, 5);
  };
  outcome.error = Protected(ctx_, describe, 1) ? Utf16ToUtf8(TopText(ctx_))
                                               : name + ": a script error that cannot be shown";
  duk_pop(ctx_);
  return outcome;
}

}  // namespace host::script
