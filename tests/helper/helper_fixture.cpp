/*
 * Gives each helper test a fresh machine, known settings and a blank top browser, then lets the
 * test act on pages and read results back through the browser's COM interfaces. A test changes
 * settings, calls Attach to site a helper on the top browser, and shows a page with Navigate or
 * Load. The free functions then read or set text, properties, form fields and the clipboard.
 * Settings live in one shared state that outlasts a test, so both set-up and tear-down clear it.
 */
#include "helper_fixture.h"

#include "browser/com_check.h"
#include "host/com/open_browser.h"
#include "host/console_text.h"
#include "host/dom/form_controls.h"
#include "host/navigation.h"
#include "platform/browser/html_document.h"
#include "platform/browser/html_style.h"
#include "platform/com/bstr.h"
#include "platform/com/guid.h"
#include "platform/com/variant.h"
#include "platform/machine.h"
#include "platform/win32/clipboard.h"
#include "platform/win32/global_memory.h"

namespace helper_test {

using browser::OleCheck;

std::string PagePath(const std::string& page) {
  const std::string root = KESTROVA_SOURCE_DIR "/tests/data/pages/";
  return root + (page.find('/') == std::string::npos ? "helper/" + page : page);
}

void HelperTest::SetUp() {
  platform::ResetMachine();
  browser::SharedState::Get().Clear();
  Change([](browser::Settings& s) {
    s.system_code_page = 936;
    s.convert_on_submit = true;
    s.zoom_increment = 10;
    s.auto_zoom_default = 100;
  });
  top_ = host::com::MakeBlankBrowser();
}

void HelperTest::TearDown() {
  // The helper is detached while its browser is still open, then released, and only then is the
  // browser closed. A test that never attached has no site to clear.
  if (site_) site_->SetSite(nullptr);
  site_.Reset();
  host::com::CloseBrowser(top_.Get());
  top_.Reset();
  browser::SharedState::Get().Clear();
  platform::ResetMachine();
}

void HelperTest::Change(const std::function<void(browser::Settings&)>& change) {
  browser::SharedState::Get().Update(change);
}

void HelperTest::Attach() {
  // Tests call this repeatedly in loops; the earlier helper is unsited first so that two helpers
  // are not sited on the same browser.
  if (site_) site_->SetSite(nullptr);
  ASSERT_EQ(browser::CreateBrowserHelper(IID_IObjectWithSite, site_.PutVoid()), S_OK);
  ASSERT_EQ(site_->SetSite(top_.Get()), S_OK);
}

browser::TIEBrowserHelper& HelperTest::helper() const {
  // The downcast holds because Attach fills site_ from CreateBrowserHelper; call Attach first.
  return *static_cast<browser::TIEBrowserHelper*>(site_.Get());
}

void HelperTest::Navigate(const std::string& page) {
  std::string error;
  // A failed ASSERT returns from this method only, so the calling test still runs on.
  ASSERT_EQ(host::Navigate(top_.Get(), PagePath(page), 936, error), host::NavigationOutcome::kDone)
      << error;
}

void HelperTest::Load(const std::string& page) {
  std::string error;
  std::shared_ptr<host::com::Page> loaded = host::com::LoadPage(PagePath(page), 936, error);
  ASSERT_TRUE(loaded) << error;
  host::com::ShowPage(top_.Get(), std::move(loaded));
}

ComPtr<IWebBrowser2> HelperTest::Browser(int n) const {
  const auto browsers = host::com::PageBrowsers(top_.Get());
  EXPECT_LT(static_cast<std::size_t>(n), browsers.size());
  // EXPECT_LT records a failure without stopping, so the range is tested again here and a null
  // pointer returned. A negative n becomes a huge unsigned value and fails the same test.
  return static_cast<std::size_t>(n) < browsers.size() ? browsers[n] : nullptr;
}

namespace {

ComPtr<IHTMLDocument2> Document(IWebBrowser2* browser) {
  ComPtr<IDispatch> dispatch;
  ComPtr<IHTMLDocument2> document;
  OleCheck(browser->get_Document(dispatch.Put()));
  OleCheck(dispatch.As(&document));
  return document;
}

ComPtr<IHTMLStyle3> BodyStyle(IWebBrowser2* browser) {
  ComPtr<IHTMLElement> body;
  OleCheck(Document(browser)->get_body(body.Put()));
  ComPtr<IHTMLStyle> style;
  OleCheck(body->get_style(style.Put()));
  ComPtr<IHTMLStyle3> style3;
  OleCheck(style.As(&style3));
  return style3;
}

}  // namespace

std::u16string BodyText(IWebBrowser2* browser) {
  ComPtr<IHTMLElement> body;
  OleCheck(Document(browser)->get_body(body.Put()));
  platform::Bstr text;
  OleCheck(body->get_innerText(text.Put()));
  return std::u16string(text.view());
}

std::u16string Charset(IWebBrowser2* browser) {
  platform::Bstr text;
  OleCheck(Document(browser)->get_charset(text.Put()));
  return std::u16string(text.view());
}

void SetCharset(IWebBrowser2* browser, std::u16string_view charset) {
  platform::Bstr text(charset);
  OleCheck(Document(browser)->put_charset(text.Get()));
}

std::u16string Property(IWebBrowser2* browser, std::u16string_view name) {
  platform::Bstr key(name);
  platform::Variant value;
  OleCheck(browser->GetProperty(key.Get(), value.Put()));
  // A value that is not a string reads as empty, so a missing property and an empty one look
  // alike.
  return value->vt == VT_BSTR ? std::u16string(platform::BstrView(value->bstrVal)) : u"";
}

void SetProperty(IWebBrowser2* browser, std::u16string_view name, std::u16string_view value) {
  platform::Bstr key(name);
  platform::Variant text = platform::Variant::Adopt(platform::VariantBstr(value));
  OleCheck(browser->PutProperty(key.Get(), *text));
}

bool HasHelperProperty(IWebBrowser2* browser) {
  // The helper's property is named by its class ID in string form, and counts only when it holds a
  // non-null object.
  platform::Bstr key(platform::WideStringFromGUID(browser::kHelperClsid));
  platform::Variant value;
  OleCheck(browser->GetProperty(key.Get(), value.Put()));
  return value->vt == VT_DISPATCH && value->pdispVal;
}

std::u16string Zoom(IWebBrowser2* browser) {
  platform::Variant zoom;
  OleCheck(BodyStyle(browser)->get_zoom(zoom.Put()));
  // Without a string value the zoom reads as empty, which tests use to show that no zoom was
  // applied.
  return zoom->vt == VT_BSTR ? std::u16string(platform::BstrView(zoom->bstrVal)) : u"";
}

host::com::PageForm Form(IWebBrowser2* top, int n) {
  const auto forms = host::com::PageForms(top);
  EXPECT_LE(static_cast<std::size_t>(n), forms.size());
  // Forms count from 1, so n = 2 reads index 1. An n out of range makes at() throw, ending the
  // test instead of reading past the list.
  return forms.at(static_cast<std::size_t>(n - 1));
}

namespace {

host::dom::Node& Field(const host::com::PageForm& form, const std::string& name) {
  // Widened byte by byte, so only ASCII field names match.
  const std::u16string wanted(name.begin(), name.end());
  for (host::dom::Node* control : host::dom::FormControls(*form.form))
    if (const std::u16string* value = control->GetAttribute("name"); value && *value == wanted)
      return *control;
  throw std::runtime_error("no field " + name);
}

}  // namespace

std::u16string FieldValue(const host::com::PageForm& form, const std::string& name) {
  return host::dom::ControlValue(Field(form, name));
}

void Type(const host::com::PageForm& form, const std::string& name, std::u16string_view text) {
  host::dom::SetControlValue(Field(form, name), std::u16string(text));
}

std::u16string ClipboardText() {
  if (!OpenClipboard(nullptr)) return u"<cannot open>";
  std::u16string text = u"<none>";
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    const auto* units = static_cast<const char16_t*>(GlobalLock(data));
    // The text is copied up to its terminating null while the block is locked. The clipboard keeps
    // ownership of the handle, so it is unlocked but not freed.
    text.assign(units, std::char_traits<char16_t>::length(units));
    GlobalUnlock(data);
  }
  CloseClipboard();
  return text;
}

void SetClipboardText(std::u16string_view text) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  // Room for the terminating null, at two bytes a unit: two characters such as 头发 take (2 + 1) * 2
  // = 6 bytes. The clipboard requires a movable block.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * 2);
  auto* units = static_cast<char16_t*>(GlobalLock(block));
  std::copy(text.begin(), text.end(), units);
  units[text.size()] = u'\0';
  GlobalUnlock(block);
  // Once this succeeds the system owns the block, so it must not be freed here.
  SetClipboardData(CF_UNICODETEXT, block);
  CloseClipboard();
}

std::string Utf8(std::u16string_view text) {
  return host::Utf16ToUtf8(text);
}

}  // namespace helper_test
