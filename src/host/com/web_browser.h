// The browser object of a window or of one frame: its document, ready state, named properties,
// services and events. A browser shows one page at a time; navigating gives it a new page with
// a new document object, while the earlier pages (their document objects, which callers may
// still hold) stay alive until the browser goes. A page's browser owns one embedded browser
// per frame whose document loaded, and one plain object per object or embed element; a frame's
// browser knows its parent only weakly (the parent clears the link when it goes), so the tree
// has no reference cycles.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/com/com_support.h"
#include "host/com/fault_plan.h"
#include "platform/browser/web_browser.h"
#include "platform/com/connection_point.h"
#include "platform/com/service_provider.h"

namespace host::com {

class HTMLDocument;

// An object or embed element as the document's container lists it: it answers IUnknown only.
class EmbeddedObject final : public platform::ComObject<IUnknown> {};

// One embedded object of a document, in document order.
struct EmbeddedItem {
  dom::Node* element;
  platform::ComPtr<IUnknown> object;
};

class WebBrowser;

// One page as a browser shows it: the page's document (the top one, or a frame's), its
// embedded objects and its document object. Owned by the browser, never moved.
struct ShownPage {
  std::shared_ptr<Page> page;
  dom::Document* document;
  std::vector<EmbeddedItem> embeddings;
  // Made at the first get_Document; goes with the browser, before the page.
  std::unique_ptr<HTMLDocument> document_object;
};

class WebBrowser final
    : public platform::ComObject<IWebBrowser2, IServiceProvider, IConnectionPointContainer> {
 public:
  // `document` belongs to `page`; `parent` is null for the top-level browser.
  WebBrowser(std::shared_ptr<Page> page, dom::Document* document, WebBrowser* parent);

  // A browser and all of its page's objects live on the browser's thread, as they do in a
  // browser's single-threaded apartment. Every wrapper of the page counts its references here,
  // and a walk over a page takes and drops one at each step: a plain count spares it a locked
  // operation per step, which would wait on the walk's cache misses.
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }
  KESTROVA_HOST_NO_DISPATCH

  // IWebBrowser2
  HRESULT Stop() override;
  HRESULT get_Document(IDispatch** document) override;
  HRESULT PutProperty(BSTR name, VARIANT value) override;
  HRESULT GetProperty(BSTR name, VARIANT* value) override;
  HRESULT get_ReadyState(READYSTATE* state) override;

  // IServiceProvider
  HRESULT QueryService(REFGUID service, REFIID riid, void** object) override;

  // IConnectionPointContainer: DWebBrowserEvents2. The window's events, its frames' included,
  // are fired on the top-level browser's point, as the browser fires them.
  HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) override;
  HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint** point) override;
  platform::ConnectionPoint& events() { return *points_.Get(DIID_DWebBrowserEvents2); }

  const ShownPage& shown() const { return *shown_; }
  // The object of the document shown now, made when it is first asked for.
  HTMLDocument& DocumentObject();
  const std::shared_ptr<Page>& page() const { return shown_->page; }
  dom::Document* document() const { return shown_->document; }
  const std::vector<EmbeddedItem>& embeddings() const { return shown_->embeddings; }
  WebBrowser* TopLevel();
  void set_ready_state(READYSTATE state);
  int stop_calls() const { return stop_calls_; }

  // Shows a new page (the top document of `page`, which owns its frames' documents) in a new
  // document object, loading; the earlier page stays alive for those who hold its objects.
  void Navigate(std::shared_ptr<Page> page);
  // The window closes: this browser and its frames, on every page they showed, let go of their
  // properties and of the sinks of their events, which may hold them in turn.
  void Close();

 protected:
  ~WebBrowser() override;
  void* FindInterface(REFIID riid) override;

 private:
  void Show(std::shared_ptr<Page> page, dom::Document* document);

  ULONG refs_ = 1;
  WebBrowser* parent_;
  std::unique_ptr<ShownPage> shown_;
  std::vector<std::unique_ptr<ShownPage>> earlier_;
  std::map<std::u16string, platform::Variant> properties_;
  platform::ConnectionPoints points_;
  READYSTATE ready_state_ = READYSTATE_COMPLETE;
  int stop_calls_ = 0;
};

// The browser behind an interface of this host's, or null for a foreign one.
WebBrowser* AsWebBrowser(IWebBrowser2* browser);

}  // namespace host::com
