/*
 * Keeps what one browser shows, and the state that hangs on it. Show builds a ShownPage with a
 * child WebBrowser for each loaded frame, whose constructor calls Show in turn, so one call builds
 * the whole tree of frames. Navigate puts a new page in front and moves the old one to `earlier_`;
 * the destructor and Close therefore walk both. Parent links are plain pointers, followed by
 * TopLevel and cut by the parent's destructor. The ready state is written to the browser and to
 * the document it shows together.
 */
#include "host/com/web_browser.h"

#include "host/com/html_document.h"

namespace host::com {

WebBrowser::WebBrowser(std::shared_ptr<Page> page, dom::Document* document, WebBrowser* parent)
    : parent_(parent) {
  // events() dereferences the point found under this id, so it must be registered for the
  // browser's whole life.
  points_.Add(this, DIID_DWebBrowserEvents2, true);
  Show(std::move(page), document);
}

WebBrowser::~WebBrowser() {
  // Frames that callers still hold become top-level browsers of their own.
  const auto orphan = [](ShownPage& shown) {
    for (EmbeddedItem& item : shown.embeddings) {
      platform::ComPtr<IWebBrowser2> child;
      // The static cast holds because only Show fills `embeddings`, and what answers IWebBrowser2
      // there is a WebBrowser it made. Without the reset, a frame that outlives this browser would
      // follow a dangling pointer in TopLevel.
      if (SUCCEEDED(item.object.As(&child)))
        static_cast<WebBrowser*>(child.Get())->parent_ = nullptr;
    }
  };
  orphan(*shown_);
  // Frames of pages navigated away from still point at this browser too.
  for (const std::unique_ptr<ShownPage>& earlier : earlier_) orphan(*earlier);
}

void WebBrowser::Show(std::shared_ptr<Page> page, dom::Document* document) {
  auto shown = std::make_unique<ShownPage>();
  shown->page = std::move(page);
  shown->document = document;
  // Built once: the loader has already made every frame's document, and identity of the
  // embedded objects must hold across enumerations.
  for (const dom::Embedding& embedding : document->Embeddings()) {
    const bool frame = embedding.element->HasTag("frame") || embedding.element->HasTag("iframe");
    // A frame without a document gets no entry, while other embeddings always get one. Two loaded
    // frames, one that did not load and an embed give three entries.
    if (frame && embedding.document) {
      auto child = platform::MakeComObject<WebBrowser>(shown->page, embedding.document, this);
      shown->embeddings.push_back(
          {embedding.element, platform::ComPtr<IUnknown>(child->Unknown())});
    } else if (!frame) {
      auto object = platform::MakeComObject<EmbeddedObject>();
      shown->embeddings.push_back(
          {embedding.element, platform::ComPtr<IUnknown>(object->Unknown())});
    }
  }
  // `shown_` is null only on the constructor's call. Later the old page is kept, not freed, since
  // callers may still hold its document object or its frames.
  if (shown_) earlier_.push_back(std::move(shown_));
  shown_ = std::move(shown);
}

void WebBrowser::Navigate(std::shared_ptr<Page> page) {
  dom::Document* document = page->document.get();
  Show(std::move(page), document);
  // Must follow Show: set_ready_state writes to the document shown at that moment, and called
  // earlier it would mark the old page as loading.
  set_ready_state(READYSTATE_LOADING);
}

void WebBrowser::Close() {
  const auto close = [](ShownPage& shown) {
    // Null when nobody ever asked for this page's document.
    if (shown.document_object) shown.document_object->Disconnect();
    for (EmbeddedItem& item : shown.embeddings) {
      platform::ComPtr<IWebBrowser2> child;
      // Closes the whole subtree, as each child does the same for its own pages.
      if (SUCCEEDED(item.object.As(&child))) static_cast<WebBrowser*>(child.Get())->Close();
    }
  };
  close(*shown_);
  for (const std::unique_ptr<ShownPage>& earlier : earlier_) close(*earlier);
  // Taken out first: a value's last release may call back into this browser.
  const std::map<std::u16string, platform::Variant> gone = std::move(properties_);
  // A moved-from map is valid but its content is unspecified, so it is emptied explicitly. `gone`
  // frees the values when the function ends, after the sinks are disconnected.
  properties_.clear();
  events().Disconnect();
}

void* WebBrowser::FindInterface(REFIID riid) {
  // The caller reads the returned void pointer as an IDispatch, so it has to be the address of
  // that base, reached through IWebBrowser2.
  return riid == IID_IDispatch ? static_cast<IDispatch*>(static_cast<IWebBrowser2*>(this))
                               : nullptr;
}

HRESULT WebBrowser::Stop() {
  ++stop_calls_;
  set_ready_state(READYSTATE_COMPLETE);
  return S_OK;
}

HTMLDocument& WebBrowser::DocumentObject() {
  // Made once per shown page, so repeated calls return the same object until Navigate brings in a
  // new page.
  if (!shown_->document_object) shown_->document_object = std::make_unique<HTMLDocument>(this);
  return *shown_->document_object;
}

HRESULT WebBrowser::get_Document(IDispatch** document) {
  if (!document) return E_POINTER;
  *document = nullptr;
  // Tested after the out pointer is cleared, so a failing call still leaves null behind.
  if (page()->faults.document_fails) return E_FAIL;
  HTMLDocument& object = DocumentObject();
  // The caller gets a reference to release, though the object itself is owned by the ShownPage.
  object.AddRef();
  *document = static_cast<IHTMLDocument2*>(&object);
  return S_OK;
}

HRESULT WebBrowser::PutProperty(BSTR name, VARIANT value) {
  platform::Variant copy;
  // VariantCopyInd also resolves by-reference values, so nothing stored points into the caller's
  // memory. Copying before the map is touched leaves the old value in place on failure.
  const HRESULT hr = VariantCopyInd(copy.get(), &value);
  if (FAILED(hr)) return hr;
  properties_.insert_or_assign(std::u16string(platform::BstrView(name)), copy);
  return S_OK;
}

HRESULT WebBrowser::GetProperty(BSTR name, VARIANT* value) {
  if (!value) return E_POINTER;
  // VariantCopy clears its destination first, so garbage there would be freed as if it were a
  // value. The caller must pass in a variant that owns nothing, since VariantInit does not free
  // it. An unknown name then answers S_OK with VT_EMPTY.
  VariantInit(value);
  const auto found = properties_.find(std::u16string(platform::BstrView(name)));
  return found == properties_.end() ? S_OK : VariantCopy(value, found->second.get());
}

HRESULT WebBrowser::get_ReadyState(READYSTATE* state) {
  if (!state) return E_POINTER;
  *state = ready_state_;
  return S_OK;
}

void WebBrowser::set_ready_state(READYSTATE state) {
  ready_state_ = state;
  static constexpr const char* kNames[] = {"uninitialized", "loading", "loaded", "interactive",
                                           "complete"};
  // The state is used directly as the index, so it must be 0 to 4; READYSTATE_INTERACTIVE, which
  // is 3, gives "interactive".
  document()->set_ready_state(kNames[state]);
}

WebBrowser* WebBrowser::TopLevel() {
  // The browser with no parent is its own top, and so is a frame whose parent has gone.
  WebBrowser* top = this;
  while (top->parent_) top = top->parent_;
  return top;
}

HRESULT WebBrowser::QueryService(REFGUID service, REFIID riid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  // The service only chooses the browser; whether `riid` is supported is left to that browser's
  // QueryInterface. For a top-level browser both services lead to the same object.
  if (service == SID_STopLevelBrowser) return TopLevel()->QueryInterface(riid, object);
  if (service == SID_SWebBrowserApp) return QueryInterface(riid, object);
  return E_NOTIMPL;
}

HRESULT WebBrowser::EnumConnectionPoints(IEnumConnectionPoints** points) {
  return points_.Enum(points);
}

HRESULT WebBrowser::FindConnectionPoint(REFIID riid, IConnectionPoint** point) {
  return points_.Find(riid, point);
}

WebBrowser* AsWebBrowser(IWebBrowser2* browser) {
  // Our browsers are the only IWebBrowser2 objects whose dynamic type is WebBrowser.
  return browser ? dynamic_cast<WebBrowser*>(browser) : nullptr;
}

}  // namespace host::com
