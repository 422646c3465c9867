// The browser object of a window or of one frame: its document, ready state, named properties
// and services. A page's browser owns one embedded browser per frame whose document loaded,
// and one plain object per object or embed element; a frame's browser knows its parent only
// weakly (the parent clears the link when it goes), so the tree has no reference cycles.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/com/com_support.h"
#include "host/com/fault_plan.h"
#include "platform/browser/web_browser.h"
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

class WebBrowser final : public platform::ComObject<IWebBrowser2, IServiceProvider> {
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

  const std::shared_ptr<Page>& page() const { return page_; }
  dom::Document* document() const { return document_; }
  const std::vector<EmbeddedItem>& embeddings() const { return embeddings_; }
  WebBrowser* TopLevel();
  void set_ready_state(READYSTATE state);
  int stop_calls() const { return stop_calls_; }

 protected:
  ~WebBrowser() override;
  void* FindInterface(REFIID riid) override;

 private:
  ULONG refs_ = 1;
  std::shared_ptr<Page> page_;
  dom::Document* document_;
  WebBrowser* parent_;
  // Made at the first get_Document; goes with this browser, before the page.
  std::unique_ptr<HTMLDocument> document_object_;
  std::vector<EmbeddedItem> embeddings_;
  std::map<std::u16string, platform::Variant> properties_;
  READYSTATE ready_state_ = READYSTATE_COMPLETE;
  int stop_calls_ = 0;
};

}  // namespace host::com
