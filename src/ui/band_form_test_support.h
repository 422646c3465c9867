// For the toolbar tests: a machine and settings as start-up leaves them, a browser window to
// hold the toolbar, real pages opened by the host's browser objects, and a person's clicks and
// reading of the toolbar through the automation message.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "browser/com_check.h"
#include "browser/shared_state.h"
#include "engine/mem_ini_file.h"
#include "host/com/open_browser.h"
#include "platform/browser/html_document.h"
#include "platform/browser/html_element.h"
#include "platform/browser/html_style.h"
#include "platform/com/bstr.h"
#include "platform/com/variant.h"
#include "platform/machine.h"
#include "platform/testing/temp_folder.h"
#include "platform/win32/automation.h"
#include "platform/win32/message_box.h"
#include "platform/win32/modal_windows.h"
#include "platform/win32/windows.h"
#include "ui/band_form_factory.h"

namespace ui::testing {

namespace fs = std::filesystem;

// A simplified page declared gb2312, decoded as on a GBK system.
inline platform::ComPtr<IWebBrowser2> OpenSimplifiedPage() {
  std::string error;
  platform::ComPtr<IWebBrowser2> page =
      host::com::OpenBrowser(KESTROVA_SOURCE_DIR "/src/ui/testdata/simplified.html", 936, error);
  EXPECT_TRUE(page) << error;
  return page;
}

inline platform::ComPtr<IHTMLDocument2> Document(IWebBrowser2* page) {
  platform::ComPtr<IDispatch> dispatch;
  platform::ComPtr<IHTMLDocument2> document;
  browser::OleCheck(page->get_Document(dispatch.Put()));
  browser::OleCheck(dispatch.As(&document));
  return document;
}

inline platform::ComPtr<IHTMLStyle3> BodyStyle(IWebBrowser2* page) {
  platform::ComPtr<IHTMLElement> body;
  browser::OleCheck(Document(page)->get_body(body.Put()));
  platform::ComPtr<IHTMLStyle> style;
  browser::OleCheck(body->get_style(style.Put()));
  platform::ComPtr<IHTMLStyle3> style3;
  browser::OleCheck(style.As(&style3));
  return style3;
}

inline std::u16string BodyText(IWebBrowser2* page) {
  platform::ComPtr<IHTMLElement> body;
  browser::OleCheck(Document(page)->get_body(body.Put()));
  platform::Bstr text;
  browser::OleCheck(body->get_innerText(text.Put()));
  return std::u16string(text.view());
}

inline std::u16string Zoom(IWebBrowser2* page) {
  platform::Variant zoom;
  browser::OleCheck(BodyStyle(page)->get_zoom(zoom.Put()));
  return zoom->vt == VT_BSTR ? std::u16string(platform::BstrView(zoom->bstrVal)) : u"";
}

inline void SetZoomText(IWebBrowser2* page, std::u16string_view text) {
  platform::Variant zoom = platform::Variant::Adopt(platform::VariantBstr(text));
  browser::OleCheck(BodyStyle(page)->put_zoom(*zoom));
}

// A top-level window of the calling thread, as a browser window that holds a toolbar.
inline HWND MakeWindow(const char* class_name, DWORD style = WS_VISIBLE,
                       platform::WindowHandler handler = {}) {
  platform::WindowParams params;
  params.class_name = class_name;
  params.style = style;
  params.handler = std::move(handler);
  return platform::CreateWindow(params);
}

// What a person does to and sees of a window that answers the automation message.
inline bool Click(HWND window, const std::string& name) {
  platform::AutomationRequest request;
  request.action = platform::AutomationRequest::Action::kInvoke;
  request.name = name;
  SendMessageA(window, WM_AUTOMATION, 0, reinterpret_cast<LPARAM>(&request));
  return request.found;
}

// Enters `value` into a part as a person would; the error that stopped it, "" when done.
inline std::string Set(HWND window, const std::string& name, const std::string& value) {
  platform::AutomationRequest request;
  request.action = platform::AutomationRequest::Action::kSet;
  request.name = name;
  request.value = value;
  SendMessageA(window, WM_AUTOMATION, 0, reinterpret_cast<LPARAM>(&request));
  if (!request.found && request.error.empty()) return "no part " + name;
  return request.error;
}

inline std::vector<platform::AutomationElement> Parts(HWND window) {
  platform::AutomationRequest request;
  SendMessageA(window, WM_AUTOMATION, 0, reinterpret_cast<LPARAM>(&request));
  return request.elements;
}

inline platform::AutomationElement Part(HWND window, const std::string& name) {
  for (const platform::AutomationElement& part : Parts(window))
    if (part.name == name) return part;
  ADD_FAILURE() << "no part " << name;
  return {};
}

// Start-up's state with the English texts, every button shown and a settings file of its own;
// the message boxes and modal windows of the test recorded and answered here.
class ToolbarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ResetMachine();
    platform::SetSystemCodePage(1252);
    browser::SharedState& state = browser::SharedState::Get();
    state.Clear();
    const std::string ini = (dir_ / "Kestrova.ini").string();
    state.OpenSettingsIni(
        std::make_unique<engine::TMemIniFile2>(engine::WideString(ini.begin(), ini.end())));
    state.Update([](browser::Settings& s) {
      s.system_code_page = 1252;
      s.helper_enabled = true;
      s.show_clip_btn = true;
      s.show_zoom_btn = true;
      s.zoom_increment = 10;
      s.auto_zoom_default = 100;
    });
    platform::SetMessageBoxHandler([this](const platform::MessageBoxCall& call) {
      boxes_.push_back(call);
      return IDOK;
    });
    site_ = MakeWindow("BandSite");
    ASSERT_TRUE(site_);
  }

  void TearDown() override {
    form_.reset();
    platform::SetModalWindowHandler(nullptr);
    platform::SetMessageBoxHandler(nullptr);
    DestroyWindow(site_);
    platform::PumpMessages();
    browser::SharedState::Get().Clear();
    platform::ResetMachine();
  }

  static void Change(const std::function<void(browser::Settings&)>& change) {
    browser::SharedState::Get().Update(change);
  }
  static browser::Settings Now() { return browser::SharedState::Get().Snapshot(); }

  // The settings file as the last flush left it.
  std::string SettingsFile() const {
    std::ifstream in(dir_ / "Kestrova.ini", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // A toolbar form in the site window.
  void Make() {
    form_ = CreateBandForm(site_);
    ASSERT_TRUE(form_);
    window_ = form_->Handle();
  }

  platform::testing::TempFolder temp_{"kestrova-ui"};
  fs::path dir_ = temp_.dir();
  HWND site_ = nullptr;
  std::vector<platform::MessageBoxCall> boxes_;
  std::unique_ptr<browser::BandFormPort> form_;
  HWND window_ = nullptr;
};

}  // namespace ui::testing
