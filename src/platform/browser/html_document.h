// An HTML document and its window, as page conversion, the helper and the zoom call them.
// Strings out are new BSTRs that the caller frees; interfaces out carry a new reference and
// are S_OK with null when the document has no such part.
#pragma once

#include "platform/browser/html_element.h"
#include "platform/browser/html_style.h"
#include "platform/com/dispatch.h"

// The window that shows a document. The product asks it only for IServiceProvider, which
// leads to the window's browser (SID_SWebBrowserApp).
struct IHTMLWindow2 : IDispatch {
  static constexpr IID kIid = {
      0x332C4427, 0x26CB, 0x11D0, {0xB4, 0x83, 0x00, 0xC0, 0x4F, 0xD9, 0x01, 0x19}};

 protected:
  ~IHTMLWindow2() = default;
};
inline constexpr IID IID_IHTMLWindow2 = IHTMLWindow2::kIid;

// The document object also answers IHTMLDocument3, IOleContainer (its embedded objects:
// the frames' browsers) and IConnectionPointContainer (its HTMLDocumentEvents2).
struct IHTMLDocument2 : IDispatch {
  static constexpr IID kIid = {
      0x332C4425, 0x26CB, 0x11D0, {0xB4, 0x83, 0x00, 0xC0, 0x4F, 0xD9, 0x01, 0x19}};

  // Every element, in document order.
  virtual HRESULT get_all(IHTMLElementCollection** all) = 0;
  virtual HRESULT get_body(IHTMLElement** body) = 0;
  // The <a> and <area> elements that have an href.
  virtual HRESULT get_links(IHTMLElementCollection** links) = 0;
  virtual HRESULT get_forms(IHTMLElementCollection** forms) = 0;
  virtual HRESULT put_title(BSTR title) = 0;
  virtual HRESULT get_title(BSTR* title) = 0;
  virtual HRESULT get_URL(BSTR* url) = 0;
  // The character set that the document declares, as written (any letter case). Writing it
  // relabels the document; its text is not decoded again.
  virtual HRESULT put_charset(BSTR charset) = 0;
  virtual HRESULT get_charset(BSTR* charset) = 0;
  virtual HRESULT get_styleSheets(IHTMLStyleSheetsCollection** sheets) = 0;
  virtual HRESULT get_parentWindow(IHTMLWindow2** window) = 0;

 protected:
  ~IHTMLDocument2() = default;
};
inline constexpr IID IID_IHTMLDocument2 = IHTMLDocument2::kIid;

struct IHTMLDocument3 : IDispatch {
  static constexpr IID kIid = {
      0x3050F485, 0x98B5, 0x11CF, {0xBB, 0x82, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x0B}};

  // The root element (<html>); it also answers IHTMLDOMNode.
  virtual HRESULT get_documentElement(IHTMLElement** root) = 0;
  // Every element of that tag name (any letter case), in document order.
  virtual HRESULT getElementsByTagName(BSTR tag, IHTMLElementCollection** elements) = 0;

 protected:
  ~IHTMLDocument3() = default;
};
inline constexpr IID IID_IHTMLDocument3 = IHTMLDocument3::kIid;
