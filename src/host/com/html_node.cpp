/*
 * Carries out the COM calls on a node wrapper by reading and writing the dom::Node behind it.
 * Steps to a child or sibling meet in ReturnNode, which has the document wrap the neighbour and
 * passes the reference to the caller. A form control's value takes a path of its own, apart from
 * the other attributes, for reading as for writing. Release ends a wrapper's use by handing it
 * back to the document, unless a form's events tie it to its node.
 */
#include "host/com/html_node.h"

#include "host/com/html_style.h"
#include "host/dom/form_controls.h"

namespace host::com {
namespace {

using platform::ComPtr;

bool IsFormControl(const dom::Node& node) {
  return node.HasTag("input") || node.HasTag("select") || node.HasTag("textarea");
}

// The value of a form control is what the person typed or chose, as a browser reports it.
bool IsControlValue(const dom::Node& node, BSTR name) {
  return IsFormControl(node) && dom::IsValueAttribute(NarrowName(platform::BstrView(name)));
}

}  // namespace

HTMLNode::HTMLNode(HTMLDocument* document, dom::Node* node) : document_(document), node_(node) {}

HTMLNode::~HTMLNode() = default;

ULONG HTMLNode::Release() {
  if (--refs_ > 0) return refs_;
  // The document reference goes last: it may be the page's last, and take this wrapper with it.
  HTMLDocument* document = document_;
  // Recycle may ready this object for another node, so no member is read after it; that is why
  // document_ was copied first. A wrapper with events stays out of the pool, as its sinks belong
  // to this one form.
  if (!events_) document->Recycle(this);
  document->Release();
  return 0;
}

void* HTMLNode::FindInterface(REFIID riid) {
  // The cast goes by way of IHTMLDOMNode because several bases derive from IDispatch, and a direct
  // cast would be ambiguous.
  if (riid == IID_IDispatch) return static_cast<IDispatch*>(static_cast<IHTMLDOMNode*>(this));
  // A text node, or a wrapper whose node is destroyed, answers none of the interfaces below.
  if (!node_ || !node_->is_element()) return nullptr;
  if (riid == IID_IHTMLElement) return static_cast<IHTMLElement*>(this);
  if (riid == IID_IHTMLFontElement && node_->HasTag("font"))
    return static_cast<IHTMLFontElement*>(this);
  if (riid == IID_IHTMLBaseFontElement && node_->HasTag("basefont"))
    return static_cast<IHTMLBaseFontElement*>(this);
  if (riid == IID_IHTMLFormElement && node_->HasTag("form"))
    return static_cast<IHTMLFormElement*>(this);
  if (riid == IID_IConnectionPointContainer && node_->HasTag("form"))
    return static_cast<IConnectionPointContainer*>(this);
  return nullptr;
}

platform::ConnectionPoint* HTMLNode::FormEvents() const {
  return events_ ? events_->Get(DIID_HTMLFormElementEvents2) : nullptr;
}

bool HTMLNode::MakeFormEvents() {
  // Runs once: a later call finds events_ set and adds no second point. It then returns true even
  // if the form's node has been destroyed since.
  if (!events_ && node_ && node_->HasTag("form")) {
    events_ = std::make_unique<platform::ConnectionPoints>();
    events_->Add(this, DIID_HTMLFormElementEvents2, true);
  }
  return events_ != nullptr;
}

void HTMLNode::DisconnectEvents() {
  // NodeDestroyed calls this for nodes of every kind, so having no point is normal. events_ itself
  // stays, and with it the bar on recycling.
  if (platform::ConnectionPoint* point = FormEvents()) point->Disconnect();
}

HRESULT HTMLNode::EnumConnectionPoints(IEnumConnectionPoints** points) {
  if (!points) return E_POINTER;
  *points = nullptr;
  // Enumerating creates the point too, and so ties the wrapper to its form just as
  // FindConnectionPoint does.
  return MakeFormEvents() ? events_->Enum(points) : E_NOTIMPL;
}

HRESULT HTMLNode::FindConnectionPoint(REFIID riid, IConnectionPoint** point) {
  if (!point) return E_POINTER;
  *point = nullptr;
  // The refusal is tested first, so that a refused request does not create events_ and keep the
  // wrapper from being recycled.
  if (document_->faults().form_events_refused || !MakeFormEvents()) return CONNECT_E_NOCONNECTION;
  return events_->Find(riid, point);
}

HRESULT HTMLNode::ReturnNode(dom::Node* node, IHTMLDOMNode** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // Callers pass null both for a missing neighbour and for a destroyed node. This test tells them
  // apart, so a dead wrapper does not look like the end of a list.
  if (!node_) return E_UNEXPECTED;
  if (ComPtr<HTMLNode> wrapper = document_->Wrap(node))
    *out = static_cast<IHTMLDOMNode*>(wrapper.Detach());
  return S_OK;
}

HRESULT HTMLNode::get_nodeType(LONG* type) {
  if (!type) return E_POINTER;
  if (!node_) return E_UNEXPECTED;
  *type = static_cast<LONG>(node_->type());
  return S_OK;
}

namespace {

// The browser keeps the text of these elements as a property of the element (its title, its
// script, its style sheet), not as text nodes that a walk of the tree would meet.
bool HidesTextNodes(const host::dom::Node& node) {
  return node.is_element() &&
         (node.HasTag("title") || node.HasTag("script") || node.HasTag("style"));
}

}  // namespace

HRESULT HTMLNode::hasChildNodes(VARIANT_BOOL* has) {
  if (!has) return E_POINTER;
  if (!node_) return E_UNEXPECTED;
  *has = node_->child_count() && !HidesTextNodes(*node_) ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

HRESULT HTMLNode::put_nodeValue(VARIANT value) {
  if (!node_) return E_UNEXPECTED;
  // An element's nodeValue is null and writing it does nothing, as in a browser.
  if (node_->is_element()) return S_OK;
  // A string, the usual case, goes straight into the node's own buffer.
  if (value.vt == VT_BSTR) {
    node_->assign_data(platform::BstrView(value.bstrVal));
    return S_OK;
  }
  std::u16string text;
  // A failed conversion returns before the node is touched, so its old text stays.
  if (!VariantText(value, text)) return DISP_E_TYPEMISMATCH;
  node_->set_data(std::move(text));
  return S_OK;
}

HRESULT HTMLNode::get_nodeValue(VARIANT* value) {
  if (!value) return E_POINTER;
  // Overwrites what the caller left in the VARIANT without freeing it, and makes it read as
  // VT_EMPTY if the call fails below.
  VariantInit(value);
  if (!node_) return E_UNEXPECTED;
  if (node_->is_element()) {
    value->vt = VT_NULL;
    return S_OK;
  }
  *value = platform::VariantBstr(node_->data());
  // A null BSTR stands for an empty string, so it is a failure only when there was text to copy:
  // null for a node holding "abc" gives E_OUTOFMEMORY.
  return value->vt == VT_BSTR && (value->bstrVal || node_->data().empty()) ? S_OK : E_OUTOFMEMORY;
}

HRESULT HTMLNode::get_firstChild(IHTMLDOMNode** child) {
  // Uses the same test as hasChildNodes, so the two agree: a title holding text reports no
  // children and returns none.
  return ReturnNode(node_ && !HidesTextNodes(*node_) ? node_->first_child() : nullptr, child);
}

HRESULT HTMLNode::get_nextSibling(IHTMLDOMNode** sibling) {
  return ReturnNode(node_ ? node_->next_sibling() : nullptr, sibling);
}

HRESULT HTMLNode::setAttribute(BSTR name, VARIANT value, LONG /*flags*/) {
  if (!node_) return E_UNEXPECTED;
  std::u16string text;
  if (value.vt == VT_BSTR)
    text = platform::BstrView(value.bstrVal);
  else if (!VariantText(value, text))
    return DISP_E_TYPEMISMATCH;
  // getAttribute makes the same test, so a value set here is read back through dom::ControlValue.
  if (IsControlValue(*node_, name))
    dom::SetControlValue(*node_, std::move(text));
  else
    node_->SetAttribute(NarrowName(platform::BstrView(name)), std::move(text));
  return S_OK;
}

HRESULT HTMLNode::getAttribute(BSTR name, LONG /*flags*/, VARIANT* value) {
  if (!value) return E_POINTER;
  VariantInit(value);
  if (!node_) return E_UNEXPECTED;
  // Has to come before the attribute lookup: an input with no attributes can still hold typed
  // text, which the shortcut below would report as VT_NULL.
  if (IsControlValue(*node_, name)) {
    *value = platform::VariantBstr(dom::ControlValue(*node_));
    return S_OK;
  }
  // Most elements have no attributes at all: walkers that ask every element need no name.
  const std::u16string* found = node_->attributes().empty()
                                    ? nullptr
                                    : node_->GetAttribute(NarrowName(platform::BstrView(name)));
  if (!found) {
    value->vt = VT_NULL;
    return S_OK;
  }
  *value = platform::VariantBstr(*found);
  return S_OK;
}

HRESULT HTMLNode::get_style(IHTMLStyle** style) {
  if (!style) return E_POINTER;
  *style = nullptr;
  if (!node_) return E_UNEXPECTED;
  const FaultPlan& faults = document_->faults();
  // A planned fault, for every element or for one tag, returns S_OK with a null style.
  if (faults.null_style || (!faults.null_style_tag.empty() && node_->HasTag(faults.null_style_tag)))
    return S_OK;
  if (!style_) style_ = document_->MakeStyle(this);
  style_->AddRef();
  *style = style_;
  return S_OK;
}

HRESULT HTMLNode::get_document(IDispatch** document) {
  if (!document) return E_POINTER;
  document_->AddRef();
  *document = static_cast<IHTMLDocument2*>(document_);
  return S_OK;
}

HRESULT HTMLNode::get_innerText(BSTR* text) {
  // The comma expression clears the caller's pointer before the error is returned.
  if (!node_) return text ? (*text = nullptr, E_UNEXPECTED) : E_POINTER;
  return ReturnBstr(dom::InnerText(*node_), text);
}

HRESULT HTMLNode::put_face(BSTR face) {
  if (!node_) return E_UNEXPECTED;
  node_->SetAttribute("face", std::u16string(platform::BstrView(face)));
  return S_OK;
}

HRESULT HTMLNode::get_face(BSTR* face) {
  if (!node_) return face ? (*face = nullptr, E_UNEXPECTED) : E_POINTER;
  // A missing face reads as an empty string, where getAttribute would give VT_NULL.
  const std::u16string* found = node_->GetAttribute("face");
  return ReturnBstr(found ? *found : std::u16string(), face);
}

HRESULT HTMLNode::get_length(LONG* length) {
  if (!length) return E_POINTER;
  if (!node_) return E_UNEXPECTED;
  *length = static_cast<LONG>(dom::FormControls(*node_).size());
  return S_OK;
}

HRESULT HTMLNode::item(VARIANT name, VARIANT /*index*/, IDispatch** element) {
  if (!element) return E_POINTER;
  *element = nullptr;
  if (!node_) return E_UNEXPECTED;
  // The controls are collected anew on each call, so positions follow the tree as it is now. If
  // nothing gets wrapped, the caller receives S_OK and a null element.
  if (ComPtr<HTMLNode> wrapper = document_->Wrap(PickItem(dom::FormControls(*node_), name)))
    *element = static_cast<IHTMLElement*>(wrapper.Detach());
  return S_OK;
}

}  // namespace host::com
