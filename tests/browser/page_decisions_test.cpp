// Page conversion's decisions on real pages: the GB names and HZ, pages mislabelled either way,
// Unicode pages, the AlterWBCharset setting, pages already in the target script, bodies without
// Han, frames (nested, beyond the first hundred objects, failing) and very deep documents.
#include <gtest/gtest.h>
#include <pthread.h>

#include <memory>
#include <string>
#include <vector>

#include "browser/com_check.h"
#include "browser/document_text.h"
#include "browser/frames.h"
#include "browser/page_conversion.h"
#include "browser/shared_state.h"
#include "host/com/open_browser.h"
#include "host/dom/document.h"
#include "host/dom/html_loader.h"
#include "page_reading.h"
#include "platform/browser/html_document.h"
#include "platform/com/bstr.h"

namespace browser {
namespace {

using engine::cdToSimplified;
using engine::cdToTraditional;
using host::dom::Node;
using platform::Bstr;
using platform::ComPtr;

// Only the first character differs between the two scripts; 是 is shared. Searching for the pair
// therefore tells converted text from unconverted text, and the title constants differ in the same
// way in 简体 and 簡體.
constexpr std::u16string_view kSimplifiedThis = u"\u8FD9\u662F";                // 这是
constexpr std::u16string_view kTraditionalThis = u"\u9019\u662F";               // 這是
constexpr std::u16string_view kSimplifiedTitle = u"\u7B80\u4F53\u4E2D\u6587";   // 简体中文
constexpr std::u16string_view kTraditionalTitle = u"\u7C21\u9AD4\u4E2D\u6587";  // 簡體中文

using page_reading::Charset;
using page_reading::HtmlDocument;
using page_reading::Property;

ComPtr<IWebBrowser2> Open(const std::string& name) {
  return page_reading::OpenPage("decisions", name);
}

// Read from the host's tree, so that a fault switched on in the page does not get in the way.
std::u16string Body(IWebBrowser2* browser) {
  return host::dom::InnerText(*host::com::DocumentOf(browser)->body());
}

// Read from the host's tree for the same reason as Body.
std::u16string Title(IWebBrowser2* browser) {
  return host::com::DocumentOf(browser)->title();
}

bool Has(const std::u16string& text, std::u16string_view part) {
  return text.find(part) != std::u16string::npos;
}

using PageDecisionsTest = page_reading::PageSettingsTest;

// All three names lead to the GB decoding, so an unforced run to Traditional converts the page.
// The original charset is recorded even though the declared one does not change, so the property
// alone does not show that a page was relabelled.
TEST_F(PageDecisionsTest, GbNamesAreConvertedRecordedAndKeptByTheAutomaticConversion) {
  struct Case {
    const char* file;
    std::u16string_view charset;
  };
  Settings(true, false);  // the automatic conversion never changes the charset anyway
  for (const Case& c : {Case{"gb2312.html", u"gb2312"}, Case{"gb18030.html", u"gb18030"},
                        Case{"hz.html", u"hz-gb-2312"}}) {
    SCOPED_TRACE(c.file);
    ComPtr<IWebBrowser2> page = Open(c.file);
    ASSERT_EQ(Charset(page.Get()), c.charset);
    ConvertPage(page.Get(), cdToTraditional, false, true);
    EXPECT_TRUE(Has(Body(page.Get()), kTraditionalThis)) << "body not converted";
    EXPECT_EQ(Title(page.Get()), kTraditionalTitle);
    EXPECT_EQ(Property(page.Get(), kOrigCharsetProperty), c.charset);
    EXPECT_EQ(Charset(page.Get()), c.charset);
  }
}

// HZ is the exception among mislabelled pages: the text is repaired and converted, but unlike the
// page in GbkPageDeclaredBig5BecomesGb2312 it gets neither a record nor a new charset.
TEST_F(PageDecisionsTest, MislabelledHzIsRepairedButRecordsNothingAndKeepsItsCharset) {
  struct Case {
    bool alter_charset;
    bool forced;
    bool automatic;
  };
  // The two ways the charset could be touched: the repair (setting off) and the automatic one.
  for (const Case& c : {Case{false, true, false}, Case{true, false, true}}) {
    // Neither row is a forced run with the setting on, the combination in which an ordinary GB
    // page is relabelled as big5. A changed charset here could therefore come only from the repair
    // or from the automatic run.
    SCOPED_TRACE(testing::Message() << "alter " << c.alter_charset << " forced " << c.forced);
    Settings(c.alter_charset, false);
    ComPtr<IWebBrowser2> page = Open("hz-mislabelled.html");
    ConvertPage(page.Get(), cdToTraditional, c.forced, c.automatic);
    EXPECT_TRUE(Has(Body(page.Get()), kTraditionalThis)) << "repair not applied";
    EXPECT_EQ(Title(page.Get()), u"\u4E2D\u570B\u8A9E\u8A00");  // 中國語言
    EXPECT_EQ(Property(page.Get(), kOrigCharsetProperty), u"");
    EXPECT_EQ(Charset(page.Get()), u"hz-gb-2312");
  }
}

TEST_F(PageDecisionsTest, GbkPageDeclaredBig5BecomesGb2312) {
  ComPtr<IWebBrowser2> page = Open("gbk-as-big5.html");
  // Fixes the starting point, so that the gb2312 seen at the end is known to come from the
  // conversion and not from the loader.
  ASSERT_EQ(Charset(page.Get()), u"big5");
  ConvertPage(page.Get(), cdToSimplified, false, true);
  EXPECT_TRUE(Has(Body(page.Get()), kSimplifiedThis)) << "repair not applied";
  EXPECT_EQ(Title(page.Get()), kSimplifiedTitle);
  // The record holds the charset the bytes were really in, not the big5 that the page declared.
  EXPECT_EQ(Property(page.Get(), kOrigCharsetProperty), u"gb2312");
  EXPECT_EQ(Charset(page.Get()), u"gb2312");
}

// UTF-8 can carry both scripts, so the declaration stays right after conversion. The first row,
// forced with the setting on, would turn a gb2312 page into big5; here it must leave utf-8 alone.
// Unlike a Latin charset, utf-8 needs no forcing.
TEST_F(PageDecisionsTest, Utf8PageIsConvertedAndKeepsItsCharset) {
  struct Case {
    bool forced;
    bool automatic;
  };
  Settings(true, false);
  for (const Case& c : {Case{true, false}, Case{false, true}, Case{false, false}}) {
    SCOPED_TRACE(testing::Message() << "forced " << c.forced << " automatic " << c.automatic);
    ComPtr<IWebBrowser2> page = Open("utf8.html");
    ConvertPage(page.Get(), cdToTraditional, c.forced, c.automatic);
    EXPECT_TRUE(Has(Body(page.Get()), kTraditionalThis));
    EXPECT_EQ(Title(page.Get()), kTraditionalTitle);
    EXPECT_EQ(Property(page.Get(), kOrigCharsetProperty), u"utf-8");
    EXPECT_EQ(Charset(page.Get()), u"utf-8");
  }
}

// The setting governs the declaration and not the text: the body is converted in all six rows.
// With it on, the three GB names end as the same big5, so a gb18030 page to Traditional goes from
// gb18030 to big5.
TEST_F(PageDecisionsTest, AlterCharsetDecidesTheCharsetOfAPageThatIsNotMislabelled) {
  struct Case {
    const char* file;
    bool alter_charset;
    std::u16string_view charset_after;
  };
  for (const Case& c :
       {Case{"gb2312.html", false, u"gb2312"}, Case{"gb2312.html", true, u"big5"},
        Case{"gb18030.html", false, u"gb18030"}, Case{"gb18030.html", true, u"big5"},
        Case{"hz.html", false, u"hz-gb-2312"}, Case{"hz.html", true, u"big5"}}) {
    SCOPED_TRACE(testing::Message() << c.file << " alter " << c.alter_charset);
    Settings(c.alter_charset, false);
    ComPtr<IWebBrowser2> page = Open(c.file);
    ConvertPage(page.Get(), cdToTraditional, true, false);
    EXPECT_TRUE(Has(Body(page.Get()), kTraditionalThis));
    EXPECT_EQ(Charset(page.Get()), c.charset_after);
  }
}

// The unforced run must leave no trace, which the empty property shows. The forced run then works
// on the same page, so the record found afterwards can only come from it.
TEST_F(PageDecisionsTest, GbPageAlreadySimplifiedIsLeftUnlessForced) {
  struct Case {
    const char* file;
    std::u16string_view charset;
  };
  Settings(true, false);
  for (const Case& c : {Case{"gb2312.html", u"gb2312"}, Case{"gb18030.html", u"gb18030"},
                        Case{"hz.html", u"hz-gb-2312"}}) {
    SCOPED_TRACE(c.file);
    ComPtr<IWebBrowser2> page = Open(c.file);
    const std::u16string body = Body(page.Get());
    ConvertPage(page.Get(), cdToSimplified, false, true);
    EXPECT_EQ(Body(page.Get()), body);
    EXPECT_EQ(Property(page.Get(), kOrigCharsetProperty), u"");
    EXPECT_EQ(Charset(page.Get()), c.charset);

    ConvertPage(page.Get(), cdToSimplified, true, false);
    EXPECT_EQ(Body(page.Get()), body);  // through Traditional and back
    EXPECT_EQ(Title(page.Get()), kSimplifiedTitle);
    EXPECT_EQ(Property(page.Get(), kOrigCharsetProperty), c.charset);
    // The target's plain name is written whatever the GB name was: gb18030 and hz-gb-2312 both
    // become gb2312, while the property keeps the name the page came with.
    EXPECT_EQ(Charset(page.Get()), u"gb2312");
  }
}

// Pins the order of the steps. The title and the record come before the test for Han in the body,
// the charset and the walkers after it, so a page that stops there shows the first two changed and
// the rest untouched. The frames are visited regardless.
TEST_F(PageDecisionsTest, BodyWithoutHanEndsTheConversionAfterTheTitleButNotTheFrames) {
  Settings(true, false);
  ComPtr<IWebBrowser2> page = Open("latin-body.html");
  ConvertPageWithFrames(page.Get(), cdToTraditional, true, false);
  EXPECT_EQ(Title(page.Get()), kTraditionalTitle);
  EXPECT_EQ(Property(page.Get(), kOrigCharsetProperty), u"gb2312");
  EXPECT_EQ(Charset(page.Get()), u"gb2312");  // the charset step is never reached
  const Node* image = host::dom::ElementsByTagName(*host::com::DocumentOf(page.Get()), "img")[0];
  EXPECT_EQ(*image->GetAttribute("alt"), u"\u7B80\u4F53");  // no walker ran
  ComPtr<IWebBrowser2> frame = GetFrameBrowser(page.Get(), 0);
  ASSERT_TRUE(frame);
  EXPECT_TRUE(Has(Body(frame.Get()), kTraditionalThis));
}

// The middle page is both a frame and a parent, so reaching the leaf requires the conversion to go
// down again from each frame. The second check in the loop shows that no Simplified pair was left
// beside a converted one.
TEST_F(PageDecisionsTest, FramesNestedTwoDeepAreAllConverted) {
  ComPtr<IWebBrowser2> top = Open("nested.html");
  ConvertPageWithFrames(top.Get(), cdToTraditional, false, true);
  ComPtr<IWebBrowser2> middle = GetFrameBrowser(top.Get(), 0);
  ASSERT_TRUE(middle);
  ComPtr<IWebBrowser2> leaf = GetFrameBrowser(middle.Get(), 0);
  ASSERT_TRUE(leaf);
  for (IWebBrowser2* browser : {top.Get(), middle.Get(), leaf.Get()}) {
    EXPECT_TRUE(Has(Body(browser), kTraditionalThis)) << host::com::DocumentOf(browser)->path();
    EXPECT_FALSE(Has(Body(browser), kSimplifiedThis)) << host::com::DocumentOf(browser)->path();
  }
  EXPECT_EQ(Title(middle.Get()), u"\u4E2D\u9593");  // 中間
}

TEST_F(PageDecisionsTest, OnlyFramesAmongTheFirstHundredObjectsAreConverted) {
  ComPtr<IWebBrowser2> top = Open("objects.html");
  ASSERT_EQ(host::com::DocumentOf(top.Get())->Embeddings().size(), 150u);
  // The count is capped although the document holds 150 objects. GetFrameBrowser itself is not
  // bound by the cap, which lets the test fetch the frame at 120 and see that it exists but was
  // left alone, while the one at 3 was converted.
  EXPECT_EQ(GetFrameCount(top.Get()), kMaxFrameObjects);
  ConvertPageWithFrames(top.Get(), cdToTraditional, true, false);
  EXPECT_TRUE(Has(Body(top.Get()), kTraditionalThis));
  ComPtr<IWebBrowser2> early = GetFrameBrowser(top.Get(), 3);
  ComPtr<IWebBrowser2> late = GetFrameBrowser(top.Get(), 120);
  ASSERT_TRUE(early);
  ASSERT_TRUE(late);
  EXPECT_TRUE(Has(Body(early.Get()), kTraditionalThis));
  EXPECT_TRUE(Has(Body(late.Get()), kSimplifiedThis)) << "frame at 120 was converted";
  EXPECT_EQ(Title(late.Get()), kSimplifiedTitle);
  EXPECT_EQ(Property(late.Get(), kOrigCharsetProperty), u"");
}

// A page in GB with two iframes; the first frame's document has no body (its text and its own
// iframe hang from the html element), so its conversion fails.
struct FailingFramePage {
  ComPtr<IWebBrowser2> browser;
  // These three are borrowed. Each document belongs to the iframe that shows it, and the whole
  // tree hangs from the browser, so the pointers are good only while browser is held.
  host::dom::Document* failing = nullptr;
  host::dom::Document* below_failing = nullptr;
  host::dom::Document* sibling = nullptr;
};

// The markup is UTF-8 and is decoded before the charset is set, so the label does not affect the
// text. It only makes the conversion treat the page as GB, which is Simplified and so has
// something to do.
std::unique_ptr<host::dom::Document> Parse(const std::string& html) {
  std::unique_ptr<host::dom::Document> document = host::dom::ParseHtml(html);
  document->set_charset("gb2312");
  return document;
}

FailingFramePage MakeFailingFramePage() {
  FailingFramePage page;
  auto top = Parse(
      "<title>\xE7\xAE\x80\xE4\xBD\x93</title><p>\xE8\xBF\x99\xE6\x98\xAF top</p>"
      "<iframe></iframe><iframe></iframe>");
  const char* frame_html =
      "<title>\xE7\xAE\x80\xE4\xBD\x93</title><p>\xE8\xBF\x99\xE6\x98\xAF frame</p>";
  auto failing = Parse(std::string(frame_html) + "<iframe></iframe>");
  // Takes the body out but keeps its content: the children move one by one from the front to the
  // html element, which preserves their order. The detached body is freed on return, and the
  // document then has none.
  Node* html = failing->document_element();
  std::unique_ptr<Node> body = html->RemoveChild(failing->body());
  while (body->child_count() > 0) html->AppendChild(body->RemoveChild(body->first_child()));
  auto below = Parse(frame_html);
  auto sibling = Parse(frame_html);
  // Taken while the local pointers still own the documents; once they are moved into the iframes
  // below, the locals are null.
  page.failing = failing.get();
  page.below_failing = below.get();
  page.sibling = sibling.get();
  // The innermost frame goes in first, because failing can no longer be dereferenced after it has
  // been moved into the top page.
  host::dom::ElementsByTagName(*failing, "iframe")[0]->set_content_document(std::move(below));
  const auto frames = host::dom::ElementsByTagName(*top, "iframe");
  frames[0]->set_content_document(std::move(failing));
  frames[1]->set_content_document(std::move(sibling));
  page.browser = host::com::MakeBrowser(std::move(top));
  return page;
}

TEST_F(PageDecisionsTest, FailingFrameSkipsItsOwnFramesWhileItsSiblingGoesOn) {
  Settings(true, false);
  FailingFramePage page = MakeFailingFramePage();
  // The whole test rests on this: a body here would let the frame convert like its sibling.
  ASSERT_EQ(page.failing->body(), nullptr);
  ASSERT_EQ(GetFrameCount(page.browser.Get()), 2);
  ConvertPageWithFrames(page.browser.Get(), cdToTraditional, true, false);
  EXPECT_TRUE(Has(Body(page.browser.Get()), kTraditionalThis));
  EXPECT_EQ(Charset(page.browser.Get()), u"big5");
  // TextContent reads from the document, so it also works for the page without a body, where Body
  // would dereference null.
  EXPECT_TRUE(Has(host::dom::TextContent(*page.failing), kSimplifiedThis));
  // The title stays Simplified too, so the failure comes before the title step, earlier than the
  // stop for a body without Han.
  EXPECT_EQ(page.failing->title(), u"\u7B80\u4F53");
  EXPECT_EQ(page.failing->charset(), "gb2312");
  // This document is well formed and would convert by itself. It stays Simplified because its
  // parent's failure ends that branch.
  EXPECT_TRUE(Has(host::dom::TextContent(*page.below_failing), kSimplifiedThis));
  EXPECT_TRUE(Has(host::dom::TextContent(*page.sibling), kTraditionalThis));
  EXPECT_EQ(page.sibling->title(), u"\u7C21\u9AD4");
}

// A fault in the document or its body stops the top page before its text changes. A fault in
// listing the embedded objects comes later: the top page is converted and only its frames are
// lost. Each row opens the page afresh, so no fault carries over to the next.
TEST_F(PageDecisionsTest, FaultsOfThePageEndTheConversionOneLevelAtATime) {
  struct Fault {
    const char* name;
    // A pointer to member, so that the table can choose which switch of the plan to set.
    bool host::com::FaultPlan::*field;
    bool top_converted;
  };
  for (const Fault& f :
       {Fault{"null_body", &host::com::FaultPlan::null_body, false},
        Fault{"document_fails", &host::com::FaultPlan::document_fails, false},
        Fault{"enum_objects_fails", &host::com::FaultPlan::enum_objects_fails, true}}) {
    SCOPED_TRACE(f.name);
    ComPtr<IWebBrowser2> top = Open("nested.html");
    // Fetched before the fault is switched on, since looking up a frame could itself run into it.
    ComPtr<IWebBrowser2> middle = GetFrameBrowser(top.Get(), 0);
    ASSERT_TRUE(middle);
    host::com::FaultsOf(top.Get())->*f.field = true;  // shared by the page and its frames
    // This call has to absorb the error itself: an exception escaping from it would fail the test
    // before the checks below.
    ConvertPageWithFrames(top.Get(), cdToTraditional, true, false);
    EXPECT_EQ(Has(Body(top.Get()), kTraditionalThis), f.top_converted);
    EXPECT_TRUE(Has(Body(middle.Get()), kSimplifiedThis)) << "frame converted";
    bool threw = false;
    try {
      // Called directly, the single-page conversion lets the error through. With
      // enum_objects_fails it does not throw, because listing the frames is no part of converting
      // one page.
      ConvertPage(top.Get(), cdToTraditional, true, false);
    } catch (const ComError&) {
      threw = true;
    }
    EXPECT_EQ(threw, !f.top_converted) << "ConvertPage fails exactly when the document does";
  }
}

// ---- What ConvertPage reports ----

TEST_F(PageDecisionsTest, DecisionNamesTheDecodingCodePageAndTheMislabelling) {
  struct Case {
    const char* file;
    TConvDirection direction;
    bool forced;
    bool decided;
    engine::TTextEncoding page_mode;
    bool mislabelled;
  } cases[] = {
      {"gb2312.html", cdToTraditional, false, true, engine::teGBK, false},
      {"hz.html", cdToTraditional, false, true, engine::teGBK, false},
      // The page mode follows the declared set, also when the text contradicts it.
      {"gbk-as-big5.html", cdToTraditional, false, true, engine::teBig5, true},
      {"hz-mislabelled.html", cdToSimplified, false, true, engine::teGBK, true},
      // Outside the Big5 and GB names: the script opposite to the target.
      {"utf8.html", cdToTraditional, false, true, engine::teGBK, false},
      {"utf8.html", cdToSimplified, false, true, engine::teBig5, false},
      // Already in the target script: nothing is decided unless the user asks.
      {"gb2312.html", cdToSimplified, false, false, engine::teUnknown, false},
      {"gb2312.html", cdToSimplified, true, true, engine::teGBK, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + (c.direction == cdToTraditional ? " trad" : " simp") +
                 (c.forced ? " forced" : ""));
    ComPtr<IWebBrowser2> page = Open(c.file);
    PageDecision decision;
    decision.mislabelled = true;  // a stale record must not survive the call
    // The page mode says how the text was decoded, not where it is going: gb2312.html gives teGBK
    // for both targets. With utf-8 the name tells nothing, so the target decides, and converting
    // to Traditional implies teGBK.
    ConvertPage(page.Get(), c.direction, c.forced, false, decision);
    EXPECT_EQ(decision.decided, c.decided);
    // For a page left alone the record is reset to undecided, teUnknown and not mislabelled, so a
    // caller may reuse one record for several pages.
    EXPECT_EQ(decision.page_mode, c.page_mode);
    EXPECT_EQ(decision.mislabelled, c.mislabelled);
  }
}

// A document is reported before its frames, and frames in page order, so the reports run top,
// failing, sibling.
TEST_F(PageDecisionsTest, FramesReportEachDocumentInOrderAndTheOneThatFailed) {
  Settings(true, false);
  FailingFramePage page = MakeFailingFramePage();
  struct Report {
    host::dom::Document* document;
    bool decided;
    bool failed;
  };
  std::vector<Report> reports;
  ConvertPageWithFrames(
      page.browser.Get(), cdToTraditional, true, false,
      [&](IWebBrowser2* browser, const PageDecision& decision, bool failed) {
        // Keeps the document and not the browser, because the document's address can be compared
        // with the ones FailingFramePage kept. The decision is passed by reference, so the needed
        // flag is copied out.
        reports.push_back({host::com::DocumentOf(browser), decision.decided, failed});
      });
  // The failing frame fails before anything is decided and its own frame is never reached.
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_EQ(reports[0].document, host::com::DocumentOf(page.browser.Get()));
  EXPECT_TRUE(reports[0].decided);
  EXPECT_FALSE(reports[0].failed);
  EXPECT_EQ(reports[1].document, page.failing);
  // An undecided page is not necessarily a failed one, since a page already in the target script
  // is undecided too. The separate failed flag tells them apart.
  EXPECT_FALSE(reports[1].decided);
  EXPECT_TRUE(reports[1].failed);
  EXPECT_EQ(reports[2].document, page.sibling);
  EXPECT_TRUE(reports[2].decided);
  EXPECT_FALSE(reports[2].failed);
}

// ---- Deep documents ----

// A page of html and body, with `depth` nested divs appended after the browser is made.
struct DeepPage {
  ComPtr<IWebBrowser2> browser;
  // Both nodes are borrowed from the document that browser holds.
  Node* body = nullptr;
  Node* innermost = nullptr;
};

// Reads 这是深处的简体字. It begins with kSimplifiedThis, so after the walk kTraditionalThis can be
// searched for in it.
constexpr std::u16string_view kDeepText = u"\u8FD9\u662F\u6DF1\u5904\u7684\u7B80\u4F53\u5B57";

DeepPage MakeDeepPage(int depth) {
  auto document = std::make_unique<host::dom::Document>();
  Node* html = document->AppendChild(Node::CreateElement("html"));
  html->AppendChild(Node::CreateElement("body"));
  DeepPage page;
  page.browser = host::com::MakeBrowser(std::move(document));
  // The document has been moved into the browser by now, so its body is looked up again through
  // the browser.
  page.body = host::com::DocumentOf(page.browser.Get())->body();
  page.body->AppendChild(Node::CreateText(std::u16string(kDeepText)));
  Node* at = page.body;
  // AppendChild returns the node it added, so each turn steps one level down without recursion.
  // With a depth of 1 the second text lands in a single div; with 0 it would land in the body,
  // after the first text.
  for (int i = 0; i < depth; ++i) at = at->AppendChild(Node::CreateElement("div"));
  at->AppendChild(Node::CreateText(std::u16string(kDeepText)));
  page.innermost = at;
  return page;
}

struct WalkJob {
  IHTMLDOMNode* root;
  // Written by the walking thread and read only after the join, so it needs no lock.
  bool failed = false;
};

void* RunWalk(void* argument) {
  auto* job = static_cast<WalkJob*>(argument);
  // An exception that left the thread's start function would end the whole process. Catching it
  // here turns it into an ordinary test failure.
  try {
    ConvertTextNodes(job->root, cdToTraditional, false, engine::teGBK);
  } catch (...) {
    job->failed = true;
  }
  return nullptr;
}

// Runs the walk on a thread with a small stack, so that a frame per level of nesting overflows
// it whatever the build's frame size.
bool WalkOnSmallStack(IHTMLDOMNode* root) {
  WalkJob job{root};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  // 512 KiB is 524288 bytes, about five for each of the 100000 levels used below. No call frame is
  // that small, so a walk that recursed once per level could not finish.
  pthread_attr_setstacksize(&attributes, std::size_t{512} * 1024);
  pthread_t thread;
  // The job lives on this function's stack. That holds because a started thread is joined before
  // the function returns.
  const bool started = pthread_create(&thread, &attributes, RunWalk, &job) == 0;
  // The thread has its own settings once it is created, so the attributes can go whether or not
  // the start succeeded.
  pthread_attr_destroy(&attributes);
  if (!started) return false;
  pthread_join(thread, nullptr);
  return !job.failed;
}

// The shallow page supplies the expected text, so the test compares depths and does not spell out
// the conversion of the whole sentence.
TEST_F(PageDecisionsTest, TextNodesHundredThousandLevelsDeepConvertLikeShallowOnes) {
  DeepPage shallow = MakeDeepPage(1);
  DeepPage deep = MakeDeepPage(100000);
  // The temporary ComPtr lives until the full expression ends, which keeps the root alive for the
  // whole walk.
  ASSERT_TRUE(WalkOnSmallStack(page_reading::DocumentElement(shallow.browser.Get()).Get()));
  ASSERT_TRUE(WalkOnSmallStack(page_reading::DocumentElement(deep.browser.Get()).Get()));
  const std::u16string& expected = shallow.innermost->first_child()->data();
  // Without this check, two walks that converted nothing would also compare equal.
  EXPECT_TRUE(Has(expected, kTraditionalThis));
  EXPECT_EQ(deep.innermost->first_child()->data(), expected);
  // The text beside the deep chain has to be converted as well, not just the one at its end.
  EXPECT_EQ(deep.body->first_child()->data(), expected);
}

}  // namespace
}  // namespace browser
