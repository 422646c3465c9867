// Page conversion on real pages opened by the host's browser objects: the gates, the recorded
// character set, the declared character set afterwards, the frames and the helper's call.
#include "browser/page_conversion.h"

#include <gtest/gtest.h>

#include <string>

#include "browser/com_check.h"
#include "browser/frames.h"
#include "browser/helper_interface.h"
#include "browser/ids.h"
#include "browser/shared_state.h"
#include "host/com/open_browser.h"
#include "page_reading.h"
#include "platform/browser/html_document.h"
#include "platform/com/bstr.h"
#include "platform/com/com_object.h"

namespace browser {
namespace {

using engine::cdToSimplified;
using engine::cdToTraditional;
using platform::Bstr;
using platform::ComPtr;

using page_reading::Charset;
using page_reading::HtmlDocument;
using page_reading::Property;

ComPtr<IWebBrowser2> Open(const std::string& name) {
  return page_reading::OpenPage("page_conversion", name);
}

// Reads through the COM interface and copies the text out, because the Bstr that owns it ends with
// the call.
std::u16string Title(IWebBrowser2* browser) {
  Bstr text;
  OleCheck(HtmlDocument(browser)->get_title(text.Put()));
  return std::u16string(text.view());
}

std::u16string Body(IWebBrowser2* browser) {
  ComPtr<IHTMLElement> body;
  OleCheck(HtmlDocument(browser)->get_body(body.Put()));
  Bstr text;
  OleCheck(body->get_innerText(text.Put()));
  return std::u16string(text.view());
}

using PageConversionTest = page_reading::PageSettingsTest;

// Big5 already counts as Traditional, so an unforced run leaves the text alone and records no
// charset. Forcing the other direction then converts the same page.
TEST_F(PageConversionTest, PageAlreadyInTheTargetIsLeftUnlessForced) {
  ComPtr<IWebBrowser2> page = Open("big5.html");
  const std::u16string body = Body(page.Get());
  ConvertPage(page.Get(), cdToTraditional, false, true);
  EXPECT_EQ(Body(page.Get()), body);
  EXPECT_EQ(Property(page.Get(), kOrigCharsetProperty), u"");

  // The first argument lets a conversion the user asked for change the declared charset, which is
  // why the page ends as gb2312 below.
  Settings(true, false);
  ConvertPage(page.Get(), cdToSimplified, true, false);
  EXPECT_EQ(Title(page.Get()), u"\u4E2D\u56FD\u8BED\u8A00");  // 中国语言
  EXPECT_NE(Body(page.Get()).find(u"\u8FD9\u662F"), std::u16string::npos);
  EXPECT_EQ(Property(page.Get(), kOrigCharsetProperty), u"big5");  // lower-cased
  EXPECT_EQ(Charset(page.Get()), u"gb2312");

  // A second conversion, the other way, keeps what the first recorded.
  ConvertPage(page.Get(), cdToTraditional, true, false);
  EXPECT_EQ(Property(page.Get(), kOrigCharsetProperty), u"big5");
  EXPECT_EQ(Charset(page.Get()), u"big5");
}

// The text is Big5 that was decoded as GB. Repairing it already yields Traditional, and both the
// record and the declared charset become big5, the real one, although this is an automatic run,
// which leaves the charset of a correctly labelled page alone.
TEST_F(PageConversionTest, MislabelledPageIsRepairedAndRelabelled) {
  ComPtr<IWebBrowser2> page = Open("big5-as-gb.html");
  ConvertPage(page.Get(), cdToTraditional, false, true);
  EXPECT_NE(Body(page.Get()).find(u"\u9019\u662F"), std::u16string::npos);
  EXPECT_EQ(Property(page.Get(), kOrigCharsetProperty), u"big5");
  EXPECT_EQ(Charset(page.Get()), u"big5");
  EXPECT_EQ(Title(page.Get()), u"\u4E2D\u570B\u8A9E\u8A00");
}

// A charset that is neither Chinese nor Unicode holds back an unforced run, even one that is not
// automatic. When forced, the page is declared big5 and its old name is kept in the property.
TEST_F(PageConversionTest, UnknownCharsetOnlyWhenForced) {
  Settings(true, false);
  ComPtr<IWebBrowser2> page = Open("latin.html");
  const std::u16string body = Body(page.Get());
  ConvertPage(page.Get(), cdToTraditional, false, false);
  EXPECT_EQ(Body(page.Get()), body);
  EXPECT_EQ(Charset(page.Get()), u"iso-8859-1");

  ConvertPage(page.Get(), cdToTraditional, true, false);
  EXPECT_EQ(Property(page.Get(), kOrigCharsetProperty), u"iso-8859-1");
  EXPECT_EQ(Charset(page.Get()), u"big5");
}

TEST_F(PageConversionTest, JapaneseUnicodePageKeepsItsCharset) {
  Settings(true, true);
  ComPtr<IWebBrowser2> page = Open("japanese.html");
  const std::u16string body = Body(page.Get());
  const std::u16string title = Title(page.Get());
  ConvertPage(page.Get(), cdToTraditional, false, false);
  EXPECT_EQ(Body(page.Get()), body);
  EXPECT_EQ(Title(page.Get()), title);  // more kana than Han

  // Forcing does not override the kana test on the title, and the utf-8 declaration stays even
  // though the first setting permits a change.
  ConvertPage(page.Get(), cdToTraditional, true, false);
  EXPECT_EQ(Title(page.Get()), title);
  EXPECT_EQ(Charset(page.Get()), u"utf-8");
}

TEST_F(PageConversionTest, LoadingPageIsStoppedOnlyByTheUser) {
  Settings(true, false);
  ComPtr<IWebBrowser2> page = Open("big5.html");
  host::com::SetReadyState(page.Get(), READYSTATE_INTERACTIVE);
  // INTERACTIVE means the page is still loading. The automatic run must not cut that short; the
  // forced run stops it, and the count of 1 below covers both calls.
  ConvertPage(page.Get(), cdToSimplified, false, true);
  EXPECT_EQ(host::com::StopCalls(page.Get()), 0);
  ConvertPage(page.Get(), cdToSimplified, true, false);
  EXPECT_EQ(host::com::StopCalls(page.Get()), 1);
  EXPECT_EQ(Charset(page.Get()), u"gb2312");
}

TEST_F(PageConversionTest, FramesAreConvertedAndTheHelperFoundOnTheTop) {
  Settings(true, true);
  ComPtr<IWebBrowser2> top = Open("frames.html");
  ASSERT_EQ(GetFrameCount(top.Get()), 2);
  // Has to be in place before the conversion runs: its hooked list shows afterwards which
  // documents had it watch their forms.
  auto helper = page_reading::PublishHelper(top.Get());

  ConvertPageWithFrames(top.Get(), cdToTraditional, true, false);
  for (int i = 0; i < 2; ++i) {
    ComPtr<IWebBrowser2> frame = GetFrameBrowser(top.Get(), i);
    ASSERT_TRUE(frame);
    EXPECT_NE(Body(frame.Get()).find(u"\u9019\u662F"), std::u16string::npos) << i;
    EXPECT_EQ(Charset(frame.Get()), u"utf-8");
  }
  // Only the top document's character set changes, so only it has the helper watch forms.
  ASSERT_EQ(helper->hooked.size(), 1u);
  EXPECT_EQ(Charset(top.Get()), u"big5");
}

}  // namespace
}  // namespace browser
