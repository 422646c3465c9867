// The wrapper of one node of a document: every node answers IHTMLDOMNode; elements also
// IHTMLElement, font and basefont elements their face interfaces, forms IHTMLFormElement.
// One class for all, so a walker may step from an element to a text node and back, and the
// interfaces a node answers depend on what it is, not on how it was reached.
//
// A node has one wrapper while anything holds it, and a held wrapper holds the document (and
// so the whole page). A wrapper that nothing holds any more goes back to its document, which
// hands it out for the next node it wraps: a walk over a page's thousands of nodes keeps
// reusing the few wrappers it holds at once, which stay in the cache, instead of making and
// then reading one object per node. A node that leaves the tree and is destroyed leaves its
// wrapper answering E_UNEXPECTED.
//
// A form's wrapper answers IConnectionPointContainer for its HTMLFormElementEvents2; once asked
// for its point it stays the form's wrapper for the document's life, so that the point and its
// sinks stay with the form.
#pragma once

#include <memory>

#include "host/com/html_document.h"
#include "platform/browser/html_element.h"
#include "platform/com/connection_point.h"

namespace host::com {

class HTMLStyle;

class HTMLNode final : public platform::ComObject<IHTMLDOMNode>,
                       public IHTMLElement,
                       public IHTMLFontElement,
                       public IHTMLBaseFontElement,
                       public IHTMLFormElement,
                       public IConnectionPointContainer,
                       public dom::NodeBinding {
  using Base = platform::ComObject<IHTMLDOMNode>;

 public:
  HRESULT QueryInterface(REFIID riid, void** object) override {
    return Base::QueryInterface(riid, object);
  }
  // The first reference takes one on the document; the last gives the wrapper back to it.
  ULONG AddRef() override {
    if (refs_++ == 0) document_->AddRef();
    return refs_;
  }
  ULONG Release() override;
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

  // IConnectionPointContainer, of a form: HTMLFormElementEvents2.
  HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) override;
  HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint** point) override;
  // The form's point once a sink has asked for it; null before and for any other node.
  platform::ConnectionPoint* FormEvents() const;
  // Lets go of the sinks of the form's events.
  void DisconnectEvents();

  // Null once the node is destroyed.
  dom::Node* node() const { return node_; }
  HTMLDocument* owner() const { return document_; }

  void NodeDestroyed() override {
    node_ = nullptr;
    DisconnectEvents();
  }

 protected:
  void* FindInterface(REFIID riid) override;

 private:
  // Only the document makes and destroys node wrappers, in its pool.
  friend class HTMLDocument;
  template <typename, std::size_t>
  friend class ObjectPool;
  HTMLNode(HTMLDocument* document, dom::Node* node);
  ~HTMLNode() override;

  HRESULT ReturnNode(dom::Node* node, IHTMLDOMNode** out);
  // False for a node that is no form.
  bool MakeFormEvents();

  // Borrowed: the document owns this wrapper.
  HTMLDocument* document_;
  // The node wrapped; null while the wrapper is unused, or once the node is destroyed.
  dom::Node* node_;
  // Plain, as the page lives on the browser's one thread.
  ULONG refs_ = 0;
  // Made at the first get_style and kept in the document's pool, like the wrapper itself.
  HTMLStyle* style_ = nullptr;
  // A form's events; while there are any, the wrapper is never given back for another node.
  std::unique_ptr<platform::ConnectionPoints> events_;
};

}  // namespace host::com
