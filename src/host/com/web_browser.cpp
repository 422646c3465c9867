#include "host/com/web_browser.h"

#include "host/com/html_document.h"

namespace host::com {

WebBrowser::WebBrowser(std::shared_ptr<Page> page, dom::Document* document, WebBrowser* parent)
    : page_(std::move(page)), document_(document), parent_(parent) {
  // Built once: the loader has already made every frame's document, and identity of the
  // embedded objects must hold across enumerations.
  for (const dom::Embedding& embedding : document_->Embeddings()) {
    const bool frame = embedding.element->HasTag("frame") || embedding.element->HasTag("iframe");
    if (frame && embedding.document) {
      auto child = platform::MakeComObject<WebBrowser>(page_, embedding.document, this);
      embeddings_.push_back({embedding.element, platform::ComPtr<IUnknown>(child->Unknown())});
    } else if (!frame) {
      auto object = platform::MakeComObject<EmbeddedObject>();
      embeddings_.push_back({embedding.element, platform::ComPtr<IUnknown>(object->Unknown())});
    }
  }
}

WebBrowser::~WebBrowser() {
  // Frames that callers still hold become top-level browsers of their own.
  for (EmbeddedItem& item : embeddings_) {
    platform::ComPtr<IWebBrowser2> child;
    if (SUCCEEDED(item.object.As(&child))) static_cast<WebBrowser*>(child.Get())->parent_ = nullptr;
  }
}

void* WebBrowser::FindInterface(REFIID riid) {
  return riid == IID_IDispatch ? static_cast<IDispatch*>(static_cast<IWebBrowser2*>(this))
                               : nullptr;
}

HRESULT WebBrowser::Stop() {
  ++stop_calls_;
  set_ready_state(READYSTATE_COMPLETE);
  return S_OK;
}

HRESULT WebBrowser::get_Document(IDispatch** document) {
  if (!document) return E_POINTER;
  *document = nullptr;
  if (page_->faults.document_fails) return E_FAIL;
  if (!document_object_) document_object_ = std::make_unique<HTMLDocument>(this);
  document_object_->AddRef();
  *document = static_cast<IHTMLDocument2*>(document_object_.get());
  return S_OK;
}

HRESULT WebBrowser::PutProperty(BSTR name, VARIANT value) {
  platform::Variant copy;
  const HRESULT hr = VariantCopyInd(copy.get(), &value);
  if (FAILED(hr)) return hr;
  properties_.insert_or_assign(std::u16string(platform::BstrView(name)), copy);
  return S_OK;
}

HRESULT WebBrowser::GetProperty(BSTR name, VARIANT* value) {
  if (!value) return E_POINTER;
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
  document_->set_ready_state(kNames[state]);
}

WebBrowser* WebBrowser::TopLevel() {
  WebBrowser* top = this;
  while (top->parent_) top = top->parent_;
  return top;
}

HRESULT WebBrowser::QueryService(REFGUID service, REFIID riid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (service == SID_STopLevelBrowser) return TopLevel()->QueryInterface(riid, object);
  if (service == SID_SWebBrowserApp) return QueryInterface(riid, object);
  return E_NOTIMPL;
}

}  // namespace host::com
