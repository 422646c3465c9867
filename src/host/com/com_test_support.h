// What the COM objects' tests share: opening fixture pages as browsers, fetching the
// document through the interfaces, and writing a page out to read its bytes.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "host/com/open_browser.h"
#include "host/dom/html_writer.h"
#include "host/test_support.h"
#include "platform/browser/html_document.h"
#include "platform/browser/ole_container.h"
#include "platform/com/bstr.h"

namespace host::com::testing {

inline const std::string kPages = std::string(KESTROVA_SOURCE_DIR) + "/tests/data/pages/";

inline platform::ComPtr<IWebBrowser2> Open(const std::string& page) {
  std::string error;
  platform::ComPtr<IWebBrowser2> browser = OpenBrowser(kPages + page, 936, error);
  EXPECT_TRUE(browser) << error;
  return browser;
}

inline platform::ComPtr<IHTMLDocument2> DocumentObject(IWebBrowser2* browser) {
  platform::ComPtr<IDispatch> dispatch;
  platform::ComPtr<IHTMLDocument2> document;
  EXPECT_EQ(browser->get_Document(dispatch.Put()), S_OK);
  if (dispatch) {
    EXPECT_EQ(dispatch.As(&document), S_OK);
  }
  return document;
}

// The text of a BSTR out parameter, freed.
template <typename Call>
std::u16string Text(Call call) {
  platform::Bstr text;
  EXPECT_EQ(call(text.Put()), S_OK);
  return std::u16string(text.view());
}

// The identity of an object, for comparing objects reached two ways.
inline IUnknown* Identity(IUnknown* object) {
  platform::ComPtr<IUnknown> unknown;
  if (!object || FAILED(object->QueryInterface(IID_IUnknown, unknown.PutVoid()))) return nullptr;
  return unknown.Get();  // still held by `object`
}

// The page's bytes as the host writes them.
inline std::string Saved(IWebBrowser2* browser) {
  host::testing::TempFolder folder;
  std::string error;
  const std::string out = folder.Path("page.html");
  EXPECT_TRUE(dom::WriteDocument(*DocumentOf(browser), out, error)) << error;
  std::ifstream in(out, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace host::com::testing
