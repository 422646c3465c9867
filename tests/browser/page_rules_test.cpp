// The rules of page conversion that only a page built for them shows: where the helper is
// found, when the browser is stopped, the gates on kana, the charsets that stay, the passes of a
// text already in the target script, and the walks that go on past what they cannot convert.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "browser/document_text.h"
#include "browser/font_names.h"
#include "browser/frames.h"
#include "browser/link_encoding.h"
#include "browser/page_conversion.h"
#include "browser/wide_string_conversion.h"
#include "host/com/open_browser.h"
#include "host/console_text.h"
#include "host/dom/document.h"
#include "host/dom/html_loader.h"
#include "page_reading.h"
#include "platform/win32/code_page_strings.h"

namespace browser {
namespace {

using engine::cdToSimplified;
using engine::cdToTraditional;
using host::dom::Document;
using platform::ComPtr;

std::unique_ptr<Document> Parse(std::u16string_view html, const char* charset) {
  std::unique_ptr<Document> document = host::dom::ParseHtml(host::Utf16ToUtf8(html));
  document->set_charset(charset);
  return document;
}

ComPtr<IWebBrowser2> Page(std::u16string_view html, const char* charset = "gb2312") {
  return host::com::MakeBrowser(Parse(html, charset));
}

Document& DocumentOf(IWebBrowser2* browser) {
  return *host::com::DocumentOf(browser);
}

std::u16string Body(IWebBrowser2* browser) {
  return host::dom::InnerText(*DocumentOf(browser).body());
}

using PageRulesTest = page_reading::PageSettingsTest;

// A frame's browser holds no helper property; page conversion asks the top browser for it.
TEST_F(PageRulesTest, AFrameFindsTheHelperOnTheTopBrowser) {
  Settings(true, true);
  for (const bool published : {true, false}) {
    // A Unicode page keeps its charset, so only the GB frame has forms to watch.
    auto top = Parse(u"<p>\u8FD9\u662F</p><iframe></iframe>", "utf-8");
    host::dom::ElementsByTagName(*top, "iframe")[0]->set_content_document(
        Parse(u"<p>\u8FD9\u662F</p>", "gb2312"));
    ComPtr<IWebBrowser2> browser = host::com::MakeBrowser(std::move(top));
    ComPtr<page_reading::FakeHelper> helper;
    if (published) helper = page_reading::PublishHelper(browser.Get());
    ConvertPageWithFrames(browser.Get(), cdToTraditional, true, false);
    ComPtr<IWebBrowser2> frame = GetFrameBrowser(browser.Get(), 0);
    ASSERT_TRUE(frame);
    EXPECT_EQ(DocumentOf(frame.Get()).charset(), "big5");
    if (!published) continue;
    ASSERT_EQ(helper->hooked.size(), 1u);
    ComPtr<IUnknown> hooked, expected;
    helper->hooked[0]->QueryInterface(IID_IUnknown, hooked.PutVoid());
    frame->QueryInterface(IID_IUnknown, expected.PutVoid());
    EXPECT_EQ(hooked.Get(), expected.Get()) << "the frame's own browser is watched";
  }
}

// Only the user's own conversion has the helper watch the forms, and only it stops a page, and
// only one still loading.
TEST_F(PageRulesTest, TheUsersConversionAloneStopsALoadingPageAndHooksItsForms) {
  Settings(true, true);
  const struct {
    bool forced;
    READYSTATE state;
    int stops;
    std::size_t hooked;
  } cases[] = {
      {true, READYSTATE_LOADING, 1, 1},   {true, READYSTATE_INTERACTIVE, 1, 1},
      {true, READYSTATE_COMPLETE, 0, 1},  {false, READYSTATE_INTERACTIVE, 0, 0},
      {false, READYSTATE_COMPLETE, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "forced " << c.forced << " state " << c.state);
    ComPtr<IWebBrowser2> page = Page(u"<p>\u8FD9\u662F</p>");
    host::com::SetReadyState(page.Get(), c.state);
    auto helper = page_reading::PublishHelper(page.Get());
    ConvertPage(page.Get(), cdToTraditional, c.forced, false);
    EXPECT_EQ(DocumentOf(page.Get()).charset(), "big5");
    EXPECT_EQ(host::com::StopCalls(page.Get()), c.stops);
    EXPECT_EQ(helper->hooked.size(), c.hooked);
  }
}

// Kana: a body with at least as much kana as Han is Japanese, left alone unless the user asks;
// a title with as much kana as Han is never converted.
TEST_F(PageRulesTest, KanaKeepsABodyUnlessForcedAndATitleAlways) {
  const struct {
    const char16_t* title;
    const char16_t* body;
    bool forced;
    const char16_t* title_after;
    const char16_t* body_after;
  } cases[] = {
      // 漢 among more kana.
      {u"t", u"\u3042\u3044\u3046\u6F22", false, u"t", u"\u3042\u3044\u3046\u6F22"},
      {u"t", u"\u3042\u3044\u3046\u6F22", true, u"t", u"\u3042\u3044\u3046\u6C49"},
      // Titles of two Han (漢語) and two or one kana.
      {u"\u6F22\u8A9E\u3042\u3044", u"\u6F22", true, u"\u6F22\u8A9E\u3042\u3044", u"\u6C49"},
      {u"\u6F22\u8A9E\u3042", u"\u6F22", true, u"\u6C49\u8BED\u3042", u"\u6C49"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(host::Utf16ToUtf8(c.title) + " " + host::Utf16ToUtf8(c.body));
    ComPtr<IWebBrowser2> page =
        Page(std::u16string(u"<title>") + c.title + u"</title><p>" + c.body + u"</p>", "utf-8");
    ConvertPage(page.Get(), cdToSimplified, c.forced, false);
    EXPECT_EQ(DocumentOf(page.Get()).title(), c.title_after);
    EXPECT_EQ(Body(page.Get()), c.body_after);
  }
}

// Big5 text on a page declared GB shows as kana in GBK; it is mislabelled, and so converted
// even though its text looks Japanese.
TEST_F(PageRulesTest, AMislabelledPagePassesTheKanaGate) {
  const std::u16string text = u"\u4E2D\u6587\u4E4B\u5929\u65E5\u6708\u516C\u5206\u6587\u5B57";
  std::string big5;
  platform::WideToCodePage(950, text, big5);
  const std::u16string shown = *platform::CodePageToWide(936, big5);
  ComPtr<IWebBrowser2> page = Page(u"<p>" + shown + u"</p>");
  ASSERT_NE(Body(page.Get()), text);
  ConvertPage(page.Get(), cdToTraditional, false, false);
  EXPECT_EQ(page_reading::Property(page.Get(), kOrigCharsetProperty), u"big5");
  EXPECT_EQ(Body(page.Get()), text);  // repaired; in Traditional already
}

TEST_F(PageRulesTest, UnicodePagesKeepTheirCharset) {
  Settings(true, false);
  for (const char* charset : {"utf-8", "unicode", "unicodefffe"}) {
    ComPtr<IWebBrowser2> page = Page(u"<p>\u8FD9\u662F</p>", charset);
    ConvertPage(page.Get(), cdToTraditional, true, false);
    EXPECT_EQ(Body(page.Get()), u"\u9019\u662F") << charset;
    EXPECT_EQ(DocumentOf(page.Get()).charset(), charset);
  }
}

// A text in the page's own script goes through the other script and back; in the other
// script, straight to the target. 乾 comes back from Simplified 干 as 幹, 侭 as 尽.
TEST_F(PageRulesTest, TextAlreadyInTheTargetTakesTwoPasses) {
  const struct {
    engine::TConvDirection direction;
    engine::TTextEncoding mode;
    const char16_t* text;
    const char16_t* after;
  } cases[] = {
      {cdToTraditional, engine::teBig5, u"\u4E7E", u"\u5E79"},
      {cdToTraditional, engine::teGBK, u"\u4E7E", u"\u4E7E"},
      {cdToSimplified, engine::teGBK, u"\u4FAD", u"\u5C3D"},
      {cdToSimplified, engine::teBig5, u"\u4FAD", u"\u4FAD"},
  };
  for (const auto& c : cases) {
    ComPtr<IWebBrowser2> page = Page(std::u16string(u"<p>") + c.text + u"</p>");
    ConvertTextNodes(page_reading::DocumentElement(page.Get()).Get(), c.direction, false, c.mode);
    EXPECT_EQ(Body(page.Get()), c.after) << c.direction << " " << c.mode;
  }
}

TEST_F(PageRulesTest, AnElementWithoutAStyleDoesNotEndTheStyleWalk) {
  ComPtr<IWebBrowser2> page = Page(
      u"<p style=\"font-family: \u5B8B\u4F53\">a</p><div style=\"font-family: "
      u"\u5B8B\u4F53\">b</div>");
  host::com::FaultsOf(page.Get())->null_style_tag = "p";
  ConvertInlineStyles(page_reading::HtmlDocument(page.Get()).Get(), cdToTraditional, engine::teGBK,
                      false);
  const auto divs = host::dom::ElementsByTagName(DocumentOf(page.Get()), "div");
  ASSERT_EQ(divs.size(), 1u);
  EXPECT_EQ(*divs[0]->GetAttribute("style"), u"font-family: \u7D30\u660E\u9AD4");  // 細明體
}

// On a mislabelled page a local link is repaired and written back as characters.
TEST_F(PageRulesTest, LocalLinksOfAMislabelledPageAreRepaired) {
  std::string error;
  ComPtr<IWebBrowser2> page =
      host::com::OpenBrowser(KESTROVA_SOURCE_DIR "/tests/data/pages/walkers/gbk.html", 936, error);
  ASSERT_TRUE(page) << error;
  const auto links = host::dom::ElementsByTagName(DocumentOf(page.Get()), "a");
  ASSERT_GE(links.size(), 4u);
  const std::u16string file_link = *links[2]->GetAttribute("href");
  const std::u16string local_link = *links[3]->GetAttribute("href");
  ConvertLinks(page_reading::HtmlDocument(page.Get()).Get(), engine::teGBK, true);
  for (const auto& [link, before] :
       {std::pair{links[2], file_link}, std::pair{links[3], local_link}}) {
    engine::WideString repaired;
    FixCodePage(before, engine::teGBK, repaired);
    ASSERT_NE(repaired, before);
    EXPECT_EQ(*link->GetAttribute("href"), repaired);
  }
}

}  // namespace
}  // namespace browser
