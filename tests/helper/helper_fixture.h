// For the helper object's tests: a browser window of the host (its top-level browser starting on
// the empty page) with a helper object of the browser layer sited on it, the settings as
// start-up leaves them, and the pages, events and readings that the tests need.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "browser/browser_helper.h"
#include "browser/shared_state.h"
#include "host/com/browser_events.h"
#include "platform/browser/web_browser.h"
#include "platform/com/com_ptr.h"

namespace helper_test {

using platform::ComPtr;

// A page under tests/data/pages/helper/, or under tests/data/pages/ when it names a folder.
std::string PagePath(const std::string& page);

class HelperTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  static void Change(const std::function<void(browser::Settings&)>& change);

  // A new helper sited on the window's browser.
  void Attach();
  browser::TIEBrowserHelper& helper() const;
  IWebBrowser2* top() const { return top_.Get(); }

  // The page shown with the browser's usual events.
  void Navigate(const std::string& page);
  // The page shown with no event, loading; its browsers' URLs.
  void Load(const std::string& page);
  // The page's Nth browser (0 the top one, then the frames in document order).
  ComPtr<IWebBrowser2> Browser(int n) const;
  std::u16string Url(int n = 0) const { return host::com::BrowserUrl(Browser(n).Get()); }

  ComPtr<IWebBrowser2> top_;
  ComPtr<IObjectWithSite> site_;
};

// Readings of a page through the interfaces the product uses.
std::u16string BodyText(IWebBrowser2* browser);
std::u16string Charset(IWebBrowser2* browser);
void SetCharset(IWebBrowser2* browser, std::u16string_view charset);
std::u16string Property(IWebBrowser2* browser, std::u16string_view name);
void SetProperty(IWebBrowser2* browser, std::u16string_view name, std::u16string_view value);
bool HasHelperProperty(IWebBrowser2* browser);
std::u16string Zoom(IWebBrowser2* browser);
// The page's form `n` (from 1 over the page and its frames, as the stand-in browser counts).
host::com::PageForm Form(IWebBrowser2* top, int n);
// The value of the form's field `name`, and one typed into it.
std::u16string FieldValue(const host::com::PageForm& form, const std::string& name);
void Type(const host::com::PageForm& form, const std::string& name, std::u16string_view text);

// The clipboard's Unicode text ("<none>" without one), and new text for it.
std::u16string ClipboardText();
void SetClipboardText(std::u16string_view text);

// UTF-8 for messages.
std::string Utf8(std::u16string_view text);

}  // namespace helper_test
