// Styles of the document object model: an element's inline style and the document's style
// sheets, as the font-name conversion and the page zoom read and write them.
#pragma once

#include "platform/com/dispatch.h"

// An element's inline style. Strings out are new BSTRs that the caller frees; an unset
// property reads as an empty (null) BSTR.
struct IHTMLStyle : IDispatch {
  static constexpr IID kIid = {
      0x3050F25E, 0x98B5, 0x11CF, {0xBB, 0x82, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x0B}};

  virtual HRESULT put_fontFamily(BSTR family) = 0;
  virtual HRESULT get_fontFamily(BSTR* family) = 0;
  // The shorthand "font" property, as text.
  virtual HRESULT put_font(BSTR font) = 0;
  virtual HRESULT get_font(BSTR* font) = 0;

 protected:
  ~IHTMLStyle() = default;
};
inline constexpr IID IID_IHTMLStyle = IHTMLStyle::kIid;

// A further interface of the same style object, reached by QueryInterface.
struct IHTMLStyle3 : IDispatch {
  static constexpr IID kIid = {
      0x3050F656, 0x98B5, 0x11CF, {0xBB, 0x82, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x0B}};

  // The zoom as the page wrote it (a string such as "150%", a number, or "normal"); the
  // product writes strings of a whole number followed by "%".
  virtual HRESULT put_zoom(VARIANT zoom) = 0;
  virtual HRESULT get_zoom(VARIANT* zoom) = 0;

 protected:
  ~IHTMLStyle3() = default;
};
inline constexpr IID IID_IHTMLStyle3 = IHTMLStyle3::kIid;

struct IHTMLStyleSheet : IDispatch {
  static constexpr IID kIid = {
      0x3050F2E3, 0x98B5, 0x11CF, {0xBB, 0x82, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x0B}};

  // The whole sheet as text; writing replaces every rule of the sheet.
  virtual HRESULT put_cssText(BSTR text) = 0;
  virtual HRESULT get_cssText(BSTR* text) = 0;

 protected:
  ~IHTMLStyleSheet() = default;
};
inline constexpr IID IID_IHTMLStyleSheet = IHTMLStyleSheet::kIid;

// The document's own style sheets, in document order.
struct IHTMLStyleSheetsCollection : IDispatch {
  static constexpr IID kIid = {
      0x3050F37E, 0x98B5, 0x11CF, {0xBB, 0x82, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x0B}};

  virtual HRESULT get_length(LONG* length) = 0;
  // `index` an integer variant (the position from 0); `sheet` a VT_DISPATCH variant of the
  // sheet, which the caller clears. A position out of range is E_INVALIDARG.
  virtual HRESULT item(VARIANT* index, VARIANT* sheet) = 0;

 protected:
  ~IHTMLStyleSheetsCollection() = default;
};
inline constexpr IID IID_IHTMLStyleSheetsCollection = IHTMLStyleSheetsCollection::kIid;
