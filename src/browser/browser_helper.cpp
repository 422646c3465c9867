/*
 * Connects a COM event sink to the top-level browser and routes the events it receives to
 * handlers. SetSite drops the earlier connections, finds the browser, advises on its event point
 * and publishes the helper as a property. From then on control enters through Invoke, which
 * filters the event id and passes it to Dispatch; the navigation handlers use TopBrowser to tell
 * the top page from its frames. The browser's and the document's event points are kept with their
 * cookies: a nonzero cookie means a live connection and is zeroed when that is undone, so clean-up
 * can be repeated.
 */
#include "browser/browser_helper.h"

#include "browser/browser_properties.h"
#include "browser/com_check.h"
#include "browser/event_arguments.h"
#include "browser/shared_state.h"
#include "browser/url_mask.h"
#include "engine/code_page_text.h"
#include "platform/browser/html_document.h"
#include "platform/com/service_provider.h"
#include "platform/win32/code_pages.h"

namespace browser {
namespace {

using platform::ComPtr;

// The document's events point of the browser's current HTML document; null when it has none.
ComPtr<IConnectionPoint> DocumentEventsPointOf(IWebBrowser2& browser) {
  const ComPtr<IHTMLDocument2> document = HtmlDocument(browser);
  if (!document) return nullptr;
  ComPtr<IConnectionPointContainer> container;
  OleCheck(document.As(&container));
  ComPtr<IConnectionPoint> point;
  OleCheck(container->FindConnectionPoint(DIID_HTMLDocumentEvents2, point.Put()));
  return point;
}

}  // namespace

TIEBrowserHelper::TIEBrowserHelper() {
  SharedState::Get().Server().ObjectCreated();
}

// The form records still held are released without Unadvise, as the list goes.
TIEBrowserHelper::~TIEBrowserHelper() {
  SharedState::Get().Server().ObjectDestroyed();
}

void* TIEBrowserHelper::FindInterface(REFIID riid) {
  return riid == IID_IDispatch ? Self() : nullptr;
}

HRESULT TIEBrowserHelper::GetTypeInfoCount(UINT* count) {
  if (count) *count = 0;
  return E_NOTIMPL;
}

HRESULT TIEBrowserHelper::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info) *info = nullptr;
  return E_NOTIMPL;
}

HRESULT TIEBrowserHelper::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
  return E_NOTIMPL;
}

HRESULT TIEBrowserHelper::InterfaceSupportsErrorInfo(REFIID riid) {
  // QueryInterface itself gives the answer, so the two cannot disagree; the reference obtained is
  // dropped when `answered` goes out of scope.
  ComPtr<IUnknown> answered;
  return SUCCEEDED(QueryInterface(riid, answered.PutVoid())) ? S_OK : S_FALSE;
}

HRESULT TIEBrowserHelper::GetSite(REFIID, void** site) {
  if (site) *site = nullptr;
  return S_OK;
}

HRESULT TIEBrowserHelper::Invoke(DISPID member, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*,
                                 EXCEPINFO*, UINT*) {
  // Ids the helper does not handle are turned away before any argument is read. An id added to
  // Dispatch must be listed here too, or it never gets there.
  switch (member) {
    case DISPID_DOWNLOADCOMPLETE:
    case DISPID_DOWNLOADBEGIN:
    case DISPID_BEFORENAVIGATE2:
    case DISPID_NAVIGATECOMPLETE2:
    case DISPID_ONQUIT:
    case DISPID_DOCUMENTCOMPLETE:
    case DISPID_HTMLFORMELEMENTEVENTS2_ONSUBMIT:
    case DISPID_HTMLDOCUMENTEVENTS2_ONKEYDOWN:
      break;
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
  // A handler may let the window go, and with it the browser's reference to this helper.
  const ComPtr<IIEBrowserHelper> hold(this);
  try {
    Dispatch(member, EventArguments(params));
  } catch (...) {
    // Every handler ends its work for the event at its first failure; the browser never hears.
  }
  return S_OK;
}

void TIEBrowserHelper::Dispatch(DISPID member, const EventArguments& args) {
  switch (member) {
    case DISPID_DOWNLOADCOMPLETE:
      HandleDownloadComplete();
      return;
    case DISPID_BEFORENAVIGATE2:
    case DISPID_NAVIGATECOMPLETE2:
    case DISPID_DOCUMENTCOMPLETE: {
      // An event without the browser or the URL as the browser passes them is passed over.
      const VARIANT* browser = args.At(0);
      const std::optional<std::u16string> url = args.Url(1);
      if (!browser || !url) return;
      IDispatch* object = args.Object(0);
      if (member == DISPID_BEFORENAVIGATE2)
        HandleBeforeNavigate2(object, *url);
      else if (member == DISPID_NAVIGATECOMPLETE2)
        HandleNavigateComplete2(object, *url);
      else
        HandleDocumentComplete(object, *url);
      return;
    }
    case DISPID_ONQUIT:
      HandleQuit();
      return;
    case DISPID_HTMLFORMELEMENTEVENTS2_ONSUBMIT:
    case DISPID_HTMLDOCUMENTEVENTS2_ONKEYDOWN: {
      ComPtr<IHTMLEventObj> event;
      IDispatch* object = args.Object(0);
      if (!object) return;
      OleCheck(object->QueryInterface(IID_IHTMLEventObj, event.PutVoid()));
      if (member == DISPID_HTMLFORMELEMENTEVENTS2_ONSUBMIT)
        HandleFormSubmit(event.Get());
      else
        HandleDocumentKeyDown(event.Get());
      return;
    }
    default:
      return;  // DownloadBegin: nothing to do
  }
}

HRESULT TIEBrowserHelper::SetSite(IUnknown* site) {
  NavigationCount = 0;
  // The old connections go first, even for a null site or in the explorer host, so the early
  // return below cannot leave the helper attached to an earlier browser.
  Disconnect();
  TopBrowser.Reset();
  if (SharedState::Get().Snapshot().host_is_explorer || !site) return S_OK;
  try {
    ComPtr<IServiceProvider> provider;
    OleCheck(site->QueryInterface(IID_IServiceProvider, provider.PutVoid()));
    ComPtr<IServiceProvider> top_provider;
    // A site that offers no top-level browser counts as success and leaves the helper idle; a site
    // without IServiceProvider fails the check above and gives E_FAIL.
    if (FAILED(provider->QueryService(SID_STopLevelBrowser, IID_IServiceProvider,
                                      top_provider.PutVoid())) ||
        !top_provider)
      return S_OK;
    ComPtr<IWebBrowser2> top;
    if (FAILED(top_provider->QueryService(SID_SWebBrowserApp, IID_IWebBrowser2, top.PutVoid())) ||
        !top)
      return S_OK;
    // Set before Advise, since IsTopBrowser compares an event's browser with it and would say no
    // while it is empty.
    TopBrowser = top;
    ComPtr<IConnectionPointContainer> container;
    OleCheck(top.As(&container));
    OleCheck(container->FindConnectionPoint(DIID_DWebBrowserEvents2, BrowserEventsPoint.Put()));
    OleCheck(BrowserEventsPoint->Advise(Unknown(), &BrowserEventsCookie));
    PutHelperProperty(top.Get(), Self());
    return S_OK;
  } catch (const std::exception&) {
    return E_FAIL;
  }
}

void TIEBrowserHelper::Disconnect() {
  HandleQuit();
  BrowserEventsPoint.Reset();
}

void TIEBrowserHelper::HandleQuit() {
  // The browser's point and the browser stay held until the site goes or the helper does.
  if (BrowserEventsPoint && BrowserEventsCookie) BrowserEventsPoint->Unadvise(BrowserEventsCookie);
  // With the cookie at zero a second run skips Unadvise, as when OnQuit has come and SetSite then
  // calls Disconnect.
  BrowserEventsCookie = 0;
  UnadviseDocumentEvents();
  UnhookForms();
}

ComPtr<IWebBrowser2> TIEBrowserHelper::EventBrowser(IDispatch* browser) {
  ComPtr<IWebBrowser2> out;
  OleCheck(browser ? browser->QueryInterface(IID_IWebBrowser2, out.PutVoid()) : E_POINTER);
  return out;
}

bool TIEBrowserHelper::SameObject(IUnknown* a, IUnknown* b) {
  if (!a || !b) return a == b;
  ComPtr<IUnknown> ua, ub;
  // COM promises one IUnknown pointer per object, while pointers to its other interfaces may
  // differ, so the comparison is made on these.
  if (FAILED(a->QueryInterface(IID_IUnknown, ua.PutVoid())) ||
      FAILED(b->QueryInterface(IID_IUnknown, ub.PutVoid())))
    return false;
  return ua.Get() == ub.Get();
}

bool TIEBrowserHelper::IsTopBrowser(IWebBrowser2* browser) const {
  // Without a top browser the answer is no even for a null argument, which SameObject alone would
  // call equal to it.
  return TopBrowser && SameObject(browser, TopBrowser.Get());
}

std::string TIEBrowserHelper::AnsiText(const std::u16string& text) {
  return engine::WideToCodePage(text, CP_ACP);
}

void TIEBrowserHelper::HandleBeforeNavigate2(IDispatch* event_browser, const std::u16string& url) {
  // Counts navigations since the top browser last started one: the top page sets 1 below, and two
  // frames that then navigate make it 3.
  ++NavigationCount;
  const ComPtr<IWebBrowser2> browser = EventBrowser(event_browser);
  if (SharedState::Get().Snapshot().alter_charset) {
    // Must be read before WriteOrigCharset empties the property below. With "big5" recorded and
    // "gb2312" on the document, "big5" is put back; with "BIG5" on it nothing is written, as case
    // is ignored.
    const engine::WideString orig = ReadOrigCharset(browser.Get());
    // Leaving for the empty page, the page's own charset is not even read.
    const engine::WideString current =
        LowerAnsi(AnsiText(url)) == "about:blank" ? u"" : ReadDocumentCharset(browser.Get());
    if (!orig.empty() && !SameTextIgnoringCase(orig, current))
      WriteDocumentCharset(browser.Get(), orig);
  }
  // Cleared for frames as well as the top browser, and whatever alter_charset says, so that the
  // record is not taken for the next page's.
  WriteOrigCharset(browser.Get(), u"");
  if (IsTopBrowser(browser.Get())) {
    NavigationCount = 1;
    TopUrl = AnsiText(url);
    UnhookForms();
  }
}

void TIEBrowserHelper::HandleNavigateComplete2(IDispatch* event_browser,
                                               const std::u16string& url) {
  ComPtr<IWebBrowser2> browser;
  if (!event_browser ||
      FAILED(event_browser->QueryInterface(IID_IWebBrowser2, browser.PutVoid())) || !browser)
    return;
  PutHelperProperty(browser.Get(), Self());
  if (!IsTopBrowser(browser.Get())) return;
  TopUrl = AnsiText(url);
  AdviseDocumentEvents();
}

// Follows the top browser to each new document: the connection made on the document before is
// undone there.
void TIEBrowserHelper::AdviseDocumentEvents() {
  const ComPtr<IWebBrowser2> top = TopBrowser;
  if (!top) return;
  const ComPtr<IConnectionPoint> point = DocumentEventsPointOf(*top);
  if (!point) return;
  // Same document and a live connection: a second Advise would deliver each key press twice.
  if (DocumentEventsCookie && SameObject(point.Get(), DocumentEventsPoint.Get())) return;
  UnadviseDocumentEvents();
  DWORD cookie = 0;
  // The members are set only after Advise succeeds; on failure both stay cleared, and the next
  // NavigateComplete2 of the top browser tries again.
  if (FAILED(point->Advise(Unknown(), &cookie)) || !cookie) return;
  DocumentEventsPoint = point;
  DocumentEventsCookie = cookie;
}

void TIEBrowserHelper::UnadviseDocumentEvents() {
  if (DocumentEventsCookie && DocumentEventsPoint)
    DocumentEventsPoint->Unadvise(DocumentEventsCookie);
  DocumentEventsCookie = 0;
  DocumentEventsPoint.Reset();
}

HRESULT CreateBrowserHelper(const IID& iid, void** object) {
  auto helper = platform::MakeComObject<TIEBrowserHelper>();
  // QueryInterface's own result goes back, so an iid the helper does not answer reaches the caller
  // as that failure.
  return helper->QueryInterface(iid, object);
}

}  // namespace browser
