// The browser helper object: the browser makes one for every browser window and hands it the
// window's browser as its site. The helper then listens to the browser's events, and through
// them to the top document's key presses and the submits of the forms it watches; it restores
// a page's character set before the browser leaves it, converts and zooms pages as they load,
// converts typed form text on submit and answers the hot keys. It publishes itself as a browser
// property, through which page conversion asks it to watch the forms of a converted page.
//
// Apartment-threaded: every call comes on its window's thread. A handler may be entered again
// while another runs (page conversion and submits process window messages). No failure leaves
// through a COM entry: each handler drops what fails and ends its work for that event.
#pragma once

#include <string>
#include <vector>

#include "browser/helper_interface.h"
#include "platform/browser/html_document.h"
#include "platform/browser/html_events.h"
#include "platform/browser/object_with_site.h"
#include "platform/com/com_object.h"
#include "platform/com/connection_point.h"
#include "platform/com/error_info.h"

namespace browser {

class EventArguments;

// One form connection: the form's HTMLFormElementEvents2 point and the cookie of the advise.
struct TFormCPInfo {
  platform::ComPtr<IConnectionPoint> ConnectionPoint;
  DWORD Cookie = 0;
};

class TIEBrowserHelper final
    : public platform::ComObject<IIEBrowserHelper, IObjectWithSite, ISupportErrorInfo> {
 public:
  TIEBrowserHelper();

  // IDispatch: no type information and no names; Invoke receives every event.
  HRESULT GetTypeInfoCount(UINT* count) override;
  HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
  HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
  // S_OK for each event of the browser, document and forms that the helper handles (also when
  // it passes over one that lacks an argument it needs); DISP_E_MEMBERNOTFOUND otherwise.
  HRESULT Invoke(DISPID member, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params,
                 VARIANT* result, EXCEPINFO* excep_info, UINT* arg_err) override;

  // IIEBrowserHelper
  HRESULT HookForms(IWebBrowser2* browser) override;

  // IObjectWithSite. A site with a top-level browser connects the helper to it, after letting
  // go of whatever an earlier site connected; a null site lets go of everything.
  HRESULT SetSite(IUnknown* site) override;
  HRESULT GetSite(REFIID riid, void** site) override;

  // ISupportErrorInfo
  HRESULT InterfaceSupportsErrorInfo(REFIID riid) override;

  // What the handlers keep, for those who check them.
  const std::string& top_url() const { return TopUrl; }
  const std::string& completed_url() const { return CompletedUrl; }
  int navigation_count() const { return NavigationCount; }
  std::size_t form_connections() const { return FormSinks.size(); }

 private:
  ~TIEBrowserHelper() override;
  void* FindInterface(REFIID riid) override;
  IDispatch* Self() { return static_cast<IIEBrowserHelper*>(this); }

  void Dispatch(DISPID member, const EventArguments& args);
  // A URL or a character set in the system code page, as the helper keeps and compares them.
  static std::string AnsiText(const std::u16string& text);
  // The event's browser as IWebBrowser2; a missing one is an error of the handler.
  static platform::ComPtr<IWebBrowser2> EventBrowser(IDispatch* browser);
  // Identity of two COM objects, by their IUnknown; two nulls are one, a null and another not.
  static bool SameObject(IUnknown* a, IUnknown* b);
  // Lets go of the browser's, the document's and the forms' events.
  void Disconnect();

  // Site and navigation.
  void HandleBeforeNavigate2(IDispatch* browser, const std::u16string& url);
  void HandleNavigateComplete2(IDispatch* browser, const std::u16string& url);
  void HandleQuit();
  void AdviseDocumentEvents();
  void UnadviseDocumentEvents();
  bool IsTopBrowser(IWebBrowser2* browser) const;

  // Automatic conversion and zoom as pages load.
  void HandleDownloadComplete();
  void HandleDocumentComplete(IDispatch* browser, const std::u16string& url);
  void AutoConvertDocument(IWebBrowser2* browser);

  // Form watching and the conversion of submitted text.
  void WatchForms(IWebBrowser2* browser);
  void UnhookForms();
  void HookFramesForms(IWebBrowser2* browser);
  void HandleFormSubmit(IHTMLEventObj* event);

  // The hot keys.
  void HandleDocumentKeyDown(IHTMLEventObj* event);

  std::string TopUrl;
  std::string CompletedUrl;
  bool LoadBusy = false;
  DWORD BrowserEventsCookie = 0;
  DWORD DocumentEventsCookie = 0;
  platform::ComPtr<IConnectionPoint> BrowserEventsPoint;
  // The point of the document on which the document events were advised, to be unadvised there.
  platform::ComPtr<IConnectionPoint> DocumentEventsPoint;
  int NavigationCount = 0;
  platform::ComPtr<IWebBrowser2> TopBrowser;
  std::vector<TFormCPInfo> FormSinks;
};

// A new helper for the class factory, answering `iid`.
HRESULT CreateBrowserHelper(const IID& iid, void** object);

// The conversion of the values of one form for the page's character set: Simplified for
// "gb2312", "gb18030" and "hz-gb-2312", Traditional for "big5" (exact names), nothing else.
// Every control's value beyond plain ASCII is converted; the first failure ends it.
void ConvertFormValues(IHTMLFormElement* form, const std::string& charset);

// The browser that shows the document; null when the document's window refuses the service.
// A window without IServiceProvider throws.
platform::ComPtr<IWebBrowser2> GetDocumentBrowser(IHTMLDocument2* document);

}  // namespace browser
