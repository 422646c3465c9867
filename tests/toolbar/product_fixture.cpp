/*
 * Gives each toolbar test a reset machine, its own copy of the product library, and message boxes
 * and modal windows that are recorded and answered without a person. The library is loaded on the
 * first call to Product() and stays until TearDown, so settings have to be written before that
 * call. Open builds on it to put a page and the toolbar in a window, while RunBrowser runs the
 * host's command in-process.
 */
#include "product_fixture.h"

#include <fstream>
#include <sstream>

#include "host/com/open_browser.h"
#include "host/console_text.h"
#include "host/run_command.h"
#include "platform/browser/html_document.h"
#include "platform/browser/html_element.h"
#include "platform/com/bstr.h"
#include "platform/machine.h"
#include "platform/win32/code_pages.h"

namespace toolbar_test {

using RegisterFn = HRESULT (*)();

// An unknown name fails the test without stopping it, and the caller goes on with a default
// element.
platform::AutomationElement BrowserWindow::Part(const std::string& name) const {
  for (const platform::AutomationElement& element : bands->Elements())
    if (element.name == name) return element;
  ADD_FAILURE() << "the toolbar has no part " << name;
  return {};
}

BrowserWindow::~BrowserWindow() {
  // The toolbar lives inside the window, so it is released first. DestroyWindow works only on the
  // thread that created the window, so the object must be destroyed there too.
  bands.reset();
  DestroyWindow(window);
}

void ProductTest::SetUp() {
  platform::ResetMachine();
  library_ = dir_ / "libkestrova.so";
  fs::copy_file(KESTROVA_LIBRARY, library_);
  previous_boxes_ = platform::SetMessageBoxHandler([this](const platform::MessageBoxCall& call) {
    boxes_.push_back(call);
    return IDOK;
  });
  previous_dialogs_ = platform::SetModalWindowHandler([this](HWND window) {
    char title[256] = {};
    GetWindowTextA(window, title, sizeof title);
    dialogs_.push_back(title);
    return IDCANCEL;
  });
}

void ProductTest::TearDown() {
  // Unloading comes before the handlers are restored, so a box shown while the library unloads
  // still reaches this test. The handlers capture `this` and must not outlive it.
  if (product_) FreeLibrary(product_);
  platform::SetModalWindowHandler(previous_dialogs_);
  platform::SetMessageBoxHandler(previous_boxes_);
  platform::ResetMachine();
}

void ProductTest::WriteSettings(const std::string& text) {
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // library can read it.
  std::ofstream(dir_ / "Kestrova.ini", std::ios::binary) << text;
}

HMODULE ProductTest::Product() {
  if (!product_) {
    product_ = LoadLibraryA(library_.c_str());
    EXPECT_NE(product_, nullptr);
    auto register_server =
        reinterpret_cast<RegisterFn>(GetProcAddress(product_, "DllRegisterServer"));
    EXPECT_EQ(register_server(), S_OK);
    // Loaded again as the browser loads it after setup, so that it finds its helper registered.
    FreeLibrary(product_);
    product_ = LoadLibraryA(library_.c_str());
  }
  return product_;
}

int ProductTest::RunBrowser(const std::vector<std::string>& words, std::string* out) {
  std::vector<std::string> args = {"--machine", (dir_ / "machine").string()};
  args.insert(args.end(), words.begin(), words.end());
  std::ostringstream o, e;
  const int code = host::RunCommand(args, o, e);
  if (out) *out = o.str() + e.str();
  return code;
}

std::string ProductTest::PagePath(const std::string& page) const {
  // "gbk.html" has no slash and is looked up in the test pages; anything with a slash is used as
  // given.
  return page.find('/') == std::string::npos
             ? std::string(KESTROVA_SOURCE_DIR "/tests/data/pages/") + page
             : page;
}

std::unique_ptr<BrowserWindow> ProductTest::Open(const std::string& page) {
  Product();
  auto window = std::make_unique<BrowserWindow>();
  std::string error;
  window->browser = host::com::OpenBrowser(PagePath(page), GetACP(), error);
  EXPECT_TRUE(window->browser) << error;
  platform::WindowParams params;
  params.class_name = "IEFrame";
  params.style = WS_VISIBLE;
  window->window = platform::CreateWindow(params);
  window->bands = std::make_unique<host::ToolbarBands>();
  EXPECT_TRUE(window->bands->Show(window->window, window->browser.Get(), library_, error)) << error;
  return window;
}

std::string ProductTest::PageText(IWebBrowser2* browser) const {
  platform::ComPtr<IDispatch> dispatch;
  platform::ComPtr<IHTMLDocument2> document;
  platform::ComPtr<IHTMLElement> body;
  platform::Bstr text;
  // get_body can succeed and still give null, hence the separate check before body is used.
  if (FAILED(browser->get_Document(dispatch.Put())) || FAILED(dispatch.As(&document)) ||
      FAILED(document->get_body(body.Put())) || !body || FAILED(body->get_innerText(text.Put())))
    return "";
  return host::Utf16ToUtf8(text.view());
}

}  // namespace toolbar_test
