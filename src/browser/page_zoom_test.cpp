// Zoom on real pages opened by the host's browser objects.
#include "browser/page_zoom.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>

#include "browser/com_check.h"
#include "browser/frames.h"
#include "browser/shared_state.h"
#include "browser/url_mask.h"
#include "host/com/open_browser.h"
#include "host/dom/document.h"
#include "platform/browser/html_document.h"
#include "platform/com/variant.h"
#include "platform/machine.h"
#include "platform/testing/temp_folder.h"

namespace browser {
namespace {

namespace fs = std::filesystem;
using platform::ComPtr;

// Tests share the process-wide SharedState, so the fixture puts known settings in place before
// each one and zeroes them after it. Pages are real files opened through COM, and their zoom is
// read back from the document, not taken from what the tested functions return.
class PageZoomTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ResetMachine();
    Settings(10, {}, 100);
  }
  void TearDown() override {
    Settings(0, {}, 0);
    platform::ResetMachine();
  }

  // Inside the class this name hides the type, hence the qualified `browser::Settings` in the
  // lambda. One Update changes all three fields and leaves the others alone.
  static void Settings(std::int32_t increment, std::vector<TAutoZoomEntry> list,
                       std::int32_t default_zoom) {
    SharedState::Get().Update([&](browser::Settings& s) {
      s.zoom_increment = increment;
      s.auto_zoom_list = std::move(list);
      s.auto_zoom_default = default_zoom;
    });
  }

  // Writes a page whose body has the inline style `style` (no style attribute when empty).
  void WritePage(const std::string& name, const std::string& style,
                 const std::string& content = "text") {
    // The temporary stream is destroyed at the end of the statement, which closes the file before
    // Open reads it. `style` goes in unescaped, so it must hold no double quote.
    std::ofstream(dir_ / name, std::ios::binary)
        << "<html><head><title>t</title></head><body"
        << (style.empty() ? "" : " style=\"" + style + "\"") << ">" << content << "</body></html>";
  }

  ComPtr<IWebBrowser2> Open(const std::string& name) {
    std::string error;
    ComPtr<IWebBrowser2> browser = host::com::OpenBrowser((dir_ / name).string(), 936, error);
    // An ASSERT needs a function returning void, so a failed open is recorded with EXPECT and the
    // null pointer is returned.
    EXPECT_TRUE(browser) << error;
    return browser;
  }

  ComPtr<IWebBrowser2> Page(const std::string& style) {
    WritePage("page.html", style);
    return Open("page.html");
  }

  // The body's zoom as the product reads it.
  static std::u16string Zoom(IWebBrowser2* browser) {
    ComPtr<IDispatch> dispatch;
    ComPtr<IHTMLDocument2> document;
    ComPtr<IHTMLElement> body;
    ComPtr<IHTMLStyle> style;
    ComPtr<IHTMLStyle3> zoom_style;
    OleCheck(browser->get_Document(dispatch.Put()));
    OleCheck(dispatch.As(&document));
    OleCheck(document->get_body(body.Put()));
    OleCheck(body->get_style(style.Put()));
    OleCheck(style.As(&zoom_style));
    platform::Variant zoom;
    OleCheck(zoom_style->get_zoom(zoom.Put()));
    // Reads bstrVal without looking at the variant's type, so the zoom has to come back as a
    // string. Unlike the product's reader, this does not turn an empty zoom into "100%". The text
    // is copied out before `zoom` is destroyed.
    return std::u16string(platform::BstrView(zoom->bstrVal));
  }

  // The body's style attribute as the page has it: a write rewrites it in the host's own form.
  static std::u16string StyleAttribute(IWebBrowser2* browser) {
    const std::u16string* style = host::com::DocumentOf(browser)->body()->GetAttribute("style");
    // A missing attribute gets its own marker, which keeps it distinct from an empty one.
    return style ? *style : u"<none>";
  }

  // Must stay above `dir_`, whose initialiser calls it: members are initialised in the order of
  // declaration.
  platform::testing::TempFolder temp_{"kestrova-zoom"};
  fs::path dir_ = temp_.dir();
};

// For "150x" the last character is dropped and 150 - 10 gives 140. For "-50%" the sum is -40,
// raised to 10. "1.5" loses its 5, and the "." left in "1." is no digit, so the answer is 100 and
// the page keeps "1.5".
TEST_F(PageZoomTest, StepZoomReadsStepsAndWrites) {
  const struct {
    const char* style;
    std::int32_t increment;
    bool zoom_in;
    // The returned number and the page's text are checked separately, because they differ when the
    // zoom cannot be read: 100 is returned while the old text stays.
    std::int64_t result;
    std::u16string zoom;
  } cases[] = {
      {"zoom: 100%", 10, true, 110, u"110%"},
      {"zoom: 100%", 10, false, 90, u"90%"},
      {"zoom: 500%", 100, true, 600, u"600%"},
      {"", 10, true, 110, u"110%"},             // no zoom reads as 100%
      {"zoom: 150x", 10, false, 140, u"140%"},  // the last character goes, whatever it is
      {"zoom: +150%", 25, true, 175, u"175%"},
      // Never below 10%.
      {"zoom: 15%", 10, false, 10, u"10%"},
      {"zoom: -50%", 10, true, 10, u"10%"},
      // Not a whole number before the last character: nothing written.
      {"zoom: 1.5", 10, true, 100, u"1.5"},
      {"zoom: normal", 10, true, 100, u"normal"},
      {"zoom: %", 10, true, 100, u"%"},
      {"zoom: 1 0%", 10, true, 100, u"1 0%"},
      // Beyond 32 bits the arithmetic does not wrap, beyond 64 it saturates.
      {"zoom: 99999999999%", 10, true, 100000000009, u"100000000009%"},
      {"zoom: 2147483647%", 10, true, 2147483657, u"2147483657%"},
      {"zoom: 99999999999999999999999%", 10, true, std::numeric_limits<std::int64_t>::max(),
       u"9223372036854775807%"},
  };
  for (const auto& c : cases) {
    Settings(c.increment, {}, 100);
    ComPtr<IWebBrowser2> page = Page(c.style);
    EXPECT_EQ(StepZoom(page.Get(), c.zoom_in), c.result) << c.style;
    EXPECT_EQ(Zoom(page.Get()), c.zoom) << c.style;
  }

  // No upper limit.
  Settings(100, {}, 100);
  ComPtr<IWebBrowser2> page = Page("zoom: 500%");
  // One page is stepped three times, so each step has to read the text that the step before it
  // wrote.
  for (std::int64_t expected : {600, 700, 800}) EXPECT_EQ(StepZoom(page.Get(), true), expected);
  EXPECT_EQ(Zoom(page.Get()), u"800%");
}

TEST_F(PageZoomTest, SetZoomWritesOnlyAChange) {
  // The upper-case spelling is the witness: a write would put the attribute into the host's own
  // form, so finding it unchanged proves that none happened.
  ComPtr<IWebBrowser2> page = Page("ZOOM:100%");
  SetZoom(page.Get(), 100);
  EXPECT_EQ(StyleAttribute(page.Get()), u"ZOOM:100%");
  SetZoom(page.Get(), 120);
  EXPECT_EQ(Zoom(page.Get()), u"120%");

  // A page without a zoom is at 100% already.
  ComPtr<IWebBrowser2> plain = Page("");
  SetZoom(plain.Get(), 100);
  EXPECT_EQ(StyleAttribute(plain.Get()), u"<none>");
  SetZoom(plain.Get(), 99999999999);
  EXPECT_EQ(Zoom(plain.Get()), u"99999999999%");
}

TEST_F(PageZoomTest, FramesStepTheirOwnPageAndSetTheTopPage) {
  WritePage("inner.html", "zoom: 150%");
  WritePage("top.html", "zoom: 130%", "<iframe src=\"inner.html\"></iframe>");
  ComPtr<IWebBrowser2> top = Open("top.html");
  // The frame's browser is passed to all three functions below. StepZoom works on the browser it
  // is given, while SetZoom and ApplyAutoZoom first go up to the top-level one.
  ComPtr<IWebBrowser2> frame = GetFrameBrowser(top.Get(), 0);
  ASSERT_TRUE(frame);

  EXPECT_EQ(StepZoom(frame.Get(), true), 160);
  EXPECT_EQ(Zoom(frame.Get()), u"160%");
  EXPECT_EQ(Zoom(top.Get()), u"130%");

  SetZoom(frame.Get(), 90);
  EXPECT_EQ(Zoom(top.Get()), u"90%");
  EXPECT_EQ(Zoom(frame.Get()), u"160%");

  Settings(10, {{70, "http://host/*"}}, 100);
  // The URL belongs to the frame, yet the top page gets the 70. The default of 100 would show if
  // the pattern had not matched.
  ApplyAutoZoom(frame.Get(), "http://host/inner.html");
  EXPECT_EQ(Zoom(top.Get()), u"70%");
  EXPECT_EQ(Zoom(frame.Get()), u"160%");
}

TEST_F(PageZoomTest, PagesThatCannotBeZoomedAreLeftAlone) {
  EXPECT_EQ(StepZoom(nullptr, true), 100);
  SetZoom(nullptr, 50);
  Settings(10, {{70, "[bad"}}, 100);
  ApplyAutoZoom(nullptr, "http://host/");  // not even the pattern is looked at

  // Pointers to members let one loop switch on a single fault at a time, each breaking a different
  // step on the way from the browser to the body's style.
  bool host::com::FaultPlan::*const faults[] = {
      &host::com::FaultPlan::document_fails,
      &host::com::FaultPlan::null_body,
      &host::com::FaultPlan::null_style,
  };
  for (bool host::com::FaultPlan::*fault : faults) {
    ComPtr<IWebBrowser2> page = Page("zoom: 130%");
    host::com::FaultsOf(page.Get())->*fault = true;
    // The failure comes before any zoom is read, so the answer is the initial 100 and not 140.
    EXPECT_EQ(StepZoom(page.Get(), true), 100);
    SetZoom(page.Get(), 50);
    // Cleared before the check, since Zoom makes the same COM calls and would throw on the fault
    // itself.
    host::com::FaultsOf(page.Get())->*fault = false;
    EXPECT_EQ(Zoom(page.Get()), u"130%");
  }
}

TEST_F(PageZoomTest, ApplyAutoZoomMatchesTheUrlInItsPatternForm) {
  const struct {
    unsigned code_page;
    const char* url;
    const char* matched;
  } cases[] = {
      {936, "C:\\Docs\\A.htm", "file:///c:/docs/a.htm"},
      {936, "file://C:\\Docs\\A.htm", "file:///c:/docs/a.htm"},
      {936, "FILE://C:\\Docs\\A.htm", "file:///c:/docs/a.htm"},
      {936, "http://Host", "http://host/"},
      {936, "http://host/news/", "http://host/news/"},
      {936, "HTTP://host/News", "http://host/news"},
      {936, "about:blank", "about:blank"},
      // 功 in Big5 ends in the byte of "\"; the GBK character B0 41 ends in "A".
      {950, "C:\\\xA5\x5C\\A.htm", "file:///c:/\xA5\x5C/a.htm"},
      {936, "HTTP://HOST/\xB0\x41.htm", "http://host/\xB0\x41.htm"},
      // The system's lower case, on the URL and on the pattern alike: HÄUSER under 1252.
      {1252, "http://H\xC4USER/", "http://h\xE4user/"},
      {1252, "http://h\xE4user/", "http://H\xC4USER/"},
  };
  for (const auto& c : cases) {
    // Set before the zoom is applied, because lower-casing and the search for backslashes depend
    // on the system code page.
    platform::SetSystemCodePage(c.code_page);
    // 123 can only come from the entry: a failed match would give the default 77.
    Settings(10, {{123, c.matched}}, 77);
    ComPtr<IWebBrowser2> page = Page("zoom: 100%");
    ApplyAutoZoom(page.Get(), c.url);
    EXPECT_EQ(Zoom(page.Get()), u"123%") << c.url;
  }
}

TEST_F(PageZoomTest, ApplyAutoZoomTakesTheLastMatchingEntry) {
  const struct {
    const char* url;
    std::u16string zoom;
  } cases[] = {
      {"http://host/news/today.htm", u"150%"},
      {"http://host/sport/", u"120%"},
      {"http://HOST", u"120%"},
      {"http://elsewhere/news/", u"80%"},
  };
  for (const auto& c : cases) {
    Settings(10, {{120, "http://host/*"}, {150, "http://host/news/*"}}, 80);
    ComPtr<IWebBrowser2> page = Page("");
    ApplyAutoZoom(page.Get(), c.url);
    EXPECT_EQ(Zoom(page.Get()), c.zoom) << c.url;
  }
  // The same patterns entered the other way round: the wider one, entered later, wins.
  Settings(10, {{150, "http://host/news/*"}, {120, "http://host/*"}}, 80);
  ComPtr<IWebBrowser2> page = Page("");
  ApplyAutoZoom(page.Get(), "http://host/news/today.htm");
  EXPECT_EQ(Zoom(page.Get()), u"120%");
}

TEST_F(PageZoomTest, InvalidPatternStopsTheSearchWhenReached) {
  // The search runs from the last entry to the first. The "other" URL stops at 140 without
  // reaching the invalid pattern; the "host" URL passes 140 and meets the invalid pattern before
  // 120.
  Settings(10, {{120, "http://host/*"}, {130, "http://[bad"}, {140, "HTTP://Other/*"}}, 80);
  ComPtr<IWebBrowser2> page = Page("zoom: 100%");
  // Found before the invalid pattern is reached (patterns are lower-cased for matching).
  ApplyAutoZoom(page.Get(), "http://other/x.htm");
  EXPECT_EQ(Zoom(page.Get()), u"140%");
  try {
    ApplyAutoZoom(page.Get(), "http://host/x.htm");
    ADD_FAILURE() << "the invalid pattern was passed over";
  } catch (const InvalidMask& e) {
    EXPECT_STREQ(e.what(), "'http://[bad' is an invalid mask at (8)");
  }
  // The exception leaves ApplyAutoZoom before it calls SetZoom, so the 140 from the first call
  // remains.
  EXPECT_EQ(Zoom(page.Get()), u"140%");
}

}  // namespace
}  // namespace browser
