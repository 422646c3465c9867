/*
 * Turns a command line into an exit status. The words are matched against a table whose functions
 * check the arguments and return the work as a callable; only then is the machine folder opened,
 * the message boxes and modal windows are given their console handlers, and the callable is run.
 * Errors thrown on the way end as a message and a status.
 */
#include "host/run_command.h"

#include <cstdlib>
#include <exception>
#include <span>
#include <string_view>

#include "host/clipboard_command.h"
#include "host/command_line.h"
#include "host/machine_command.h"
#include "host/message_boxes.h"
#include "host/open_command.h"
#include "host/registration_command.h"
#include "platform/machine.h"
#include "platform/win32/error_text.h"

namespace host {
namespace {

struct CommandEntry {
  std::string_view name;
  PreparedCommand (*prepare)(std::span<const std::string> args);
};

constexpr CommandEntry kCommands[] = {
    {"regsvr", PrepareRegsvrCommand},       {"load", PrepareLoadCommand},
    {"clipboard", PrepareClipboardCommand}, {"machine", PrepareMachineCommand},
    {"open", PrepareOpenCommand},
};

// `words` must not be empty, as front() is read at once. The command's own name is cut off before
// its arguments are checked.
PreparedCommand Prepare(const std::vector<std::string>& words) {
  for (const CommandEntry& entry : kCommands) {
    if (words.front() == entry.name) return entry.prepare(std::span(words).subspan(1));
  }
  throw UsageError("unknown command " + words.front());
}

// A folder given on the command line wins; the environment is consulted only when there is none.
bool OpenMachine(std::string folder, const Console& console) {
  if (folder.empty())
    folder = DefaultMachineFolder(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
  if (folder.empty()) {
    console.err << "no machine folder: give --machine DIR, or set XDG_STATE_HOME or HOME\n";
    return false;
  }
  std::string error;
  if (!platform::OpenMachineFolder(folder, error)) {
    console.err << "cannot open the machine folder " << folder << ": " << error << '\n';
    return false;
  }
  return true;
}

}  // namespace

int RunCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const Console console{out, err};
  try {
    const CommandLine line = ParseCommandLine(args);
    if (line.help) {
      out << UsageText();
      return kExitOk;
    }
    // Comes before OpenMachine so that a mistyped command leaves no machine folder behind.
    const PreparedCommand command = Prepare(line.words);
    if (!OpenMachine(line.machine_folder, console)) return kExitFailed;
    // Both objects live until the command has returned, and go in reverse order even when it
    // throws.
    const ConsoleMessageBoxes boxes(out);
    const ConsoleModalWindows dialogs(out);
    return command(console);
  } catch (const UsageError& e) {
    err << e.what() << "\n\n" << UsageText();
    return kExitUsage;
  } catch (const std::exception& e) {
    // Nothing that a command throws is meant to reach here; say so rather than abort.
    err << "kestrova-browser stopped: " << platform::ExceptionText(e) << '\n';
    return kExitFailed;
  }
}

}  // namespace host
