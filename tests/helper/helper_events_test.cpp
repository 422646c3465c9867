// The helper's site and the browser's events: what it connects, how it follows navigations,
// the character set it restores before the browser leaves a page, and the events it must pass
// over.
#include <gtest/gtest.h>

#include "browser/browser_properties.h"
#include "helper_fixture.h"
#include "host/com/open_browser.h"
#include "platform/com/connection_point.h"
#include "platform/com/service_provider.h"

namespace helper_test {
namespace {

using host::com::BrowserSinkCount;
using host::com::DocumentSinkCount;
using host::com::EventShape;
using host::com::FormSinkCount;

// A site whose services lead nowhere, as a window that is no browser's.
class RefusingSite final : public platform::ComObject<IServiceProvider> {
 public:
  // The out pointer is cleared even on failure, as COM requires, so a caller never holds a stale
  // pointer. Refusing a service differs from BareSite, which has no service provider to ask: the
  // helper answers S_OK to the first and E_FAIL to the second.
  HRESULT QueryService(REFGUID, REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
};

// A site with nothing at all.
class BareSite final : public platform::ComObject<IUnknown> {};

// How many sinks a connection point has, asked through its interface.
std::size_t Connections(IConnectionPoint* point) {
  ComPtr<IEnumConnections> connections;
  EXPECT_EQ(point->EnumConnections(connections.Put()), S_OK);
  std::size_t n = 0;
  CONNECTDATA item;
  // Items are taken one at a time, so the fetched count may be null, and the loop ends when Next
  // no longer answers S_OK.
  while (connections->Next(1, &item, nullptr) == S_OK) {
    // The enumerator hands out each sink with a reference that the caller owns. Without this
    // release, counting would keep the sinks alive.
    item.pUnk->Release();
    ++n;
  }
  return n;
}

// The point belongs to the document shown at the moment of the call. A caller that keeps it can
// still ask the old document about its sinks after the browser has moved on.
ComPtr<IConnectionPoint> DocumentPoint(IWebBrowser2* browser) {
  ComPtr<IDispatch> document;
  EXPECT_EQ(browser->get_Document(document.Put()), S_OK);
  ComPtr<IConnectionPointContainer> container;
  EXPECT_EQ(document.As(&container), S_OK);
  ComPtr<IConnectionPoint> point;
  EXPECT_EQ(container->FindConnectionPoint(DIID_HTMLDocumentEvents2, point.Put()), S_OK);
  return point;
}

class HelperEventsTest : public HelperTest {};

TEST_F(HelperEventsTest, OnlyTheEventsOfItsTableAreHandled) {
  Attach();
  IDispatch* events = &helper();
  // An id outside the table must be refused, while the handled ids below answer S_OK even when
  // their arguments are missing.
  EXPECT_EQ(events->Invoke(999, IID_NULL, 0, DISPATCH_METHOD, nullptr, nullptr, nullptr, nullptr),
            DISP_E_MEMBERNOTFOUND);
  // The events it handles answer S_OK, even without the arguments they need.
  for (const DISPID id : {DISPID_DOWNLOADBEGIN, DISPID_BEFORENAVIGATE2, DISPID_DOCUMENTCOMPLETE,
                          DISPID_HTMLDOCUMENTEVENTS2_ONKEYDOWN})
    EXPECT_EQ(events->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, nullptr, nullptr, nullptr, nullptr),
              S_OK)
        << id;
  // BeforeNavigate2 was among the events sent without arguments; it was answered but must not have
  // been counted.
  EXPECT_EQ(helper().navigation_count(), 0);
  // Starting from 7 shows that the call itself wrote the 0. The site pointer below starts as
  // non-null for the same reason.
  UINT count = 7;
  EXPECT_EQ(events->GetTypeInfoCount(&count), E_NOTIMPL);
  EXPECT_EQ(count, 0u);
  void* site = &count;
  EXPECT_EQ(site_->GetSite(IID_IUnknown, &site), S_OK);
  EXPECT_EQ(site, nullptr);
}

TEST_F(HelperEventsTest, ASiteThatLeadsToNoBrowserConnectsNothing) {
  struct Case {
    const char* what;
    ComPtr<IUnknown> site;
    std::uint8_t explorer;
    HRESULT answer;
  };
  // Only the explorer case passes a real browser, so there it is the setting that keeps the helper
  // from connecting. In the other cases the site itself leads to no browser.
  const Case cases[] = {
      {"null site", nullptr, 0, S_OK},
      {"inside the file explorer", ComPtr<IUnknown>(top()), 2, S_OK},
      {"services refused", platform::MakeComObject<RefusingSite>(), 0, S_OK},
      {"no services", platform::MakeComObject<BareSite>(), 0, E_FAIL},
  };
  for (const Case& c : cases) {
    Change([&c](browser::Settings& s) { s.host_is_explorer = c.explorer; });
    // A new helper is made in each round, after the setting is changed, so no case inherits a
    // connection from the one before.
    ComPtr<IObjectWithSite> helper;
    ASSERT_EQ(browser::CreateBrowserHelper(IID_IObjectWithSite, helper.PutVoid()), S_OK);
    EXPECT_EQ(helper->SetSite(c.site.Get()), c.answer) << c.what;
    EXPECT_EQ(BrowserSinkCount(top()), 0u) << c.what;
    EXPECT_FALSE(HasHelperProperty(top())) << c.what;
  }
}

TEST_F(HelperEventsTest, ASecondSiteReplacesTheConnectionOfTheFirst) {
  Attach();
  EXPECT_EQ(BrowserSinkCount(top()), 1u);
  EXPECT_TRUE(HasHelperProperty(top()));
  // Setting the same site again must drop the old connection before or while making the new one,
  // so the count stays at 1.
  ASSERT_EQ(site_->SetSite(top()), S_OK);
  EXPECT_EQ(BrowserSinkCount(top()), 1u);  // not twice: each event would be handled twice

  ComPtr<IWebBrowser2> other = host::com::MakeBlankBrowser();
  ASSERT_EQ(site_->SetSite(other.Get()), S_OK);
  EXPECT_EQ(BrowserSinkCount(top()), 0u);
  EXPECT_EQ(BrowserSinkCount(other.Get()), 1u);
  // The helper lets go of the second browser before that browser is closed.
  site_->SetSite(nullptr);
  host::com::CloseBrowser(other.Get());
}

TEST_F(HelperEventsTest, ANullSiteLetsGoOfEverythingTheHelperConnected) {
  Attach();
  Navigate("forms-gb.html");
  // The form is kept in a variable so that its sinks can still be counted after the helper has let
  // go.
  const host::com::PageForm form = Form(top(), 1);
  ASSERT_EQ(DocumentSinkCount(top()), 1u);
  ASSERT_EQ(FormSinkCount(form.browser.Get(), form.form), 1u);
  // The helper holds two form connections on this page, while the form checked above has a single
  // sink.
  ASSERT_EQ(helper().form_connections(), 2u);

  ASSERT_EQ(site_->SetSite(nullptr), S_OK);
  EXPECT_EQ(BrowserSinkCount(top()), 0u);
  EXPECT_EQ(DocumentSinkCount(top()), 0u);
  EXPECT_EQ(FormSinkCount(form.browser.Get(), form.form), 0u);
  EXPECT_EQ(helper().form_connections(), 0u);
}

TEST_F(HelperEventsTest, OnQuitDisconnectsTheBrowserTheDocumentAndTheForms) {
  Attach();
  Navigate("forms-gb.html");
  // No null site is set here: the quit event alone must undo the connections.
  host::com::FireOnQuit(top());
  EXPECT_EQ(BrowserSinkCount(top()), 0u);
  EXPECT_EQ(DocumentSinkCount(top()), 0u);
  EXPECT_EQ(helper().form_connections(), 0u);
}

TEST_F(HelperEventsTest, TheNavigationCountFollowsTheTopBrowserAndItsFrames) {
  Attach();
  Load("frameset.html");
  // The count is still 0 after Load, so the two frames' events alone bring it to 2.
  host::com::FireBeforeNavigate2(Browser(1).Get(), Url(1));
  host::com::FireBeforeNavigate2(Browser(2).Get(), Url(2));
  EXPECT_EQ(helper().navigation_count(), 2);
  host::com::FireBeforeNavigate2(top(), Url());  // the top sets it to 1, whatever it was
  EXPECT_EQ(helper().navigation_count(), 1);
  EXPECT_EQ(helper().top_url(), Utf8(Url()));
  // The count stands at 1 when three completions arrive: the first takes it to 0 and the other two
  // must leave it there.
  for (int i = 0; i < 3; ++i) host::com::FireDocumentComplete(Browser(1).Get(), Url(1));
  EXPECT_EQ(helper().navigation_count(), 0);  // never below 0
  EXPECT_EQ(helper().completed_url(), "");    // only the top's DocumentComplete counts
}

TEST_F(HelperEventsTest, AFramesNavigationPublishesTheHelperThereAndLeavesTheTopUrl) {
  Attach();
  Load("frameset.html");
  // Frame 2 gets this event and frame 1 does not, so the helper's property may appear on the
  // second frame only. The top's URL must survive the frame's later event.
  host::com::FireNavigateComplete2(top(), Url());
  host::com::FireNavigateComplete2(Browser(2).Get(), Url(2));
  EXPECT_TRUE(HasHelperProperty(Browser(2).Get()));
  EXPECT_FALSE(HasHelperProperty(Browser(1).Get()));
  EXPECT_EQ(helper().top_url(), Utf8(Url()));
}

TEST_F(HelperEventsTest, TheCharacterSetIsRestoredBeforeTheBrowserLeavesThePage) {
  // alter is the setting that allows the label to be changed, orig is the character set remembered
  // on the browser, and charset_after is the page's label once the navigation has begun.
  struct Case {
    bool alter;
    const char16_t* orig;
    const char16_t* url;  // null: the page's own
    const char16_t* charset_after;
  };
  // The page loads as gb2312. With the setting on and big5 remembered it goes back to big5, even
  // when the target is a blank page in odd letter case. With the setting off, or nothing
  // remembered, it stays gb2312.
  const Case cases[] = {
      // The page was relabelled gb2312 by a conversion; it was big5.
      {true, u"big5", nullptr, u"big5"},
      {true, u"big5", u"About:Blank", u"big5"},
      {false, u"big5", nullptr, u"gb2312"},
      {true, u"", nullptr, u"gb2312"},
  };
  for (const Case& c : cases) {
    Change([&c](browser::Settings& s) { s.alter_charset = c.alter; });
    Attach();
    Load("forms-gb.html");
    // The property is planted by hand, standing for what a conversion would have remembered, so
    // the test needs no conversion.
    SetProperty(top(), browser::kOrigCharsetProperty, c.orig);
    host::com::FireBeforeNavigate2(top(), c.url ? c.url : Url());
    EXPECT_EQ(Charset(top()), c.charset_after) << c.alter << Utf8(c.orig);
    // Cleared whatever the setting.
    EXPECT_EQ(Property(top(), browser::kOrigCharsetProperty), u"");
  }
}

TEST_F(HelperEventsTest, TheDocumentEventsFollowTheBrowserToEachNewDocument) {
  Attach();
  Navigate("forms-gb.html");
  const ComPtr<IConnectionPoint> first = DocumentPoint(top());
  EXPECT_EQ(Connections(first.Get()), 1u);
  Navigate("forms-big5.html");
  const ComPtr<IConnectionPoint> second = DocumentPoint(top());
  // The first point is still held, so its address cannot have been reused: different pointers mean
  // different documents. If they were the same, the two counts below would contradict each other.
  ASSERT_NE(first.Get(), second.Get());
  // Undone on the document it was made on, made again on the new one: the new page's keys
  // reach the helper, the old page holds no helper.
  EXPECT_EQ(Connections(first.Get()), 0u);
  EXPECT_EQ(Connections(second.Get()), 1u);
  host::com::FireOnQuit(top());
  EXPECT_EQ(Connections(second.Get()), 0u);
}

TEST_F(HelperEventsTest, EventsWithoutTheArgumentsTheyNeedArePassedOver) {
  // shape gives the form of the URL, how many arguments are sent and which one is named. handled
  // tells whether the helper should act on the event.
  struct Case {
    const char* what;
    EventShape shape;
    bool handled;
  };
  // The browser is argument 0 and the URL argument 1. With two arguments sent, naming 1 is
  // therefore valid and handled, while naming 9 points past the list and the event is passed over.
  const Case cases[] = {
      {"only the browser", {EventShape::Url::kByReference, 1, std::nullopt}, false},
      {"no arguments", {EventShape::Url::kByReference, 0, std::nullopt}, false},
      {"the URL as a plain string",
       {EventShape::Url::kPlainString, std::nullopt, std::nullopt},
       false},
      {"a null reference for the URL",
       {EventShape::Url::kNullReference, std::nullopt, std::nullopt},
       false},
      {"a named argument beyond the list", {EventShape::Url::kByReference, 2, 9}, false},
      {"the URL as the named argument it is", {EventShape::Url::kByReference, 2, 1}, true},
  };
  Load("forms-gb.html");
  for (const Case& c : cases) {
    Attach();
    // The remembered character set serves as a marker: a handled BeforeNavigate2 clears it, and
    // one passed over leaves big5 in place.
    SetProperty(top(), browser::kOrigCharsetProperty, u"big5");
    host::com::FireBeforeNavigate2(top(), Url(), c.shape);
    // The count is read before DocumentComplete is fired, since a handled completion would take it
    // from 1 back to 0.
    EXPECT_EQ(helper().navigation_count(), c.handled ? 1 : 0) << c.what;
    EXPECT_EQ(Property(top(), browser::kOrigCharsetProperty), c.handled ? u"" : u"big5") << c.what;
    host::com::FireDocumentComplete(top(), Url(), c.shape);
    EXPECT_EQ(helper().completed_url(), c.handled ? Utf8(Url()) : "") << c.what;
  }
}

}  // namespace
}  // namespace helper_test
