// The stand-in browser's script engine (duktape): runs the scripts of a page, such as the
// context-menu scripts, with what a page's script has.
//
// A script has the language and these globals only: `ActiveXObject`, which creates a COM
// object by its ProgID through the registry (CLSIDFromProgID, CoCreateInstance); `external`,
// whose `menuArguments` is the window object of the page that the menu was opened on; and, when
// the host gives them, `window` and `document`. COM objects reach the script through
// IDispatch (dispatch_bridge.h). Nothing else is reachable: no files, no processes, no modules,
// and none of the engine's own extras.
//
// Memory is capped (kScriptMemoryLimit unless told); a script that wants more fails with a
// script error. The engine has no watch on time: a script that loops for ever runs for ever.
//
// Used on one thread; the COM objects are called on it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/com/dispatch.h"

typedef struct duk_hthread duk_context;

namespace host::script {

inline constexpr std::size_t kScriptMemoryLimit = std::size_t{256} << 20;

// The engine's memory in use, and the most it may be.
struct ScriptMemory {
  std::size_t used = 0;
  std::size_t limit = 0;
};

struct ScriptOutcome {
  bool ok = false;
  // The value of the script's last expression, as text; none when it is undefined. A COM
  // object shows as "[object]".
  std::optional<std::u16string> value;
  // When not ok: "NAME:LINE: Error: message", the message as the script saw it.
  std::string error;
};

class ScriptHost {
 public:
  // Throws std::runtime_error when the engine cannot start.
  explicit ScriptHost(std::size_t memory_limit = kScriptMemoryLimit);
  // Destroying the engine lets every COM object that scripts still held go.
  ~ScriptHost();
  ScriptHost(const ScriptHost&) = delete;
  ScriptHost& operator=(const ScriptHost&) = delete;

  // external.menuArguments for the scripts that run from now on (null: undefined).
  void SetMenuArguments(IDispatch* window);
  // The globals `window` and `document`.
  void SetWindow(IDispatch* window, IDispatch* document);

  // Runs `source` (UTF-8) as the code of `name`, which error messages show.
  ScriptOutcome Run(std::string_view source, const std::string& name);

 private:
  // Sets a global (in "external" when `in_external`) to the script object of `object`.
  void SetGlobal(const char* name, IDispatch* object, bool in_external);

  duk_context* ctx_ = nullptr;
  ScriptMemory memory_;
};

}  // namespace host::script
