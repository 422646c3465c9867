// The document's and the forms' events: the event object that a handler reads, and the
// dispinterfaces with the dispatch identifiers that the helper handles. A sink receives
// each event as Invoke(identifier) with one argument, the IHTMLEventObj as VT_DISPATCH.
#pragma once

#include "platform/browser/html_element.h"
#include "platform/com/dispatch.h"

// The event being delivered; valid only while the handler runs.
struct IHTMLEventObj : IDispatch {
  static constexpr IID kIid = {
      0x3050F32D, 0x98B5, 0x11CF, {0xBB, 0x82, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x0B}};

  // The element the event happened on (the form, for a submit).
  virtual HRESULT get_srcElement(IHTMLElement** element) = 0;
  virtual HRESULT get_altKey(VARIANT_BOOL* down) = 0;
  virtual HRESULT get_ctrlKey(VARIANT_BOOL* down) = 0;
  virtual HRESULT get_shiftKey(VARIANT_BOOL* down) = 0;
  // The virtual-key code of a key event; 0 for other events.
  virtual HRESULT get_keyCode(LONG* code) = 0;

 protected:
  ~IHTMLEventObj() = default;
};
inline constexpr IID IID_IHTMLEventObj = IHTMLEventObj::kIid;

inline constexpr IID DIID_HTMLDocumentEvents2 = {
    0x3050F613, 0x98B5, 0x11CF, {0xBB, 0x82, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x0B}};
inline constexpr IID DIID_HTMLFormElementEvents2 = {
    0x3050F614, 0x98B5, 0x11CF, {0xBB, 0x82, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x0B}};

// A key went down in the document (also reported by a form's connection, as it bubbles).
inline constexpr DISPID DISPID_HTMLDOCUMENTEVENTS2_ONKEYDOWN = -602;
// A form is about to be sent; its values are read after every sink has returned.
inline constexpr DISPID DISPID_HTMLFORMELEMENTEVENTS2_ONSUBMIT = 1007;
