// The native functions that scripts call, kept apart from the engine's error jumps (see
// dispatch_bridge.h). A function's work is a Body that fills a Verdict; only when the body has
// returned, its C++ objects gone, does Native tell the engine: a value, nothing, a new Error or
// the error that a protected push left.
#pragma once

#include <duktape.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>

#include "platform/win32/error_text.h"

namespace host::script {

struct Verdict {
  enum Kind { kValue, kNothing, kError, kThrow };
  Kind kind = kNothing;
  duk_errcode_t code = DUK_ERR_ERROR;
  char message[512] = {};

  // A new Error of `code` with `text` (cut at a character's start to fit).
  void Fail(std::string_view text, duk_errcode_t error_code = DUK_ERR_ERROR) {
    kind = kError;
    code = error_code;
    std::size_t n = std::min(text.size(), sizeof message - 1);
    while (n < text.size() && n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    std::memcpy(message, text.data(), n);
    message[n] = '\0';
  }
};

// The engine's entry for a body. A C++ exception that leaves the body becomes an Error.
template <void (*Body)(duk_context*, Verdict&)>
duk_ret_t Native(duk_context* ctx) {
  Verdict verdict;
  try {
    Body(ctx, verdict);
  } catch (const std::exception& e) {
    verdict.Fail(platform::ExceptionText(e));
  } catch (...) {
    verdict.Fail("a native function failed");
  }
  switch (verdict.kind) {
    case Verdict::kValue:
      return 1;
    case Verdict::kNothing:
      return 0;
    case Verdict::kThrow:
      return duk_throw(ctx);
    case Verdict::kError:
      break;
  }
  // No place of ours: the error's place is the script's.
  duk_error_raw(ctx, verdict.code, nullptr, 0, "%s", verdict.message);
  return 0;
}

// Runs `push(ctx)`, which may raise a script error and so must own nothing, under protection:
// true with the one value it left on top of the stack there; false with the error instead. The
// top `arguments` values go to it, as its stack's first.
template <typename Push>
bool Protected(duk_context* ctx, Push& push, duk_idx_t arguments = 0) {
  const auto trampoline = [](duk_context* c, void* data) -> duk_ret_t {
    (*static_cast<Push*>(data))(c);
    return 1;
  };
  return duk_safe_call(ctx, trampoline, &push, arguments, 1) == DUK_EXEC_SUCCESS;
}

}  // namespace host::script
