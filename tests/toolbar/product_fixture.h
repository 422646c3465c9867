// A fresh machine and a copy of the product in a folder of the test's own (so that its module
// folder and settings file are the test's), registered, with a browser window that shows a page
// and the product's toolbar.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/toolbar_bands.h"
#include "platform/browser/web_browser.h"
#include "platform/com/com_ptr.h"
#include "platform/testing/temp_folder.h"
#include "platform/win32/message_box.h"
#include "platform/win32/modal_windows.h"
#include "platform/win32/modules.h"

namespace toolbar_test {

namespace fs = std::filesystem;

// A browser window with its page and toolbar, on the thread that makes it.
struct BrowserWindow {
  platform::ComPtr<IWebBrowser2> browser;
  HWND window = nullptr;
  std::unique_ptr<host::ToolbarBands> bands;

  // The toolbar's part `name` as the automation message lists it.
  platform::AutomationElement Part(const std::string& name) const;
  ~BrowserWindow();
};

class ProductTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes the product's settings file before it is loaded.
  void WriteSettings(const std::string& text);
  // Registers the product and loads it (once per test).
  HMODULE Product();
  // Opens `page` (a file name under tests/data/pages, or a path) and shows the toolbar.
  std::unique_ptr<BrowserWindow> Open(const std::string& page);
  std::string PagePath(const std::string& page) const;
  std::string PageText(IWebBrowser2* browser) const;
  // Runs kestrova-browser in-process on the test's machine folder; its output and errors go to
  // `out`. Returns the exit code.
  int RunBrowser(const std::vector<std::string>& words, std::string* out = nullptr);

  platform::testing::TempFolder temp_{"kestrova-toolbar"};
  fs::path dir_ = temp_.dir(), library_;
  HMODULE product_ = nullptr;
  std::vector<platform::MessageBoxCall> boxes_;
  std::vector<std::string> dialogs_;

 private:
  platform::MessageBoxHandler previous_boxes_;
  platform::ModalWindowHandler previous_dialogs_;
};

}  // namespace toolbar_test
