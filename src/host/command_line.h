// The command line of kestrova-browser: its global options, the command words after them, the
// exit codes and the usage text.
#pragma once

#include <functional>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace host {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// Where a command writes: results to `out`, what went wrong to `err`.
struct Console {
  std::ostream& out;
  std::ostream& err;
};

// A command line that does not follow the usage; the message says which part is wrong.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A command whose arguments have been checked, to run once the machine folder is open. Checking
// first means that a mistyped command never creates or touches a machine folder.
using PreparedCommand = std::function<int(const Console&)>;

struct CommandLine {
  bool help = false;
  std::string machine_folder;      // empty: DefaultMachineFolder()
  std::vector<std::string> words;  // the command and its arguments
};

// `args` are the arguments after the program name. Options come before the command:
// "--machine DIR", "--machine=DIR", "-h"/"--help"; "--" ends them. Throws UsageError.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// $XDG_STATE_HOME/kestrova/machine when that variable holds an absolute path (a relative one
// is to be ignored), else $HOME/.local/state/kestrova/machine; empty when neither is usable.
// The variables' values are passed in (null: unset) so that tests need not change the
// process's environment.
std::string DefaultMachineFolder(const char* xdg_state_home, const char* home);

// Throws UsageError unless `args` (the words after the command's name) number from `least` to
// `most`; `what` names the command in the message ("clipboard set").
void ExpectArgumentCount(std::span<const std::string> args, std::size_t least, std::size_t most,
                         const std::string& what);

// The value after the option at args[i] of "open", which must be there and not empty; moves i
// to it. Throws UsageError naming the option and `what` it needs.
const std::string& OpenOptionValue(std::span<const std::string> args, std::size_t& i,
                                   const char* what);

const char* UsageText();

}  // namespace host
