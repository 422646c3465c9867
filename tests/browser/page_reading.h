// Opening a test page through the host's browser objects and reading back what page
// conversion leaves on it, through the interfaces the product uses.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "browser/com_check.h"
#include "browser/helper_interface.h"
#include "browser/ids.h"
#include "browser/shared_state.h"
#include "host/com/open_browser.h"
#include "platform/browser/html_document.h"
#include "platform/com/bstr.h"
#include "platform/com/com_object.h"
#include "platform/com/guid.h"
#include "platform/com/variant.h"

namespace browser::page_reading {

// `folder` under tests/data/pages/, read as on a GBK system.
inline platform::ComPtr<IWebBrowser2> OpenPage(std::string_view folder, const std::string& name) {
  std::string error;
  platform::ComPtr<IWebBrowser2> browser = host::com::OpenBrowser(
      std::string(KESTROVA_SOURCE_DIR "/tests/data/pages/") + std::string(folder) + "/" + name, 936,
      error);
  EXPECT_TRUE(browser) << error;
  return browser;
}

inline platform::ComPtr<IHTMLDocument2> HtmlDocument(IWebBrowser2* browser) {
  platform::ComPtr<IDispatch> dispatch;
  platform::ComPtr<IHTMLDocument2> document;
  OleCheck(browser->get_Document(dispatch.Put()));
  OleCheck(dispatch.As(&document));
  return document;
}

// The document element, as the text walk starts from it.
inline platform::ComPtr<IHTMLDOMNode> DocumentElement(IWebBrowser2* browser) {
  platform::ComPtr<IHTMLDocument3> document3;
  OleCheck(HtmlDocument(browser).As(&document3));
  platform::ComPtr<IHTMLElement> root;
  OleCheck(document3->get_documentElement(root.Put()));
  platform::ComPtr<IHTMLDOMNode> node;
  OleCheck(root.As(&node));
  return node;
}

inline std::u16string Charset(IWebBrowser2* browser) {
  platform::Bstr text;
  OleCheck(HtmlDocument(browser)->get_charset(text.Put()));
  return std::u16string(text.view());
}

// A string property of the browser; empty for any other kind of value.
inline std::u16string Property(IWebBrowser2* browser, std::u16string_view name) {
  platform::Bstr key(name);
  platform::Variant value;
  OleCheck(browser->GetProperty(key.Get(), value.Put()));
  return value->vt == VT_BSTR ? std::u16string(platform::BstrView(value->bstrVal)) : u"";
}

// The helper as page conversion sees it: its own interface, counting HookForms calls.
class FakeHelper : public platform::ComObject<IIEBrowserHelper> {
 public:
  HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return DISP_E_MEMBERNOTFOUND;
  }
  HRESULT HookForms(IWebBrowser2* browser) override {
    hooked.push_back(browser);
    return S_OK;
  }
  std::vector<IWebBrowser2*> hooked;

 protected:
  void* FindInterface(REFIID riid) override {
    return riid == IID_IDispatch ? static_cast<IDispatch*>(this) : nullptr;
  }
};

// A helper published on `browser` under the helper's property, as the helper publishes itself.
inline platform::ComPtr<FakeHelper> PublishHelper(IWebBrowser2* browser) {
  auto helper = platform::MakeComObject<FakeHelper>();
  platform::Bstr name(platform::WideStringFromGUID(kHelperClsid));
  platform::Variant value = platform::Variant::Adopt(platform::VariantDispatch(helper.Get()));
  OleCheck(browser->PutProperty(name.Get(), *value));
  return helper;
}

// Starts and ends every test with AlterWBCharset and the helper off, the settings that page
// conversion reads.
class PageSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { Settings(false, false); }
  void TearDown() override { Settings(false, false); }
  static void Settings(bool alter_charset, bool helper_enabled) {
    SharedState::Get().Update([&](browser::Settings& s) {
      s.alter_charset = alter_charset;
      s.helper_enabled = helper_enabled;
    });
  }
};

}  // namespace browser::page_reading
