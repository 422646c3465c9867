/*
 * Runs regsvr and load against the platform's machine folder and compares exit status, both output
 * streams and the registry with what the commands should leave. Most tests start the browser as a
 * child process, so what it registered is read here after Reattach; one test runs in-process and
 * can read the registry straight away. The test library shows a message box from its DllMain on
 * attach and on detach, and the place of those two lines in the output tells when the library was
 * loaded and unloaded. The bare library stands for one that loads but lacks the registration
 * entries.
 */
#include "host/registration_command.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <climits>

#include "host/console_text.h"
#include "host/test_support.h"
#include "platform/machine.h"

namespace host {
namespace {

using testing::kBareLibraryPath;
using testing::kTestLibraryPath;
using testing::Outcome;
using testing::ReadRegistryString;
using testing::RegistryKeyExists;
using testing::RunBrowser;
using testing::RunInProcess;

// The class id is spelled out again in the check after unregistering, where the parent key is
// wanted; change both together.
constexpr const char* kServerKey = "CLSID\\{5A0E7C62-31D4-4B8E-9F1A-6C2D8E4B7A10}\\InprocServer32";
constexpr const char* kMachineKey = "SOFTWARE\\Kestrova Host Test";

// What the test library's DllMain shows, around what the command itself prints.
constexpr const char* kAttached = "[message box] test library: attached 你好\n";
constexpr const char* kDetached = "[message box] test library: detached\n";

// The registry is expected to hold the library's resolved path, while the command's messages
// repeat the path as typed, so only registry values are compared through this. A path that cannot
// be resolved comes back unchanged.
std::string RealPath(const char* path) {
  char resolved[PATH_MAX];
  return realpath(path, resolved) ? resolved : path;
}

class RegistrationCommandTest : public testing::MachineTest {};

TEST_F(RegistrationCommandTest, RegistersAndUnregistersInSeparateProcesses) {
  const std::string lib = kTestLibraryPath;
  const Outcome registered = RunBrowser(On({"regsvr", lib}));
  EXPECT_EQ(registered.exit_code, 0) << registered.err;
  // The success line stands between the two boxes because Register reports before it unloads. The
  // parentheses make a std::string first; two bare character pointers could not be added.
  EXPECT_EQ(registered.out,
            kAttached + ("DllRegisterServer in " + lib + " succeeded.\n") + kDetached);
  EXPECT_EQ(registered.err, "");

  Reattach();
  EXPECT_EQ(ReadRegistryString(HKEY_CLASSES_ROOT, kServerKey, ""), RealPath(kTestLibraryPath));
  EXPECT_EQ(ReadRegistryString(HKEY_CLASSES_ROOT, kServerKey, "ThreadingModel"), "Apartment");
  EXPECT_EQ(ReadRegistryString(HKEY_LOCAL_MACHINE, kMachineKey, "Library"),
            RealPath(kTestLibraryPath));

  const Outcome unregistered = RunBrowser(On({"regsvr", "-u", lib}));
  EXPECT_EQ(unregistered.exit_code, 0) << unregistered.err;
  EXPECT_EQ(unregistered.out,
            kAttached + ("DllUnregisterServer in " + lib + " succeeded.\n") + kDetached);

  Reattach();
  // Looks for the class's own key, not just InprocServer32 below it, so a parent key left behind
  // fails the test too.
  EXPECT_FALSE(
      RegistryKeyExists(HKEY_CLASSES_ROOT, "CLSID\\{5A0E7C62-31D4-4B8E-9F1A-6C2D8E4B7A10}"));
  EXPECT_FALSE(RegistryKeyExists(HKEY_LOCAL_MACHINE, kMachineKey));
}

TEST_F(RegistrationCommandTest, RegistersInProcessThroughTheSharedPlatform) {
  const Outcome outcome = RunInProcess(On({"regsvr", kTestLibraryPath}));
  EXPECT_EQ(outcome.exit_code, 0) << outcome.err;
  // The library wrote into this process's registry, which is the machine folder's.
  EXPECT_EQ(ReadRegistryString(HKEY_CLASSES_ROOT, kServerKey, ""), RealPath(kTestLibraryPath));
  // The value is read once before this and once after, so it must also outlast a reattach.
  Reattach();
  EXPECT_EQ(ReadRegistryString(HKEY_CLASSES_ROOT, kServerKey, ""), RealPath(kTestLibraryPath));
}

TEST_F(RegistrationCommandTest, ReportsAFailedEntryWithItsHresult) {
  // The setting is made by one process and must hold in the next. Without it the registration
  // would succeed, hence the assertion that stops the test.
  ASSERT_EQ(RunBrowser(On({"machine", "set", "hklm-read-only", "1"})).exit_code, 0);
  const std::string lib = kTestLibraryPath;
  const Outcome outcome = RunBrowser(On({"regsvr", lib}));
  EXPECT_EQ(outcome.exit_code, 1);
  EXPECT_EQ(outcome.err, "DllRegisterServer in " + lib + " failed: access denied\n");
  // The library is unloaded all the same.
  EXPECT_EQ(outcome.out, std::string(kAttached) + kDetached);
}

TEST_F(RegistrationCommandTest, SaysWhatCannotBeLoadedOrFound) {
  // The path comes twice in the expected text: Load writes it first, then dlopen's own message,
  // passed on by LoadFailureReason, begins with it again.
  const std::string missing = machine() + "/missing.so";
  const std::string bare = kBareLibraryPath;
  const struct {
    std::vector<std::string> words;
    std::string err;
  } cases[] = {
      {{"regsvr", missing},
       "cannot load " + missing + ": " + missing +
           ": cannot open shared object file: No such file or directory\n"},
      {{"load", missing},
       "cannot load " + missing + ": " + missing +
           ": cannot open shared object file: No such file or directory\n"},
      {{"regsvr", bare}, bare + " has no entry DllRegisterServer\n"},
      {{"regsvr", "-u", bare}, bare + " has no entry DllUnregisterServer\n"},
  };
  for (const auto& c : cases) {
    const Outcome outcome = RunBrowser(On(c.words));
    EXPECT_EQ(outcome.exit_code, 1) << c.err;
    EXPECT_EQ(outcome.err, c.err);
    // For the bare library this also shows that loading and unloading it brings up no message box.
    EXPECT_EQ(outcome.out, "") << c.err;
  }
}

TEST_F(RegistrationCommandTest, LoadsAndUnloadsAsTheBrowserDoes) {
  const std::string lib = kTestLibraryPath;
  const Outcome outcome = RunBrowser(On({"load", lib}));
  EXPECT_EQ(outcome.exit_code, 0) << outcome.err;
  // LoadAndUnload reports only once the unload has succeeded, so its line follows both boxes.
  EXPECT_EQ(outcome.out, kAttached + std::string(kDetached) + "loaded and unloaded " + lib + "\n");
  EXPECT_EQ(outcome.err, "");
  // Loading registers nothing.
  Reattach();
  EXPECT_FALSE(RegistryKeyExists(HKEY_CLASSES_ROOT, kServerKey));
}

TEST_F(RegistrationCommandTest, ReportsAFailedAttach) {
  const std::string lib = kTestLibraryPath;
  // Both commands load through the same helper, so a refused attach must read alike in each, and
  // regsvr must not get as far as calling its entry.
  for (const char* command : {"load", "regsvr"}) {
    const Outcome outcome = RunBrowser(On({command, lib}), "KESTROVA_HOST_TESTLIB_FAIL_ATTACH=1");
    EXPECT_EQ(outcome.exit_code, 1) << command;
    EXPECT_EQ(outcome.err, "cannot load " + lib + ": its DllMain failed the process attach\n");
    // The loader undoes a failed attach with a detach.
    EXPECT_EQ(outcome.out, std::string(kAttached) + kDetached) << command;
  }
}

TEST_F(RegistrationCommandTest, ShowsMessageBoxesInTheMachinesCodePage) {
  ASSERT_EQ(RunBrowser(On({"machine", "set", "system-code-page", "950"})).exit_code, 0);
  const Outcome outcome = RunBrowser(On({"load", kTestLibraryPath}));
  EXPECT_EQ(outcome.exit_code, 0) << outcome.err;
  // The library's bytes are GBK; a Big5 machine shows what they mean there.
  const std::string big5 = CodePageToUtf8(950, "\xC4\xE3\xBA\xC3").value();
  // Guards the test itself: were both readings of the bytes equal, the next check could not tell
  // which code page was used.
  EXPECT_NE(big5, "你好");
  // Compares only the first line, its newline included; the detach box and the closing report come
  // after it.
  EXPECT_EQ(outcome.out.substr(0, outcome.out.find('\n') + 1),
            "[message box] test library: attached " + big5 + "\n");
}

}  // namespace
}  // namespace host
