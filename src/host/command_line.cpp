/*
 * Splits the program's arguments into leading options and the words of a command, and holds the
 * checks the commands use on their own arguments. ParseCommandLine reads options only up to the
 * first word that is not one and leaves the rest untouched, so a command can have options of its
 * own. Wrong usage is reported by throwing UsageError. DefaultMachineFolder takes the
 * environment's values as parameters and reads no environment itself.
 */
#include "host/command_line.h"

#include <string_view>

namespace host {

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  std::size_t i = 0;
  for (; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "--") {
      // Steps over the "--" so that it does not become the first word; whatever follows is a word
      // even if it starts with a dash.
      ++i;
      break;
    }
    if (arg == "-h" || arg == "--help") {
      // Parsing goes on after this, so a bad option later on the line still throws.
      line.help = true;
    } else if (arg == "--machine") {
      // Tested before `i` moves on, as the next line reads the following argument.
      if (i + 1 == args.size()) throw UsageError("--machine needs a folder");
      // The next argument is taken whatever it looks like: "--machine --help" names a folder
      // called "--help". When the option is repeated, the last one counts.
      line.machine_folder = args[++i];
      if (line.machine_folder.empty()) throw UsageError("--machine needs a folder, not \"\"");
    } else if (arg.starts_with("--machine=")) {
      // Cuts off the ten characters of the prefix, so "--machine=/tmp/m" leaves "/tmp/m". This
      // branch has to stand before the one for unknown options, which would match it too.
      line.machine_folder = arg.substr(std::string_view("--machine=").size());
      if (line.machine_folder.empty()) throw UsageError("--machine needs a folder, not \"\"");
    } else if (arg.size() > 1 && arg.front() == '-') {
      throw UsageError("unknown option " + std::string(arg));
    } else {
      break;
    }
  }
  // Here `i` is at the first word, just past "--", or at the end. For "--machine d open p" the
  // loop stops with `i` at 2, and the words are "open" and "p".
  line.words.assign(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
  // Help needs no command, so it is the one case where the words may be empty.
  if (line.words.empty() && !line.help) throw UsageError("no command given");
  return line;
}

std::string DefaultMachineFolder(const char* xdg_state_home, const char* home) {
  // A relative XDG_STATE_HOME is ignored, as the XDG base directory rules require, and HOME is
  // tried next. HOME itself only has to be non-empty.
  if (xdg_state_home && xdg_state_home[0] == '/')
    return std::string(xdg_state_home) + "/kestrova/machine";
  if (home && home[0] != '\0') return std::string(home) + "/.local/state/kestrova/machine";
  // With neither variable usable the result is empty, and the caller has to handle that.
  return {};
}

void ExpectArgumentCount(std::span<const std::string> args, std::size_t least, std::size_t most,
                         const std::string& what) {
  if (args.size() < least) throw UsageError(what + ": missing argument");
  // Names the first argument too many: with `most` at 2 and three arguments given, that is
  // args[2]. `least` must not exceed `most`.
  if (args.size() > most) throw UsageError(what + ": unexpected argument " + args[most]);
}

// Reads the value after the option at `i` and leaves `i` on that value, so a caller that then
// increments `i` lands on the next option. The reference points into `args` and is good only as
// long as the strings behind it.
const std::string& OpenOptionValue(std::span<const std::string> args, std::size_t& i,
                                   const char* what) {
  // The bounds test must come first, because the second half reads the next argument. An empty
  // value is refused just like a missing one.
  if (i + 1 >= args.size() || args[i + 1].empty())
    throw UsageError("open: " + args[i] + " needs " + what);
  return args[++i];
}

// The text is one raw string, printed exactly as laid out here, so a closing parenthesis directly
// followed by a double quote would end it early. The default folder it describes must be kept in
// step with DefaultMachineFolder.
const char* UsageText() {
  return R"(usage: kestrova-browser [--machine DIR] COMMAND ...

commands:
  regsvr LIB              load LIB and call its DllRegisterServer
  regsvr -u LIB           load LIB and call its DllUnregisterServer
  load LIB                load LIB as the browser does (DllMain attach), then unload it
  clipboard get           print the clipboard's text as UTF-8
  clipboard set TEXT      put TEXT (UTF-8) on the clipboard as Unicode text
  clipboard set-ansi HEX  put the bytes HEX (e.g. C4E3BAC3) on the clipboard as ANSI text
  machine show            print every machine setting as key=value
  machine set KEY VALUE   set one machine setting and save it
  open PAGE [--band LIB] [ACTION]... [--in-frame N] [--save OUT] [--windows K]
                          open PAGE with its frames in a browser window, with the registered
                          helper objects, and print each document; show the registered
                          toolbars, or the desk band of LIB (registered with regsvr first); do
                          the ACTIONs in the order given, printing the boxes, hints and dialogs
                          they show; with --save, write the page to OUT and its frames beside
                          it; with --windows, do all of it in K windows at once, each on its
                          own thread, window k>1 saving into window-k/ beside OUT
    ACTION: --click NAME           click the toolbar's part (e.g. ToolButton1, AutoTrad;
                                   ToolButton7 or Options2 opens the options dialog)
            --screenshot PNG       draw the topmost open dialog, or the toolbar when none is
            --menu CAPTION         run the context-menu entry of that caption on the page, or
                                   on its N-th frame (from 1) with --in-frame
            --menu-script NAME     the same by the entry's script (e.g. PageToTrad)
            --eval JS              run JS in the page, printing its last expression's value
            --navigate PAGE2       go to PAGE2 in the same window
            --key KEY [--in-form N]  press KEY (e.g. Ctrl+Alt+T) in the page, or in form N
            --type N NAME TEXT     put TEXT (UTF-8) in field NAME of form N
            --submit N             submit form N, printing each field it sends as NAME=VALUE
            --events FILE          the steps and browser events that FILE lists
                          (forms count from 1 over the page, then over its frames)
    and in the topmost open dialog, which takes the ACTIONs that follow until it closes (one
    still open when they run out is closed by its close box; the toolbar and the page wait):
            --dialog-set NAME=VALUE  enter VALUE into a control: UTF-8 text, 0 or 1 for a check
                                   box, a number for a spin edit, a shortcut for a hot key
                                   (Ctrl+Alt+T, or None); a grid cell is NAME[COL,ROW]
            --dialog-click NAME    press a button (or click a check box, a tab)
            --dialog-page NAME     show a tab sheet
            --dialog-close         close the dialog as its close box does
            --dialog-color RRGGBB  answer colour boxes with this colour from here on (else:
                                   cancel)

options:
  --machine DIR           the machine folder, created when missing (default:
                          $XDG_STATE_HOME/kestrova/machine, else $HOME/.local/state/kestrova/machine)
  -h, --help              print this text

exit status: 0 done, 1 failed, 2 usage error
)";
}

}  // namespace host
