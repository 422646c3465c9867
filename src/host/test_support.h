// What the host's tests share: a fresh machine folder per test, and ways to run a command in
// the real kestrova-browser program or in this process.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/browser/web_browser.h"
#include "platform/com/com_ptr.h"
#include "platform/testing/temp_folder.h"
#include "platform/win32/registry.h"

namespace host::testing {

// The paths that CMake passes in.
inline constexpr const char* kBrowserPath = KESTROVA_BROWSER_PATH;
inline constexpr const char* kTestLibraryPath = KESTROVA_HOST_TEST_LIBRARY;
inline constexpr const char* kBareLibraryPath = KESTROVA_HOST_BARE_LIBRARY;
// The test library built again with keys of its own.
inline constexpr const char* kOtherLibraryPath = KESTROVA_HOST_OTHER_LIBRARY;

using platform::testing::TempFolder;

struct Outcome {
  int exit_code = -1;
  std::string out;
  std::string err;
};

// Runs kestrova-browser with `args` in a process of its own; `environment` is a prefix of
// NAME=value words for the shell ("KESTROVA_X=1").
Outcome RunBrowser(const std::vector<std::string>& args, const std::string& environment = "");

// Several kestrova-browser processes started at once, each with its own `args`; waits for all.
std::vector<Outcome> RunBrowsersAtOnce(const std::vector<std::vector<std::string>>& commands);

// The same through RunCommand in this process.
Outcome RunInProcess(const std::vector<std::string>& args);

// A fresh machine folder for each test; the test process attaches to it to read back what a
// command left there, and is put back to the in-memory defaults after.
class MachineTest : public ::testing::Test {
 protected:
  void TearDown() override;

  const std::string& machine() const { return folder_.path(); }
  // "--machine DIR" and then `words`.
  std::vector<std::string> On(const std::vector<std::string>& words) const;
  // Reads the folder again, as a new process would.
  void Reattach() const;

 private:
  TempFolder folder_;
};

// A page of the host's browser: `html` written as page.html in `folder`, and opened.
platform::ComPtr<IWebBrowser2> OpenPageText(const TempFolder& folder, const std::string& html);

// A REG_SZ value; nullopt when the key or the value is missing.
std::optional<std::string> ReadRegistryString(HKEY root, const std::string& key,
                                              const std::string& value);
bool RegistryKeyExists(HKEY root, const std::string& key);

// Every key of the three roots, one line each with its full path, then its values indented:
// `@` or the value's name, its type and its data. Names and text data are read in `code_page`
// and written as UTF-8; other data as hex bytes.
std::string RegistryListing(UINT code_page);

}  // namespace host::testing
