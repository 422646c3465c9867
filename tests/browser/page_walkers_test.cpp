// The page walkers on real pages, opened by the host's browser objects and read back through
// the same interfaces that the product calls.
#include <gtest/gtest.h>

#include <string>

#include "browser/com_check.h"
#include "browser/document_text.h"
#include "browser/font_names.h"
#include "browser/link_encoding.h"
#include "browser/wide_string_conversion.h"
#include "host/com/open_browser.h"
#include "platform/com/bstr.h"

namespace browser {
namespace {

using engine::WideString;
using platform::ComPtr;

// The trailing slash matters, since Open appends the bare file name: "gbk.html" becomes
// ".../walkers/gbk.html".
const std::string kPages = KESTROVA_SOURCE_DIR "/tests/data/pages/walkers/";

// Keeps a reference to the browser next to the document, because the walkers take the document
// while the host's test controls, such as FaultsOf, take the browser.
struct OpenPage {
  ComPtr<IWebBrowser2> browser;
  ComPtr<IHTMLDocument2> document;
};

// The code page decides how the bytes of the file become characters, so it has to match the file:
// 936 for gbk.html, 950 for big5.html. Every test opens its own page, so changes made by one
// walker test are not seen by another.
OpenPage Open(const std::string& name, unsigned code_page) {
  OpenPage page;
  std::string error;
  page.browser = host::com::OpenBrowser(kPages + name, code_page, error);
  EXPECT_TRUE(page.browser) << error;
  ComPtr<IDispatch> dispatch;
  OleCheck(page.browser->get_Document(dispatch.Put()));
  // The browser hands out its document only as IDispatch, so the interface that the walkers take
  // has to be queried for.
  OleCheck(dispatch.As(&page.document));
  return page;
}

// getElementsByTagName belongs to IHTMLDocument3, hence the query before the call. The tests pick
// elements from the result by position, so adding or moving a tag in a test page shifts the
// indexes they use.
ComPtr<IHTMLElementCollection> Tag(IHTMLDocument2& document, std::u16string_view tag) {
  ComPtr<IHTMLDocument3> document3;
  OleCheck(ComPtr<IHTMLDocument2>(&document).As(&document3));
  ComPtr<IHTMLElementCollection> out;
  platform::Bstr name(tag);
  OleCheck(document3->getElementsByTagName(name.Get(), out.Put()));
  return out;
}

// Indexes count from zero. Only the text of the value is returned, so a check through this helper
// compares nothing else about the attribute.
WideString Attribute(IHTMLElementCollection& list, LONG i, std::u16string_view name) {
  return GetAttributeValue(*CollectionItem<IHTMLElement>(list, i), name).text;
}

// Expected text worked out by the engine itself. A check against it shows that a walker reached
// the text and used the same conversion, while the checks against literals pin the actual
// characters. The result starts as a copy of the input, so text that the conversion does not write
// to comes back as it was.
WideString Traditional(const WideString& text) {
  WideString out = text;
  ConvertWideString(text, engine::cdToTraditional, engine::teGBK, false, out);
  return out;
}

// The text walk takes a node and not a document, so the document element is fetched and then
// queried for its node interface.
ComPtr<IHTMLDOMNode> Root(IHTMLDocument2& document) {
  ComPtr<IHTMLDocument3> document3;
  OleCheck(ComPtr<IHTMLDocument2>(&document).As(&document3));
  ComPtr<IHTMLElement> root;
  OleCheck(document3->get_documentElement(root.Put()));
  ComPtr<IHTMLDOMNode> node;
  OleCheck(root.As(&node));
  return node;
}

WideString InnerText(IHTMLElementCollection& list, LONG i) {
  platform::Bstr text;
  OleCheck(CollectionItem<IHTMLElement>(list, i)->get_innerText(text.Put()));
  return WideString(text.view());
}

// The table cell is expected as a literal, which fixes the choice of 髮 over 發, the other
// Traditional form of 发.
TEST(PageWalkersTest, TextNodesAreConvertedDeepInsideButNotComments) {
  OpenPage page = Open("gbk.html", 936);
  ConvertTextNodes(Root(*page.document).Get(), engine::cdToTraditional, false, engine::teGBK);
  ComPtr<IHTMLElementCollection> paragraphs = Tag(*page.document, u"p");
  EXPECT_EQ(InnerText(*paragraphs, 0), u"Plain ASCII text");
  EXPECT_EQ(InnerText(*paragraphs, 1), Traditional(u"\u7B80\u4F53\u4E2D\u6587"));
  ComPtr<IHTMLElementCollection> cells = Tag(*page.document, u"td");
  EXPECT_EQ(InnerText(*cells, 0), u"\u982D\u9AEE");  // 頭髮
}

TEST(PageWalkersTest, InputsAltAndTitle) {
  OpenPage page = Open("gbk.html", 936);
  // The two walkers cover different attributes of the same page: value here, alt and title in the
  // next call.
  ConvertInputValues(page.document.Get(), engine::cdToTraditional, engine::teGBK, false);
  ConvertAltTitle(page.document.Get(), engine::cdToTraditional, engine::teGBK, false);
  ComPtr<IHTMLElementCollection> inputs = Tag(*page.document, u"input");
  EXPECT_EQ(Attribute(*inputs, 0, u"value"), u"OK");
  EXPECT_EQ(Attribute(*inputs, 1, u"value"), Traditional(u"\u7B80\u4F53"));
  EXPECT_EQ(Attribute(*inputs, 2, u"value"), u"\u982D\u9AEE");
  ComPtr<IHTMLElementCollection> images = Tag(*page.document, u"img");
  EXPECT_EQ(Attribute(*images, 0, u"title"), u"\u982D\u9AEE");  // no Alt: title converted
  EXPECT_EQ(Attribute(*images, 1, u"alt"), u"\u982D\u9AEE");
  EXPECT_EQ(Attribute(*images, 1, u"title"), u"Plain");
}

TEST(PageWalkersTest, FontFacesStylesAndSheetsToTraditional) {
  OpenPage page = Open("gbk.html", 936);
  // Font names sit in four places, each with its own walker: font tags, basefont tags, inline
  // styles and style sheets. All four run before anything is read back, so the checks also show
  // that no later walker spoils an earlier result.
  ConvertFontFaces(page.document.Get(), engine::cdToTraditional, engine::teGBK, false);
  ConvertBaseFontFaces(page.document.Get(), engine::cdToTraditional, engine::teGBK, false);
  ConvertInlineStyles(page.document.Get(), engine::cdToTraditional, engine::teGBK, false);
  ConvertStyleSheets(page.document.Get(), engine::cdToTraditional, engine::teGBK, false);
  ComPtr<IHTMLElementCollection> fonts = Tag(*page.document, u"font");
  EXPECT_EQ(Attribute(*fonts, 0, u"face"), u"\u7D30\u660E\u9AD4,mingliu");
  EXPECT_EQ(Attribute(*fonts, 1, u"face"), u"SimSun");  // plain ASCII faces stay
  EXPECT_EQ(Attribute(*Tag(*page.document, u"basefont"), 0, u"face"), u"\u7D30\u660E\u9AD4");
  ComPtr<IHTMLElementCollection> spans = Tag(*page.document, u"span");
  ComPtr<IHTMLStyle> style;
  platform::Bstr family;
  OleCheck(CollectionItem<IHTMLElement>(*spans, 0)->get_style(style.Put()));
  OleCheck(style->get_fontFamily(family.Put()));
  EXPECT_EQ(family.view(), u"mingliu");
  OleCheck(CollectionItem<IHTMLElement>(*spans, 1)->get_style(style.Put()));
  OleCheck(style->get_fontFamily(family.Put()));
  EXPECT_EQ(family.view(), u"\u7D30\u660E\u9AD4, \u5B8B\u4F53");  // the first only
  ComPtr<IHTMLStyleSheetsCollection> sheets;
  OleCheck(page.document->get_styleSheets(sheets.Put()));
  // The collection takes its index as a VARIANT, here the integer 0 for the first sheet, and
  // returns the sheet as a dispatch pointer in another one.
  platform::Variant index = platform::Variant::Adopt(platform::VariantI4(0));
  platform::Variant sheet;
  OleCheck(sheets->item(index.get(), sheet.Put()));
  ComPtr<IHTMLStyleSheet> first;
  OleCheck(ComPtr<IDispatch>(sheet->pdispVal).As(&first));
  platform::Bstr css;
  OleCheck(first->get_cssText(css.Put()));
  const WideString text(css.view());
  EXPECT_EQ(text.find(u"\u5B8B\u4F53"), WideString::npos);  // every occurrence
  EXPECT_NE(text.find(u"mingliu"), WideString::npos);
  EXPECT_NE(text.find(u"SimSun"), WideString::npos);  // capitals are not matched
}

TEST(PageWalkersTest, ElementsWithoutAStyleArePassedOver) {
  OpenPage page = Open("gbk.html", 936);
  // Has to be set before the walk, which is when the styles are asked for. The test then passes if
  // the walker gets through the page without throwing.
  host::com::FaultsOf(page.browser.Get())->null_style = true;
  EXPECT_NO_THROW(
      ConvertInlineStyles(page.document.Get(), engine::cdToTraditional, engine::teGBK, false));
}

TEST(PageWalkersTest, LinksInALocalGbkPage) {
  OpenPage page = Open("gbk.html", 936);
  ConvertLinks(page.document.Get(), engine::teGBK, false);
  ComPtr<IHTMLElementCollection> links = Tag(*page.document, u"a");
  // The escapes are the GBK bytes of the characters: 中 is D6 D0, 文 is CE C4 and 页 is D2 B3.
  EXPECT_EQ(Attribute(*links, 0, u"href"), u"http://example.cn/%D6%D0%CE%C4/%D2%B3.html");
  EXPECT_EQ(Attribute(*links, 1, u"href"), u"http://example.cn/%D6%D0");
  // The mixed case shows that the scheme is recognised whatever its capitals.
  EXPECT_EQ(Attribute(*links, 2, u"href"), u"FiLe:///tmp/\u4E2D\u6587.html");  // local
  EXPECT_EQ(Attribute(*links, 3, u"href"), u"\u76EE\u5F55/\u9875.html");       // local document
  // Image sources go through the same walker as links, and a relative one on a local page keeps
  // its characters too.
  EXPECT_EQ(Attribute(*Tag(*page.document, u"img"), 0, u"src"), u"\u56FE\u7247.png");
}

TEST(PageWalkersTest, LinksAndFacesInABig5Page) {
  OpenPage page = Open("big5.html", 950);
  ConvertLinks(page.document.Get(), engine::teBig5, false);
  ConvertFontFaces(page.document.Get(), engine::cdToSimplified, engine::teBig5, false);
  ConvertBaseFontFaces(page.document.Get(), engine::cdToSimplified, engine::teBig5, false);
  // The same word gives other bytes here: in Big5 中 is A4 A4, 文 is A4 E5 and 頁 is AD B6.
  // ConvertLinks takes an encoding but no direction, so the change to Simplified fonts below has
  // no bearing on it.
  EXPECT_EQ(Attribute(*Tag(*page.document, u"a"), 0, u"href"),
            u"http://example.tw/%A4%A4%A4%E5/%AD%B6.html");
  EXPECT_EQ(Attribute(*Tag(*page.document, u"font"), 0, u"face"), u"\u5B8B\u4F53,Psimsun");
  EXPECT_EQ(Attribute(*Tag(*page.document, u"basefont"), 0, u"face"), u"\u6977\u4F53_GB2312");
}

// There is nothing to compare afterwards: the test passes when each call returns without a crash
// or an exception.
TEST(PageWalkersTest, NullDocumentsAndNodesDoNothing) {
  ConvertTextNodes(nullptr, engine::cdToTraditional, false, engine::teGBK);
  ConvertInputValues(nullptr, engine::cdToTraditional, engine::teGBK, false);
  ConvertAltTitle(nullptr, engine::cdToTraditional, engine::teGBK, false);
  ConvertFontFaces(nullptr, engine::cdToTraditional, engine::teGBK, false);
  ConvertStyleSheets(nullptr, engine::cdToTraditional, engine::teGBK, false);
  ConvertLinks(nullptr, engine::teGBK, false);
}

}  // namespace
}  // namespace browser
