/*
 * Runs the browser program for tests, either through the shell with its output caught in files or
 * through RunCommand in this process, and gives each result as an Outcome. The rest sets up and
 * inspects what a command works on: the machine folder, a page opened from text, and the registry.
 * The registry listing walks each root depth first and turns names and text into UTF-8, so that a
 * whole registry can be compared as one string.
 */
#include "host/test_support.h"

#include <sys/wait.h>

#include <cstdlib>
#include <sstream>

#include "host/com/open_browser.h"
#include "host/console_text.h"
#include "host/run_command.h"
#include "platform/hex_digits.h"
#include "platform/machine.h"
#include "platform/win32/files.h"

namespace host::testing {
namespace {

// One word for the shell: single quotes, with each quote inside closed, escaped and reopened.
std::string Quote(const std::string& word) {
  // The word it's becomes 'it'\''s'. An empty word becomes '', so it still reaches the program as
  // an argument.
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

Outcome RunBrowser(const std::vector<std::string>& args, const std::string& environment) {
  // The outputs go to files of their own, so a full pipe never stalls the program.
  const TempFolder outputs;
  // The environment is not quoted, since the shell must read it as assignments before the command.
  // A value with blanks in it has to come already quoted.
  std::string command = environment.empty() ? "" : environment + " ";
  command += Quote(kBrowserPath);
  for (const std::string& arg : args) command += " " + Quote(arg);
  command += " >" + Quote(outputs.Path("out")) + " 2>" + Quote(outputs.Path("err"));

  Outcome outcome;
  const int status = std::system(command.c_str());
  // The exit code stays -1 when system() fails or the shell does not exit normally.
  if (status != -1 && WIFEXITED(status)) outcome.exit_code = WEXITSTATUS(status);
  platform::ReadWholeFile(outputs.Path("out"), outcome.out);
  platform::ReadWholeFile(outputs.Path("err"), outcome.err);
  return outcome;
}

std::vector<Outcome> RunBrowsersAtOnce(const std::vector<std::vector<std::string>>& commands) {
  const TempFolder outputs;
  std::string script;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const std::string n = std::to_string(i);
    // Each command becomes a background subshell that writes its exit code once the program has
    // ended, for the first one: ('browser' 'arg' >'out0' 2>'err0'; echo $? >'rc0') &, with full
    // paths. The index in the names keeps the results apart, and the closing "wait" holds the
    // shell until all of them are done.
    script += "(" + Quote(kBrowserPath);
    for (const std::string& arg : commands[i]) script += " " + Quote(arg);
    script += " >" + Quote(outputs.Path("out" + n)) + " 2>" + Quote(outputs.Path("err" + n)) +
              "; echo $? >" + Quote(outputs.Path("rc" + n)) + ") & ";
  }
  script += "wait";
  // The script is quoted once more as a single word, so that its own quotes pass through the shell
  // that system() starts and are read by the inner sh.
  const std::string command = "sh -c " + Quote(script);
  std::vector<Outcome> outcomes(commands.size());
  // Every outcome still has its exit code of -1 here.
  if (std::system(command.c_str()) == -1) return outcomes;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const std::string n = std::to_string(i);
    std::string rc;
    platform::ReadWholeFile(outputs.Path("rc" + n), rc);
    // An absent or empty code file gives -1, so a command that left no code is not taken for a
    // success. atoi stops at the newline that echo writes.
    outcomes[i].exit_code = rc.empty() ? -1 : std::atoi(rc.c_str());
    platform::ReadWholeFile(outputs.Path("out" + n), outcomes[i].out);
    platform::ReadWholeFile(outputs.Path("err" + n), outcomes[i].err);
  }
  return outcomes;
}

Outcome RunInProcess(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  Outcome outcome;
  outcome.exit_code = RunCommand(args, out, err);
  outcome.out = out.str();
  outcome.err = err.str();
  return outcome;
}

void MachineTest::TearDown() {
  platform::ResetMachine();
}

std::vector<std::string> MachineTest::On(const std::vector<std::string>& words) const {
  // The option goes before the words: On({"open"}) gives "--machine", the folder, "open".
  std::vector<std::string> args = {"--machine", machine()};
  args.insert(args.end(), words.begin(), words.end());
  return args;
}

void MachineTest::Reattach() const {
  std::string error;
  // A failed ASSERT_TRUE returns from this method only; the test that called it goes on running
  // unless it checks for the failure.
  ASSERT_TRUE(platform::OpenMachineFolder(machine(), error)) << error;
}

platform::ComPtr<IWebBrowser2> OpenPageText(const TempFolder& folder, const std::string& html) {
  const std::string path = folder.Path("page.html");
  EXPECT_TRUE(platform::WriteFileAtomic(path, html));
  std::string error;
  platform::ComPtr<IWebBrowser2> browser = com::OpenBrowser(path, 936, error);
  // The failure is recorded but the test goes on, so a caller can receive a null pointer.
  EXPECT_TRUE(browser) << error;
  return browser;
}

std::optional<std::string> ReadRegistryString(HKEY root, const std::string& key,
                                              const std::string& value) {
  HKEY opened = nullptr;
  if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return std::nullopt;
  char data[4096];
  // Holds the buffer's size on the way in and the value's size on the way out. A value that does
  // not fit makes the query fail, which gives nullopt.
  DWORD size = sizeof data;
  DWORD type = 0;
  const LONG status =
      RegQueryValueExA(opened, value.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
  RegCloseKey(opened);
  // The stored size counts the NUL: "abc" has size 4 and comes back as 3 characters. Size 0 is
  // refused first, because size - 1 would wrap around.
  if (status != ERROR_SUCCESS || type != REG_SZ || size == 0) return std::nullopt;
  return std::string(data, size - 1);  // without the NUL
}

bool RegistryKeyExists(HKEY root, const std::string& key) {
  HKEY opened = nullptr;
  if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
  RegCloseKey(opened);
  return true;
}

namespace {

std::string Text(UINT code_page, std::string_view bytes) {
  // Bytes that do not decode show up as a marker in the listing, so one bad name or value does not
  // stop the rest.
  return CodePageToUtf8(code_page, bytes)
      .value_or("<not in code page " + std::to_string(code_page) + ">");
}

void ListValues(HKEY key, UINT code_page, std::string& out) {
  for (DWORD i = 0;; ++i) {
    char name[1024];
    // Both sizes are set again on every turn, because the call overwrites them with the lengths of
    // the value it returned.
    DWORD name_size = sizeof name;
    BYTE data[8192];
    DWORD data_size = sizeof data;
    DWORD type = 0;
    if (RegEnumValueA(key, i, name, &name_size, nullptr, &type, data, &data_size) != ERROR_SUCCESS)
      break;
    out += "  ";
    out += name_size == 0 ? "@" : "\"" + Text(code_page, std::string_view(name, name_size)) + "\"";
    if (type == REG_SZ) {
      // Drops the closing NUL; the test keeps an empty value from wrapping to a huge length.
      const std::string_view text(reinterpret_cast<const char*>(data),
                                  data_size ? data_size - 1 : 0);
      out += " REG_SZ \"" + Text(code_page, text) + "\"";
    } else {
      // A REG_DWORD of 1 is listed as " type 4 01 00 00 00", its bytes in the order they are
      // stored.
      out += type == REG_BINARY ? " REG_BINARY" : " type " + std::to_string(type);
      for (DWORD b = 0; b < data_size; ++b) {
        out += ' ';
        platform::AppendHexByte(out, data[b]);
      }
    }
    out += '\n';
  }
}

// Writes the key's own line and values before it goes down into the subkeys, so each path stands
// directly above what belongs to it. The caller keeps ownership of `key`.
void ListKey(HKEY key, const std::string& path, UINT code_page, std::string& out) {
  out += path + '\n';
  ListValues(key, code_page, out);
  for (DWORD i = 0;; ++i) {
    char name[1024];
    DWORD size = sizeof name;
    if (RegEnumKeyExA(key, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
      break;
    HKEY child = nullptr;
    // The child is opened by its raw bytes; only the path that is printed is converted. A name
    // that does not decode is therefore still opened and listed.
    if (RegOpenKeyExA(key, std::string(name, size).c_str(), 0, KEY_READ, &child) != ERROR_SUCCESS)
      continue;
    ListKey(child, path + "\\" + Text(code_page, std::string_view(name, size)), code_page, out);
    RegCloseKey(child);
  }
}

}  // namespace

std::string RegistryListing(UINT code_page) {
  std::string out;
  // These are predefined handles, which need neither opening nor closing, unlike the subkeys that
  // ListKey opens.
  const std::pair<HKEY, const char*> roots[] = {{HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT"},
                                                {HKEY_CURRENT_USER, "HKEY_CURRENT_USER"},
                                                {HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE"}};
  for (const auto& [root, name] : roots) ListKey(root, name, code_page, out);
  return out;
}

}  // namespace host::testing
