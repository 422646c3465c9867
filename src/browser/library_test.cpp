// The real product library, loaded through the platform's loader from a copy in a folder of the
// test's own, so that its module folder and settings file are the test's.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "browser/ids.h"
#include "browser/startup.h"
#include "platform/com/class_factory.h"
#include "platform/machine.h"
#include "platform/testing/temp_folder.h"
#include "platform/win32/message_box.h"
#include "platform/win32/modules.h"
#include "platform/win32/registry.h"

namespace browser {
namespace {

namespace fs = std::filesystem;

using EntryPoint = HRESULT (*)();
using GetClassObjectFn = HRESULT (*)(const CLSID&, const IID&, void**);

// Read in binary mode, so that the \r\n line ends reach the comparison unchanged. A file that
// cannot be opened gives an empty string.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Looks below HKEY_CLASSES_ROOT, where COM classes are registered. Without a name it reads the
// key's default value.
std::string RegistryString(const std::string& key, const char* name = "") {
  HKEY handle = nullptr;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
    return "<no key>";
  // Zeroed and read with one byte held back, so the text is terminated whatever was stored.
  char data[512] = {};
  DWORD size = sizeof data - 1;
  DWORD type = 0;
  const LONG result =
      RegQueryValueExA(handle, name, nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
  RegCloseKey(handle);
  return result == ERROR_SUCCESS ? std::string(data) : "<no value>";
}

// Gives each test a reset machine, a fresh copy of the library that is not loaded yet, and a
// record of the message boxes shown.
class LibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ResetMachine();
    copy_ = dir_ / "libkestrova.so";
    fs::copy_file(KESTROVA_LIBRARY, copy_);
    // The handler keeps a pointer to this fixture, so TearDown must put the previous one back
    // before the fixture is destroyed.
    previous_ = platform::SetMessageBoxHandler([this](const platform::MessageBoxCall& call) {
      boxes_.push_back(call);
      return IDOK;
    });
  }
  void TearDown() override {
    platform::SetMessageBoxHandler(previous_);
    platform::ResetMachine();
  }

  // The cast is unchecked: F must match the export's real signature, and a name that is not
  // exported gives a null pointer.
  template <typename F>
  F Entry(HMODULE module, const char* name) {
    return reinterpret_cast<F>(GetProcAddress(module, name));
  }

  platform::testing::TempFolder temp_{"kestrova-library"};
  // dir_ takes its value from temp_ and so must follow it; copy_ stays empty until SetUp.
  fs::path dir_ = temp_.dir(), copy_;
  std::vector<platform::MessageBoxCall> boxes_;
  platform::MessageBoxHandler previous_;
};

TEST_F(LibraryTest, RegistersItsClassesWhateverTheSystemCodePage) {
  const std::string band = "CLSID\\" + platform::StringFromGUID(kDeskBandClsid);
  const std::string helper = "CLSID\\" + platform::StringFromGUID(kHelperClsid);
  // Code pages for simplified Chinese (936 and 54936), traditional Chinese (950) and neither
  // (1252). Each is set before the load, so that both start and registration run under it.
  for (const unsigned code_page : {936u, 950u, 54936u, 1252u}) {
    platform::SetSystemCodePage(code_page);
    HMODULE module = LoadLibraryA(copy_.c_str());
    ASSERT_NE(module, nullptr);
    ASSERT_EQ(Entry<EntryPoint>(module, "DllRegisterServer")(), S_OK);
    // The band's own name replaces the caption that its class was described by.
    EXPECT_EQ(RegistryString(band), "Kestrova");
    // The expected path is canonical, so the library must register its resolved location even when
    // the temporary folder is reached through a symbolic link.
    EXPECT_EQ(RegistryString(helper + "\\InprocServer32"), fs::canonical(copy_).string());
    EXPECT_EQ(RegistryString(helper + "\\InprocServer32", "ThreadingModel"), "Apartment");
    EXPECT_EQ(RegistryString("Kestrova.ConFace\\CLSID"), platform::StringFromGUID(kConFaceClsid));
    EXPECT_EQ(RegistryString("Kestrova.Kestrova_Helper\\CLSID"),
              platform::StringFromGUID(kHelperClsid));
    // Undone within the round, so that the next code page starts without keys and cannot pass on
    // what this one left.
    ASSERT_EQ(Entry<EntryPoint>(module, "DllUnregisterServer")(), S_OK);
    EXPECT_EQ(RegistryString(band), "<no key>");
    EXPECT_EQ(RegistryString("Kestrova.ConFace"), "<no key>");
    EXPECT_TRUE(FreeLibrary(module));
  }
  // Boxes from all four rounds are collected, so one shown under any code page fails here.
  EXPECT_TRUE(boxes_.empty());
  // Nothing was changed, so nothing was written.
  EXPECT_FALSE(fs::exists(dir_ / "Kestrova.ini"));
}

TEST_F(LibraryTest, UnloadKeepsWhatAnotherProcessSaved) {
  std::ofstream(dir_ / "Kestrova.ini", std::ios::binary) << "[Interface]\r\nCaption=First\r\n";
  HMODULE module = LoadLibraryA(copy_.c_str());
  ASSERT_NE(module, nullptr);
  // Replaces the file while the library is loaded, as another process would. The library started
  // with the caption First, so writing its settings back on unload would bring that caption back
  // and lose AutoZoom.
  std::ofstream(dir_ / "Kestrova.ini", std::ios::binary | std::ios::trunc)
      << "[Zoom]\r\nAutoZoom=1\r\n";
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_EQ(ReadFile(dir_ / "Kestrova.ini"), "[Zoom]\r\nAutoZoom=1\r\n");
}

TEST_F(LibraryTest, FactoriesAnswerAndCountTowardsUnloading) {
  HMODULE module = LoadLibraryA(copy_.c_str());
  ASSERT_NE(module, nullptr);
  auto get = Entry<GetClassObjectFn>(module, "DllGetClassObject");
  auto can_unload = Entry<EntryPoint>(module, "DllCanUnloadNow");
  IClassFactory* factory = nullptr;
  ASSERT_EQ(get(kHelperClsid, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
  // S_FALSE means that the library is in use: the factory still held here is enough to keep it
  // loaded.
  EXPECT_EQ(can_unload(), S_FALSE);
  void* object = nullptr;
  // The outer object is a made-up non-null pointer that cannot be followed, so aggregation has to
  // be refused before it is touched.
  EXPECT_EQ(factory->CreateInstance(reinterpret_cast<IUnknown*>(1), IID_IUnknown, &object),
            CLASS_E_NOAGGREGATION);
  factory->Release();
  // With the factory released nothing is counted any more, which also shows that the refused
  // creation left no count behind.
  EXPECT_EQ(can_unload(), S_OK);
  // The identifier of one of the library's interfaces, not of a class, so no factory may answer to
  // it.
  EXPECT_EQ(get(kIConFaceIid, IID_IClassFactory, reinterpret_cast<void**>(&factory)),
            CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_TRUE(FreeLibrary(module));
}

TEST_F(LibraryTest, SettingsFileThatCannotBeReadFailsTheLoad) {
  // A file that exists but gives an error when read.
  fs::create_symlink("/proc/self/mem", dir_ / "Kestrova.ini");
  // The error surfaces while the library starts, so the loader gives no module and the message box
  // is the only place where the reason appears.
  EXPECT_EQ(LoadLibraryA(copy_.c_str()), nullptr);
  // An ASSERT, because the checks that follow index the first box.
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text,
            "Kestrova cannot start (band): Cannot open file " + (dir_ / "Kestrova.ini").string());
  EXPECT_EQ(boxes_[0].type, MB_OK | MB_ICONERROR);
  // A later load, once the file is fine, starts afresh.
  fs::remove(dir_ / "Kestrova.ini");
  HMODULE module = LoadLibraryA(copy_.c_str());
  ASSERT_NE(module, nullptr);
  EXPECT_TRUE(FreeLibrary(module));
}

TEST(CheckExplorerHostTest, ComparesTheExecutableNameIgnoringCase) {
  const struct {
    const char* name;
    unsigned char expected;
  } cases[] = {
      {"C:\\WINDOWS\\EXPLORER.EXE", 2}, {"/usr/bin/Explorer.exe", 2}, {"explorer.exe", 2},
      {"/usr/bin/iexplore.exe", 0},     {"/opt/explorer.exe.bak", 0},
  };
  for (const auto& c : cases) {
    platform::SetExecutableName(c.name);
    EXPECT_EQ(CheckExplorerHost(), c.expected) << c.name;
  }
  // Without the fixture there is no TearDown, so the test itself drops the last name it set; the
  // check then gives 0 for the default name.
  platform::ResetMachine();
  EXPECT_EQ(CheckExplorerHost(), 0);
}

}  // namespace
}  // namespace browser
