/*
 * Puts COM objects in front of a page's DOM tree: the document, its window, live element
 * collections and a snapshot enumerator. Elements reach callers through Wrap, which reuses the
 * wrapper bound to a node, then a recycled one, and makes a new one last; Recycle is the way back.
 * Collections store a query and rerun it when the tree's structure version moves, then wrap the
 * node that PickItem chooses. Document and window forward their reference counts to the browser,
 * so their raw pointers to it stay valid while a caller holds either. Late-bound calls go from
 * GetIDsOfNames through Invoke to the ordinary getters.
 */
#include "host/com/html_document.h"

#include <filesystem>

#include "host/com/html_node.h"
#include "host/com/html_style.h"
#include "platform/hex_digits.h"

namespace host::com {
namespace {

using platform::ComPtr;

// file:/// and the absolute path, with the characters that would end or confuse a URL escaped.
std::u16string FileUrl(const std::string& path) {
  std::error_code ignored;
  const std::string absolute = std::filesystem::absolute(path, ignored).string();
  std::string url = "file://";
  for (const char c : absolute) {
    if (c == ' ' || c == '%' || c == '#' || c == '?') {
      url += '%';
      platform::AppendHexByte(url, static_cast<unsigned char>(c));
    } else {
      url += c;
    }
  }
  return WidenName(url);
}

}  // namespace

// The reference to the shown page is taken once, here, which ties this object to that page for
// good.
HTMLDocument::HTMLDocument(WebBrowser* browser) : browser_(browser), shown_(browser->shown()) {
  points_.Add(this, DIID_HTMLDocumentEvents2, true);
}

HTMLDocument::~HTMLDocument() {
  // The tree outlives this object (the browser's page goes after it); its nodes forget their
  // wrappers, which the pool then destroys.
  for (std::size_t i = 0; i < wrappers_.size(); ++i) {
    HTMLNode* wrapper = wrappers_.At(i);
    // A node may be bound to another document's wrapper, so the binding is cleared just when it is
    // this one. The node is null when the wrapper is unused or its node is gone.
    if (dom::Node* node = wrapper->node(); node && node->binding() == wrapper)
      node->set_binding(nullptr);
  }
}

void* HTMLDocument::FindInterface(REFIID riid) {
  // Both document interfaces derive from IDispatch, so a direct cast would be ambiguous. Going
  // through IHTMLDocument2 gives the same pointer on each query.
  return riid == IID_IDispatch ? static_cast<IDispatch*>(static_cast<IHTMLDocument2*>(this))
                               : nullptr;
}

ComPtr<HTMLNode> HTMLDocument::Wrap(dom::Node* node) {
  if (!node) return nullptr;
  // The owner check matters for a node bound by another document: that wrapper leads to a
  // different page and must not be handed out here.
  if (auto* bound = static_cast<HTMLNode*>(node->binding()); bound && bound->owner() == this)
    return ComPtr<HTMLNode>(bound);
  HTMLNode* wrapper;
  if (!unused_.empty()) {
    wrapper = unused_.back();
    unused_.pop_back();
    wrapper->node_ = node;
  } else {
    wrapper = wrappers_.Make(this, node);
    // Room is made while the pool grows, so that Recycle can push without allocating. If the fifth
    // wrapper finds capacity 4, the capacity goes to at least 10, and nothing more is reserved
    // until the eleventh.
    if (unused_.capacity() < wrappers_.size()) unused_.reserve(2 * wrappers_.size());
  }
  // A node that came over from another document's tree keeps its first binding; it then gets a
  // wrapper per call here, which is still safe.
  if (!node->binding()) node->set_binding(wrapper);
  return ComPtr<HTMLNode>(wrapper);
}

void HTMLDocument::Recycle(HTMLNode* wrapper) {
  if (dom::Node* node = wrapper->node_; node && node->binding() == wrapper)
    node->set_binding(nullptr);
  // Cleared before the wrapper joins the unused list, so that a waiting wrapper points at no node
  // until Wrap gives it the next one.
  wrapper->node_ = nullptr;
  unused_.push_back(wrapper);
}

HTMLStyle* HTMLDocument::MakeStyle(HTMLNode* element) {
  return styles_.Make(element);
}

// The queries capture a bare `this`. That works because the collection also holds a ComPtr to the
// document, which keeps it alive as long as the query can run. Detach hands the new object's
// reference to the caller.
HRESULT HTMLDocument::Collect(std::function<std::vector<dom::Node*>()> query,
                              IHTMLElementCollection** out) {
  if (!out) return E_POINTER;
  *out =
      platform::MakeComObject<HTMLElementCollection>(ComPtr<HTMLDocument>(this), std::move(query))
          .Detach();
  return S_OK;
}

HRESULT HTMLDocument::get_all(IHTMLElementCollection** all) {
  return Collect([this] { return dom::ElementsByTagName(document(), "*"); }, all);
}

HRESULT HTMLDocument::get_links(IHTMLElementCollection** links) {
  return Collect(
      [this] {
        std::vector<dom::Node*> out;
        // An anchor with just a name has no href and is left out; an area with href counts as a
        // link.
        for (dom::Node* element : dom::ElementsByTagName(document(), "*"))
          if ((element->HasTag("a") || element->HasTag("area")) && element->GetAttribute("href"))
            out.push_back(element);
        return out;
      },
      links);
}

HRESULT HTMLDocument::get_forms(IHTMLElementCollection** forms) {
  return Collect([this] { return dom::ElementsByTagName(document(), "form"); }, forms);
}

HRESULT HTMLDocument::getElementsByTagName(BSTR tag, IHTMLElementCollection** elements) {
  // Converted and copied into the query now, since the collection may outlive the caller's BSTR.
  std::string name = dom::AsciiLower(NarrowName(platform::BstrView(tag)));
  return Collect([this, name] { return dom::ElementsByTagName(document(), name); }, elements);
}

HRESULT HTMLDocument::get_body(IHTMLElement** body) {
  if (!body) return E_POINTER;
  *body = nullptr;
  // Taken out and cleared before it runs, so a get_body made from inside the callback does not
  // start it again. The explicit null is needed because a moved-from std::function has an
  // unspecified state.
  if (std::function<void()> call = std::move(shown_.page->faults.on_body)) {
    shown_.page->faults.on_body = nullptr;
    call();
  }
  // Read after the callback, so a switch that the callback sets already applies to this call.
  if (faults().null_body) return S_OK;
  if (ComPtr<HTMLNode> wrapper = Wrap(document().body()))
    *body = static_cast<IHTMLElement*>(wrapper.Detach());
  return S_OK;
}

HRESULT HTMLDocument::get_documentElement(IHTMLElement** root) {
  if (!root) return E_POINTER;
  *root = nullptr;
  if (ComPtr<HTMLNode> wrapper = Wrap(document().document_element()))
    *root = static_cast<IHTMLElement*>(wrapper.Detach());
  return S_OK;
}

HRESULT HTMLDocument::put_title(BSTR title) {
  std::u16string text(platform::BstrView(title));
  // Rewriting the one text node in place keeps the node (and any wrapper of it) alive.
  dom::Node* element = document().title_element();
  // Any other shape, such as an absent or empty title or several children, goes to set_title.
  if (element && element->child_count() == 1 && element->first_child()->is_text())
    element->first_child()->set_data(std::move(text));
  else
    document().set_title(std::move(text));
  return S_OK;
}

HRESULT HTMLDocument::get_title(BSTR* title) {
  return ReturnBstr(document().title(), title);
}

HRESULT HTMLDocument::get_URL(BSTR* url) {
  return ReturnBstr(DocumentUrl(document()), url);
}

HRESULT HTMLDocument::put_charset(BSTR charset) {
  document().set_charset(NarrowName(platform::BstrView(charset)));
  return S_OK;
}

HRESULT HTMLDocument::get_charset(BSTR* charset) {
  return ReturnBstr(WidenName(document().charset()), charset);
}

HRESULT HTMLDocument::get_styleSheets(IHTMLStyleSheetsCollection** sheets) {
  if (!sheets) return E_POINTER;
  *sheets = platform::MakeComObject<HTMLStyleSheetsCollection>(ComPtr<HTMLDocument>(this)).Detach();
  return S_OK;
}

HRESULT HTMLDocument::get_parentWindow(IHTMLWindow2** window) {
  if (!window) return E_POINTER;
  // Made on first request and kept, so later calls return the same window. AddRef counts on the
  // browser, while the unique_ptr decides the window's lifetime.
  if (!window_) window_ = std::make_unique<HTMLWindow>(browser_);
  window_->AddRef();
  *window = window_.get();
  return S_OK;
}

HRESULT HTMLDocument::EnumObjects(DWORD flags, IEnumUnknown** objects) {
  if (!objects) return E_POINTER;
  *objects = nullptr;
  if (faults().enum_objects_fails) return E_FAIL;
  std::vector<ComPtr<IUnknown>> items;
  // Without OLECONTF_EMBEDDINGS the caller gets a valid enumerator with no items, not an error.
  if (flags & OLECONTF_EMBEDDINGS)
    for (const EmbeddedItem& item : shown_.embeddings) items.push_back(item.object);
  *objects = platform::MakeComObject<EnumUnknown>(std::move(items)).Detach();
  return S_OK;
}

namespace {

constexpr DISPID kDispidDocument = 1;
// These overlap with the window's DISPID 1, which does no harm because a DISPID has meaning just
// for the object that gave it.
constexpr DISPID kDispidTitle = 1, kDispidCharset = 2, kDispidUrl = 3;
constexpr DispatchName kWindowNames[] = {{u"document", kDispidDocument}};
constexpr DispatchName kDocumentNames[] = {
    {u"title", kDispidTitle}, {u"charset", kDispidCharset}, {u"URL", kDispidUrl}};

HRESULT NoTypeInfo(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

// A string property's value as a call's result.
HRESULT GiveText(HRESULT (HTMLDocument::*get)(BSTR*), HTMLDocument& document, VARIANT* result) {
  BSTR text = nullptr;
  const HRESULT hr = (document.*get)(&text);
  if (FAILED(hr)) return hr;
  // The BSTR passes to the result, whose owner frees it; a caller that wants no result leaves it
  // to be freed here. An empty property arrives as VT_BSTR with a null pointer, which is how
  // ReturnBstr gives empty text.
  if (result) {
    VariantInit(result);
    result->vt = VT_BSTR;
    result->bstrVal = text;
  } else {
    SysFreeString(text);
  }
  return S_OK;
}

}  // namespace

HRESULT HTMLDocument::GetTypeInfoCount(UINT* count) {
  return NoTypeInfo(count);
}

HRESULT HTMLDocument::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  return NamedIds(kDocumentNames, names, count, ids);
}

HRESULT HTMLDocument::Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* params,
                             VARIANT* result, EXCEPINFO*, UINT*) {
  // A put, a method call or a read with arguments comes back as DISPID_UNKNOWN, matches no case
  // and ends as member not found.
  switch (PropertyRead(member, flags, params)) {
    case kDispidTitle:
      return GiveText(&HTMLDocument::get_title, *this, result);
    case kDispidCharset:
      return GiveText(&HTMLDocument::get_charset, *this, result);
    case kDispidUrl:
      return GiveText(&HTMLDocument::get_URL, *this, result);
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
}

HRESULT HTMLWindow::GetTypeInfoCount(UINT* count) {
  return NoTypeInfo(count);
}

HRESULT HTMLWindow::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  return NamedIds(kWindowNames, names, count, ids);
}

HRESULT HTMLWindow::Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* params,
                           VARIANT* result, EXCEPINFO*, UINT*) {
  if (PropertyRead(member, flags, params) != kDispidDocument) return DISP_E_MEMBERNOTFOUND;
  ComPtr<IDispatch> document;
  const HRESULT hr = browser_->get_Document(document.Put());
  if (FAILED(hr)) return hr;
  if (result) *result = platform::VariantDispatch(document.Get());
  return S_OK;
}

HRESULT HTMLDocument::EnumConnectionPoints(IEnumConnectionPoints** points) {
  return points_.Enum(points);
}

HRESULT HTMLDocument::FindConnectionPoint(REFIID riid, IConnectionPoint** point) {
  return points_.Find(riid, point);
}

void HTMLDocument::Disconnect() {
  events().Disconnect();
  // The walk covers unused wrappers too, as the pool holds both kinds.
  for (std::size_t i = 0; i < wrappers_.size(); ++i) wrappers_.At(i)->DisconnectEvents();
}

std::u16string DocumentUrl(const dom::Document& document) {
  return document.path() == "about:blank" ? u"about:blank" : FileUrl(document.path());
}

void* HTMLWindow::FindInterface(REFIID riid) {
  return riid == IID_IDispatch ? static_cast<IDispatch*>(this) : nullptr;
}

dom::Node* PickItem(const std::vector<dom::Node*>& nodes, const VARIANT& name) {
  LONG index = 0;
  // An integer is final: with three nodes, 2 gives the last, while 3 and -1 give null without
  // trying names. A string such as "1" is compared with ids and names, not used as a position.
  if (VariantIndex(name, index))
    return index >= 0 && static_cast<std::size_t>(index) < nodes.size()
               ? nodes[static_cast<std::size_t>(index)]
               : nullptr;
  std::u16string key;
  if (name.vt != VT_BSTR || !VariantText(name, key)) return nullptr;
  // List order decides first, so an earlier node's name wins over a later node's id.
  for (dom::Node* node : nodes)
    for (const char* attribute : {"id", "name"})
      if (const std::u16string* value = node->GetAttribute(attribute); value && *value == key)
        return node;
  return nullptr;
}

void* HTMLElementCollection::FindInterface(REFIID riid) {
  return riid == IID_IDispatch ? static_cast<IDispatch*>(this) : nullptr;
}

const std::vector<dom::Node*>& HTMLElementCollection::Nodes() {
  const std::uint64_t version = document_->document().structure_version();
  // The flag is needed beside the version because the first call has no stored answer, whatever
  // the version is. The returned reference shows new contents once a later call reruns the query.
  if (!nodes_valid_ || nodes_version_ != version) {
    nodes_ = query_();
    nodes_version_ = version;
    nodes_valid_ = true;
  }
  return nodes_;
}

HRESULT HTMLElementCollection::get_length(LONG* length) {
  if (!length) return E_POINTER;
  *length = static_cast<LONG>(Nodes().size());
  return S_OK;
}

HRESULT HTMLElementCollection::item(VARIANT name, VARIANT /*index*/, IDispatch** element) {
  if (!element) return E_POINTER;
  *element = nullptr;
  // No match is not an error: Wrap passes null through, and the caller sees S_OK with a null
  // element.
  if (ComPtr<HTMLNode> wrapper = document_->Wrap(PickItem(Nodes(), name)))
    *element = static_cast<IHTMLElement*>(wrapper.Detach());
  return S_OK;
}

HRESULT EnumUnknown::Next(ULONG count, IUnknown** items, ULONG* fetched) {
  // A null count of fetched items is accepted just for single steps, where S_OK or S_FALSE already
  // tells whether one was given.
  if (!items || (!fetched && count != 1)) return E_POINTER;
  ULONG given = 0;
  // The position lasts between calls: with three items, Next(2) gives two and S_OK, and another
  // Next(2) gives one and S_FALSE.
  for (; given < count && next_ < items_.size(); ++given, ++next_)
    items_[next_].CopyTo(&items[given]);
  if (fetched) *fetched = given;
  return given == count ? S_OK : S_FALSE;
}

HRESULT EnumUnknown::Skip(ULONG count) {
  const std::size_t left = items_.size() - next_;
  // Clamped so the position cannot pass the end. With one item left, Skip(5) moves by one and
  // returns S_FALSE.
  next_ += std::min<std::size_t>(left, count);
  return count <= left ? S_OK : S_FALSE;
}

}  // namespace host::com
