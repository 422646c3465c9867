// Elements and nodes of the document object model, and the collections that list them, as
// the page walkers and the form watching call them. Strings out are new BSTRs that the caller
// frees; interfaces out carry a new reference.
#pragma once

#include "platform/browser/html_style.h"
#include "platform/com/dispatch.h"

struct IHTMLElement : IDispatch {
  static constexpr IID kIid = {
      0x3050F1FF, 0x98B5, 0x11CF, {0xBB, 0x82, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x0B}};

  // Attributes by name, matched without regard to letter case (the product asks for "Alt"
  // as well as "alt"). `flags` is always 0 here. An absent attribute reads as VT_NULL.
  virtual HRESULT setAttribute(BSTR name, VARIANT value, LONG flags) = 0;
  virtual HRESULT getAttribute(BSTR name, LONG flags, VARIANT* value) = 0;
  // The inline style; may be null.
  virtual HRESULT get_style(IHTMLStyle** style) = 0;
  // The document that holds the element (an IHTMLDocument2).
  virtual HRESULT get_document(IDispatch** document) = 0;
  // The rendered text of the element and its descendants.
  virtual HRESULT get_innerText(BSTR* text) = 0;

 protected:
  ~IHTMLElement() = default;
};
inline constexpr IID IID_IHTMLElement = IHTMLElement::kIid;

// A live list of elements in document order.
struct IHTMLElementCollection : IDispatch {
  static constexpr IID kIid = {
      0x3050F21F, 0x98B5, 0x11CF, {0xBB, 0x82, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x0B}};

  virtual HRESULT get_length(LONG* length) = 0;
  // With `name` an integer variant, the element at that position (`index` is then unused;
  // the product passes 0). S_OK with null when there is none.
  virtual HRESULT item(VARIANT name, VARIANT index, IDispatch** element) = 0;

 protected:
  ~IHTMLElementCollection() = default;
};
inline constexpr IID IID_IHTMLElementCollection = IHTMLElementCollection::kIid;

// get_nodeType of a text node (an element is 1, a comment 8).
inline constexpr LONG kHtmlTextNode = 3;

// Every node of the tree (elements, text, comments) answers this.
struct IHTMLDOMNode : IDispatch {
  static constexpr IID kIid = {
      0x3050F5DA, 0x98B5, 0x11CF, {0xBB, 0x82, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x0B}};

  virtual HRESULT get_nodeType(LONG* type) = 0;
  virtual HRESULT hasChildNodes(VARIANT_BOOL* has) = 0;
  // A text node's text as a VT_BSTR variant; VT_NULL for an element.
  virtual HRESULT put_nodeValue(VARIANT value) = 0;
  virtual HRESULT get_nodeValue(VARIANT* value) = 0;
  // S_OK with null at the end.
  virtual HRESULT get_firstChild(IHTMLDOMNode** child) = 0;
  virtual HRESULT get_nextSibling(IHTMLDOMNode** sibling) = 0;

 protected:
  ~IHTMLDOMNode() = default;
};
inline constexpr IID IID_IHTMLDOMNode = IHTMLDOMNode::kIid;

// <font> elements; face is the list of font names as written.
struct IHTMLFontElement : IDispatch {
  static constexpr IID kIid = {
      0x3050F1D9, 0x98B5, 0x11CF, {0xBB, 0x82, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x0B}};

  virtual HRESULT put_face(BSTR face) = 0;
  virtual HRESULT get_face(BSTR* face) = 0;

 protected:
  ~IHTMLFontElement() = default;
};
inline constexpr IID IID_IHTMLFontElement = IHTMLFontElement::kIid;

// <basefont> elements.
struct IHTMLBaseFontElement : IDispatch {
  static constexpr IID kIid = {
      0x3050F202, 0x98B5, 0x11CF, {0xBB, 0x82, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x0B}};

  virtual HRESULT put_face(BSTR face) = 0;
  virtual HRESULT get_face(BSTR* face) = 0;

 protected:
  ~IHTMLBaseFontElement() = default;
};
inline constexpr IID IID_IHTMLBaseFontElement = IHTMLBaseFontElement::kIid;

// <form> elements. The object also answers IHTMLElement and IConnectionPointContainer (for
// its HTMLFormElementEvents2).
struct IHTMLFormElement : IDispatch {
  static constexpr IID kIid = {
      0x3050F1F7, 0x98B5, 0x11CF, {0xBB, 0x82, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x0B}};

  // The number of the form's controls, and one of them as IHTMLElementCollection::item.
  virtual HRESULT get_length(LONG* length) = 0;
  virtual HRESULT item(VARIANT name, VARIANT index, IDispatch** element) = 0;

 protected:
  ~IHTMLFormElement() = default;
};
inline constexpr IID IID_IHTMLFormElement = IHTMLFormElement::kIid;
