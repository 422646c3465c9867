// The browser object of one window or frame, as the product calls it, the services through
// which a site or a document leads to it, and the events it fires.
#pragma once

#include "platform/com/dispatch.h"

// How far a browser has got with its current page.
enum READYSTATE : LONG {
  READYSTATE_UNINITIALIZED = 0,
  READYSTATE_LOADING = 1,
  READYSTATE_LOADED = 2,
  READYSTATE_INTERACTIVE = 3,
  READYSTATE_COMPLETE = 4,
};

struct IWebBrowser2 : IDispatch {
  static constexpr IID kIid = {
      0xD30C1661, 0xCDAF, 0x11D0, {0x8A, 0x3E, 0x00, 0xC0, 0x4F, 0xC9, 0xE2, 0x6E}};

  // Ends loading the current page; what has arrived stays shown.
  virtual HRESULT Stop() = 0;
  // The current document (an IHTMLDocument2 for an HTML page); S_OK with null when the
  // browser shows nothing yet.
  virtual HRESULT get_Document(IDispatch** document) = 0;
  // Named values that the browser keeps for its callers, one per name, until replaced. The
  // browser keeps a copy of `value`; GetProperty hands a copy that the caller clears, and
  // VT_EMPTY for a name never put.
  virtual HRESULT PutProperty(BSTR name, VARIANT value) = 0;
  virtual HRESULT GetProperty(BSTR name, VARIANT* value) = 0;
  virtual HRESULT get_ReadyState(READYSTATE* state) = 0;

 protected:
  ~IWebBrowser2() = default;
};
inline constexpr IID IID_IWebBrowser2 = IWebBrowser2::kIid;

// Services of IServiceProvider. A site, a frame's browser or a document's window answers
// SID_STopLevelBrowser with the service provider of the window's top-level browser, and
// SID_SWebBrowserApp with its own browser (the frame's, or the top one's).
inline constexpr GUID SID_STopLevelBrowser = {
    0x4C96BE40, 0x915C, 0x11CF, {0x99, 0xD3, 0x00, 0xAA, 0x00, 0x4A, 0xE8, 0x37}};
inline constexpr IID IID_IWebBrowserApp = {
    0x0002DF05, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
// The service is named by the older browser interface's identifier, as published.
inline constexpr GUID SID_SWebBrowserApp = IID_IWebBrowserApp;

// The browser's events: a dispinterface, so sinks are called through IDispatch::Invoke only.
// Arguments arrive in DISPPARAMS in reverse order of the lists below.
inline constexpr IID DIID_DWebBrowserEvents2 = {
    0x34A715A0, 0x6587, 0x11D0, {0x92, 0x4A, 0x00, 0x20, 0xAF, 0xC7, 0xAC, 0x4D}};

// No arguments.
inline constexpr DISPID DISPID_DOWNLOADCOMPLETE = 104;
inline constexpr DISPID DISPID_DOWNLOADBEGIN = 106;
// (browser IDispatch, URL VARIANT*, flags VARIANT*, target frame VARIANT*, post data
// VARIANT*, headers VARIANT*, cancel VARIANT_BOOL*): before a browser or frame leaves its page.
inline constexpr DISPID DISPID_BEFORENAVIGATE2 = 250;
// (browser IDispatch, URL VARIANT*): the new page's document exists.
inline constexpr DISPID DISPID_NAVIGATECOMPLETE2 = 252;
// No arguments: the window is closing; sinks must let go of the browser.
inline constexpr DISPID DISPID_ONQUIT = 253;
// (browser IDispatch, URL VARIANT*): one document, top or frame, has fully loaded.
inline constexpr DISPID DISPID_DOCUMENTCOMPLETE = 259;
