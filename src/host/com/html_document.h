// The document object of one page or frame, its window, the element collections it hands out
// and the enumerator of its embedded objects. The document wrapper owns the wrappers of its
// nodes: a held node has one, found again through the node's binding; unused ones wait for
// the next node, and all of them go with the document wrapper.
#pragma once

#include <functional>
#include <vector>

#include "host/com/object_pool.h"
#include "host/com/web_browser.h"
#include "platform/browser/html_document.h"
#include "platform/browser/html_events.h"
#include "platform/browser/ole_container.h"
#include "platform/com/connection_point.h"

namespace host::com {

class HTMLNode;
class HTMLStyle;
class HTMLWindow;

// Made by its browser on the first get_Document of a page and owned by it for the browser's
// life: its references are the browser's, so the node wrappers it keeps last as long as the
// browser. A held wrapper holds one of those references. It keeps showing its own page after
// the browser has navigated to another.
class HTMLDocument final : public platform::ComObject<IHTMLDocument2, IHTMLDocument3, IOleContainer,
                                                      IConnectionPointContainer> {
 public:
  // The browser's page that it shows now.
  explicit HTMLDocument(WebBrowser* browser);
  ~HTMLDocument() override;

  ULONG AddRef() override { return browser_->AddRef(); }
  ULONG Release() override { return browser_->Release(); }

  // Scripts read `title`, `charset` and `URL`.
  HRESULT GetTypeInfoCount(UINT* count) override;
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
  HRESULT Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO*, UINT*) override;

  // IHTMLDocument2
  HRESULT get_all(IHTMLElementCollection** all) override;
  HRESULT get_body(IHTMLElement** body) override;
  HRESULT get_links(IHTMLElementCollection** links) override;
  HRESULT get_forms(IHTMLElementCollection** forms) override;
  HRESULT put_title(BSTR title) override;
  HRESULT get_title(BSTR* title) override;
  HRESULT get_URL(BSTR* url) override;
  HRESULT put_charset(BSTR charset) override;
  HRESULT get_charset(BSTR* charset) override;
  HRESULT get_styleSheets(IHTMLStyleSheetsCollection** sheets) override;
  HRESULT get_parentWindow(IHTMLWindow2** window) override;

  // IHTMLDocument3
  HRESULT get_documentElement(IHTMLElement** root) override;
  HRESULT getElementsByTagName(BSTR tag, IHTMLElementCollection** elements) override;

  // IOleContainer
  HRESULT EnumObjects(DWORD flags, IEnumUnknown** objects) override;

  // IConnectionPointContainer: HTMLDocumentEvents2.
  HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) override;
  HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint** point) override;
  platform::ConnectionPoint& events() { return *points_.Get(DIID_HTMLDocumentEvents2); }
  // Lets go of the sinks of the document's and its forms' events (the window closes).
  void Disconnect();

  dom::Document& document() const { return *shown_.document; }
  const FaultPlan& faults() const { return shown_.page->faults; }
  const std::shared_ptr<Page>& page() const { return shown_.page; }
  WebBrowser* browser() const { return browser_; }

  // The one wrapper of `node` (a node of this document's tree), taken from the unused ones or
  // made when it has none.
  platform::ComPtr<HTMLNode> Wrap(dom::Node* node);
  // Takes back a wrapper that nothing holds any more: it leaves its node for the next one.
  void Recycle(HTMLNode* wrapper);
  // The style object of an element's wrapper, kept with the wrappers.
  HTMLStyle* MakeStyle(HTMLNode* element);

 protected:
  void* FindInterface(REFIID riid) override;

 private:
  HRESULT Collect(std::function<std::vector<dom::Node*>()> query, IHTMLElementCollection** out);

  // Borrowed: the browser owns this document and what it shows.
  WebBrowser* browser_;
  const ShownPage& shown_;
  std::unique_ptr<HTMLWindow> window_;
  platform::ConnectionPoints points_;
  // Each held one is its node's binding. Destroyed after the styles, which refer to them.
  ObjectPool<HTMLNode> wrappers_;
  ObjectPool<HTMLStyle, 64> styles_;
  // Wrappers that nothing holds, the last given back first; room for all, so that giving one
  // back never allocates.
  std::vector<HTMLNode*> unused_;
};

// The window of a document: its services lead to the document's browser. Owned by the
// document; its references are the browser's.
class HTMLWindow final : public platform::ComObject<IHTMLWindow2, IServiceProvider> {
 public:
  explicit HTMLWindow(WebBrowser* browser) : browser_(browser) {}
  ~HTMLWindow() override = default;

  ULONG AddRef() override { return browser_->AddRef(); }
  ULONG Release() override { return browser_->Release(); }

  // Scripts read `document`.
  HRESULT GetTypeInfoCount(UINT* count) override;
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
  HRESULT Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO*, UINT*) override;

  HRESULT QueryService(REFGUID service, REFIID riid, void** object) override {
    return browser_->QueryService(service, riid, object);
  }

 protected:
  void* FindInterface(REFIID riid) override;

 private:
  WebBrowser* browser_;
};

// A live list: `query` runs again on every call, so the list follows changes to the tree.
class HTMLElementCollection final : public platform::ComObject<IHTMLElementCollection> {
 public:
  using Query = std::function<std::vector<dom::Node*>()>;
  HTMLElementCollection(platform::ComPtr<HTMLDocument> document, Query query)
      : document_(std::move(document)), query_(std::move(query)) {}

  KESTROVA_HOST_NO_DISPATCH

  HRESULT get_length(LONG* length) override;
  HRESULT item(VARIANT name, VARIANT index, IDispatch** element) override;

 protected:
  void* FindInterface(REFIID riid) override;

 private:
  // The query's answer, kept until the tree's structure changes: walkers read a collection
  // item by item, and asking the tree again for every item would cost its whole size each time.
  const std::vector<dom::Node*>& Nodes();

  platform::ComPtr<HTMLDocument> document_;
  Query query_;
  std::vector<dom::Node*> nodes_;
  std::uint64_t nodes_version_ = 0;
  bool nodes_valid_ = false;
};

// The URL of a document: "about:blank" for the empty page that a window starts with, else a
// file URL of its absolute path.
std::u16string DocumentUrl(const dom::Document& document);

// A position in `nodes` by an integer variant, or the first with that id or name by a string
// one; null when there is none. Shared by collections and forms.
dom::Node* PickItem(const std::vector<dom::Node*>& nodes, const VARIANT& name);

// A snapshot of objects, handed out in order.
class EnumUnknown final : public platform::ComObject<IEnumUnknown> {
 public:
  explicit EnumUnknown(std::vector<platform::ComPtr<IUnknown>> items) : items_(std::move(items)) {}

  HRESULT Next(ULONG count, IUnknown** items, ULONG* fetched) override;
  HRESULT Skip(ULONG count) override;

 private:
  std::vector<platform::ComPtr<IUnknown>> items_;
  std::size_t next_ = 0;
};

}  // namespace host::com
