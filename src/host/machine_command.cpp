/*
 * Checks the words of the command first and returns the work as a callable that gets its console
 * later. A missing or unknown action throws UsageError during preparation, while a setting that
 * the platform refuses shows only when the callable runs, as a message and kExitFailed.
 */
#include "host/machine_command.h"

#include "platform/machine.h"

namespace host {
namespace {

int Show(const Console& console) {
  for (const auto& [key, value] : platform::MachineSettings())
    console.out << key << '=' << value << '\n';
  return kExitOk;
}

int Set(const std::string& key, const std::string& value, const Console& console) {
  std::string error;
  if (!platform::SetMachineSetting(key, value, error)) {
    console.err << "cannot set machine setting " << key << ": " << error << '\n';
    return kExitFailed;
  }
  return kExitOk;
}

}  // namespace

PreparedCommand PrepareMachineCommand(std::span<const std::string> args) {
  if (args.empty()) throw UsageError("machine: missing argument (show or set)");
  const std::string& action = args.front();
  if (action == "show") {
    ExpectArgumentCount(args.subspan(1), 0, 0, "machine show");
    return Show;
  }
  if (action == "set") {
    ExpectArgumentCount(args.subspan(1), 2, 2, "machine set");
    // Key and value are copied into the callable, because args is only a view of strings that may
    // be gone when it runs.
    return [key = args[1], value = args[2]](const Console& console) {
      return Set(key, value, console);
    };
  }
  throw UsageError("unknown command machine " + action);
}

}  // namespace host
