// The product's registration through its real entry points, read back from the machine's
// registry store and compared with listings checked by eye: for each language of the system
// code page, twice over, after a change of code page, without write access to
// HKEY_LOCAL_MACHINE, and from folders whose paths hold blanks or run past 260 bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/test_support.h"
#include "platform/com/activation.h"
#include "platform/com/com_ptr.h"
#include "platform/com/dispatch.h"
#include "platform/com/hresult.h"
#include "platform/machine.h"
#include "platform/win32/files.h"
#include "platform/win32/message_box.h"
#include "platform/win32/modules.h"

namespace {

namespace fs = std::filesystem;

const fs::path kListings = fs::path(KESTROVA_SOURCE_DIR) / "tests/data/registration";

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

class RegistrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ResetMachine();
    std::string error;
    ASSERT_TRUE(platform::OpenMachineFolder(folder_.Path("machine"), error)) << error;
    previous_ = platform::SetMessageBoxHandler([this](const platform::MessageBoxCall& call) {
      boxes_.push_back(call.text);
      return IDOK;
    });
    UseLibraryIn(folder_.Path("Kestrova"));
  }
  void TearDown() override {
    platform::SetMessageBoxHandler(previous_);
    platform::ResetMachine();
    EXPECT_TRUE(boxes_.empty()) << boxes_.front();
  }

  // A copy of the product in `dir`, which is made.
  void UseLibraryIn(const std::string& dir) {
    fs::create_directories(dir);
    library_ = dir + "/libkestrova.so";
    fs::copy_file(KESTROVA_LIBRARY, library_);
  }

  // Loads the product (its start-up reads the system code page), calls one registration entry
  // and unloads it, as the registration tool does.
  HRESULT Call(const char* entry) {
    HMODULE module = LoadLibraryA(library_.c_str());
    EXPECT_NE(module, nullptr);
    if (!module) return E_FAIL;
    using Entry = HRESULT (*)();
    const HRESULT hr = reinterpret_cast<Entry>(GetProcAddress(module, entry))();
    EXPECT_TRUE(FreeLibrary(module));
    return hr;
  }

  // The registry as the next process reads it from the machine folder, with the library's
  // path written as $LIB and its folder as $DIR.
  std::string Listing(UINT code_page) {
    std::string error;
    EXPECT_TRUE(platform::AttachRegistry(folder_.Path("machine"), error)) << error;
    std::string listing = host::testing::RegistryListing(code_page);
    ReplaceAll(listing, library_, "$LIB");
    ReplaceAll(listing, fs::path(library_).parent_path().string() + "/", "$DIR/");
    return listing;
  }

  host::testing::TempFolder folder_;
  std::string library_;
  std::vector<std::string> boxes_;
  platform::MessageBoxHandler previous_;
};

// What stays of the registry's own tree when the library has gone.
constexpr char kEmptied[] = R"(HKEY_CLASSES_ROOT
HKEY_CLASSES_ROOT\CLSID
HKEY_CLASSES_ROOT\Interface
HKEY_CLASSES_ROOT\TypeLib
HKEY_CURRENT_USER
HKEY_CURRENT_USER\Software
HKEY_CURRENT_USER\Software\Microsoft
HKEY_CURRENT_USER\Software\Microsoft\Internet Explorer
HKEY_CURRENT_USER\Software\Microsoft\Internet Explorer\MenuExt
HKEY_LOCAL_MACHINE
HKEY_LOCAL_MACHINE\Software
HKEY_LOCAL_MACHINE\Software\Microsoft
HKEY_LOCAL_MACHINE\Software\Microsoft\Internet Explorer
HKEY_LOCAL_MACHINE\Software\Microsoft\Internet Explorer\Toolbar
HKEY_LOCAL_MACHINE\Software\Microsoft\Windows
HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion
HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\explorer
HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\explorer\Browser Helper Objects
)";

TEST_F(RegistrationTest, EachLanguageRegistersAsListedAndUnregistersWithoutTrace) {
  for (const UINT code_page : {936u, 950u, 1252u}) {
    SCOPED_TRACE(code_page);
    platform::SetSystemCodePage(code_page);
    ASSERT_EQ(Call("DllRegisterServer"), S_OK);
    const std::string listing = Listing(code_page);
    const std::string name = "cp" + std::to_string(code_page) + ".txt";
    if (listing != ReadFile(kListings / name)) {
      // For a person to compare, and to take over once checked.
      const fs::path actual = fs::current_path() / ("registration-" + name);
      std::ofstream(actual, std::ios::binary) << listing;
      ADD_FAILURE() << "the registry differs from " << (kListings / name) << "; it is in "
                    << actual;
    }
    // Registering again overwrites: nothing doubles.
    ASSERT_EQ(Call("DllRegisterServer"), S_OK);
    EXPECT_EQ(Listing(code_page), listing);

    ASSERT_EQ(Call("DllUnregisterServer"), S_OK);
    EXPECT_EQ(Listing(code_page), kEmptied);
  }
}

TEST_F(RegistrationTest, UnregisteringAfterTheCodePageChangedLeavesNoMenuEntry) {
  platform::SetSystemCodePage(950);
  ASSERT_EQ(Call("DllRegisterServer"), S_OK);
  platform::SetSystemCodePage(1252);
  ASSERT_EQ(Call("DllUnregisterServer"), S_OK);
  EXPECT_EQ(Listing(950), kEmptied);
}

TEST_F(RegistrationTest, WithoutWriteAccessToTheMachineKeysRegistrationFails) {
  platform::SetHklmReadOnly(true);
  EXPECT_EQ(Call("DllRegisterServer"), E_FAIL);
  platform::SetHklmReadOnly(false);
  const std::string listing = Listing(936);
  EXPECT_EQ(listing.find("HKEY_LOCAL_MACHINE\\SOFTWARE"), std::string::npos) << listing;
}

// A machine whose registry cannot be saved (a read-only folder, a full disk): nothing is removed,
// and unregistering says so instead of succeeding.
TEST_F(RegistrationTest, AnUnregistrationThatCannotBeSavedFails) {
  ASSERT_EQ(Call("DllRegisterServer"), S_OK);
  const std::string before = Listing(936);
  platform::SetFileFailure({{}, {folder_.Path("machine/registry.txt")}});
  EXPECT_EQ(Call("DllUnregisterServer"), E_FAIL);
  platform::SetFileFailure({});
  EXPECT_EQ(Listing(936), before);
}

TEST_F(RegistrationTest, PathsWithBlanksAndOfAnyLengthAreKeptWhole) {
  std::string dir = folder_.Path("Program Files/Kestrova Converter");
  while (dir.size() < 300) dir += "/a folder";
  UseLibraryIn(dir);
  ASSERT_GT(library_.size(), 260u);
  ASSERT_EQ(Call("DllRegisterServer"), S_OK);
  // Only the path differs from a library in a plain folder.
  EXPECT_EQ(Listing(936), ReadFile(kListings / "cp936.txt"));
  EXPECT_EQ(
      host::testing::ReadRegistryString(HKEY_CURRENT_USER,
                                        "Software\\Microsoft\\Internet Explorer\\MenuExt\\"
                                        "\xCD\xF8\xD2\xB3:  [\xB7\xB1\xCC\xE5] \xCF\xD4\xCA\xBE",
                                        ""),
      "res://" + library_ + "/RT_HTML/PageToTrad");
}

// The automation object as a script creates it: by its ProgID, through the registry.
TEST_F(RegistrationTest, TheAutomationObjectIsCreatedByItsProgId) {
  ASSERT_EQ(Call("DllRegisterServer"), S_OK);
  CLSID clsid{};
  ASSERT_EQ(CLSIDFromProgID("Kestrova.ConFace", &clsid), S_OK);
  platform::ComPtr<IDispatch> object;
  ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, object.PutVoid()),
            S_OK);
  DISPID id = 0;
  ASSERT_EQ(platform::DispatchId(object.Get(), u"Str2Trad", &id), S_OK);
  platform::Variant text = platform::Variant::Adopt(platform::VariantBstr(u"头发"));
  platform::Variant result;
  ASSERT_EQ(platform::InvokeDispatch(object.Get(), id, DISPATCH_METHOD, {*text}, result.Put()),
            S_OK);
  EXPECT_EQ(platform::BstrView(result->bstrVal), u"頭髮");

  // The library that COM loaded may go once the object has.
  HMODULE module = LoadLibraryA(library_.c_str());
  using CanUnload = HRESULT (*)();
  const auto can_unload = reinterpret_cast<CanUnload>(GetProcAddress(module, "DllCanUnloadNow"));
  EXPECT_EQ(can_unload(), S_FALSE);
  object.Reset();
  EXPECT_EQ(can_unload(), S_OK);
  FreeLibrary(module);
  CoFreeAllLibraries();
}

// As a person does it: registered, the browser shows the toolbar of its own accord.
TEST_F(RegistrationTest, TheRegisteredToolbarShowsInEveryBrowserWindow) {
  const std::string machine = folder_.Path("machine");
  const std::string saved = folder_.Path("out/gbk.html");
  const std::vector<std::string> open = {
      "--machine", machine,       "open",   KESTROVA_SOURCE_DIR "/tests/data/pages/gbk.html",
      "--click",   "ToolButton1", "--save", saved};
  EXPECT_EQ(host::testing::RunBrowser(open).exit_code, 1);
  ASSERT_EQ(host::testing::RunBrowser({"--machine", machine, "regsvr", library_}).exit_code, 0);
  const host::testing::Outcome shown = host::testing::RunBrowser(open);
  EXPECT_EQ(shown.exit_code, 0) << shown.err;
  // 歡迎光臨 in the page's own GBK.
  EXPECT_NE(ReadFile(saved).find("\x9A\x67\xD3\xAD\xB9\xE2\xC5\x52"), std::string::npos);
}

}  // namespace
