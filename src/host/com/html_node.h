// The wrapper of one node of a document: every node answers IHTMLDOMNode; elements also
// IHTMLElement, font and basefont elements their face interfaces, forms IHTMLFormElement.
// One class for all, so a walker may step from an element to a text node and back, and the
// interfaces a node answers depend on what it is, not on how it was reached.
#pragma once

#include "host/com/html_document.h"
#include "platform/browser/html_element.h"

namespace host::com {

class HTMLNode final : public platform::ComObject<IHTMLDOMNode>,
                       public IHTMLElement,
                       public IHTMLFontElement,
                       public IHTMLBaseFontElement,
                       public IHTMLFormElement {
  using Base = platform::ComObject<IHTMLDOMNode>;

 public:
  HTMLNode(platform::ComPtr<HTMLDocument> document, dom::Node* node);

  HRESULT QueryInterface(REFIID riid, void** object) override {
    return Base::QueryInterface(riid, object);
  }
  ULONG AddRef() override { return Base::AddRef(); }
  ULONG Release() override { return Base::Release(); }
  KESTROVA_HOST_NO_DISPATCH

  // IHTMLDOMNode
  HRESULT get_nodeType(LONG* type) override;
  HRESULT hasChildNodes(VARIANT_BOOL* has) override;
  HRESULT put_nodeValue(VARIANT value) override;
  HRESULT get_nodeValue(VARIANT* value) override;
  HRESULT get_firstChild(IHTMLDOMNode** child) override;
  HRESULT get_nextSibling(IHTMLDOMNode** sibling) override;

  // IHTMLElement
  HRESULT setAttribute(BSTR name, VARIANT value, LONG flags) override;
  HRESULT getAttribute(BSTR name, LONG flags, VARIANT* value) override;
  HRESULT get_style(IHTMLStyle** style) override;
  HRESULT get_document(IDispatch** document) override;
  HRESULT get_innerText(BSTR* text) override;

  // IHTMLFontElement and IHTMLBaseFontElement
  HRESULT put_face(BSTR face) override;
  HRESULT get_face(BSTR* face) override;

  // IHTMLFormElement: the form's input, select and textarea elements.
  HRESULT get_length(LONG* length) override;
  HRESULT item(VARIANT name, VARIANT index, IDispatch** element) override;

  dom::Node* node() const { return node_; }
  HTMLDocument* owner() const { return document_.Get(); }

 protected:
  ~HTMLNode() override;
  void* FindInterface(REFIID riid) override;

 private:
  HRESULT ReturnNode(dom::Node* node, IHTMLDOMNode** out);

  platform::ComPtr<HTMLDocument> document_;
  dom::Node* node_;
};

}  // namespace host::com
