/*
 * Passes style reads and writes from COM callers to the dom, one inline property at a time or a
 * whole sheet as text. The collection looks the sheets up again on each call, so a length read
 * earlier may no longer fit when item is called.
 */
#include "host/com/html_style.h"

namespace host::com {

void* HTMLStyle::FindInterface(REFIID riid) {
  return riid == IID_IDispatch ? static_cast<IDispatch*>(static_cast<IHTMLStyle*>(this)) : nullptr;
}

HRESULT HTMLStyle::Put(std::u16string_view property, BSTR value) {
  if (!Node()) return E_UNEXPECTED;
  dom::SetStyleProperty(*Node(), property, platform::BstrView(value));
  return S_OK;
}

HRESULT HTMLStyle::Get(std::u16string_view property, BSTR* value) {
  if (!Node()) return value ? (*value = nullptr, E_UNEXPECTED) : E_POINTER;
  // An element without attributes has no inline style: walkers ask every element.
  if (Node()->attributes().empty()) return ReturnBstr({}, value);
  return ReturnBstr(dom::GetStyleProperty(*Node(), property), value);
}

HRESULT HTMLStyle::put_zoom(VARIANT zoom) {
  if (!Node()) return E_UNEXPECTED;
  std::u16string text;
  // Converted before the style is touched, so a value that has no text form leaves the old zoom in
  // place.
  if (!VariantText(zoom, text)) return DISP_E_TYPEMISMATCH;
  dom::SetStyleProperty(*Node(), u"zoom", text);
  return S_OK;
}

HRESULT HTMLStyle::get_zoom(VARIANT* zoom) {
  if (!zoom) return E_POINTER;
  VariantInit(zoom);
  if (!Node()) return E_UNEXPECTED;
  *zoom = platform::VariantBstr(dom::GetStyleProperty(*Node(), u"zoom"));
  return S_OK;
}

void* HTMLStyleSheet::FindInterface(REFIID riid) {
  return riid == IID_IDispatch ? static_cast<IDispatch*>(this) : nullptr;
}

HRESULT HTMLStyleSheet::put_cssText(BSTR text) {
  std::u16string css(platform::BstrView(text));
  // Rewriting the one text node in place keeps the node (and any wrapper of it) alive.
  dom::Node* owner = sheet_.owner();
  // An element with no child, or with several, has no single text node to rewrite and goes through
  // set_css_text.
  if (owner->child_count() == 1 && owner->first_child()->is_text())
    owner->first_child()->set_data(std::move(css));
  else
    sheet_.set_css_text(std::move(css));
  return S_OK;
}

HRESULT HTMLStyleSheet::get_cssText(BSTR* text) {
  return ReturnBstr(sheet_.css_text(), text);
}

void* HTMLStyleSheetsCollection::FindInterface(REFIID riid) {
  return riid == IID_IDispatch ? static_cast<IDispatch*>(this) : nullptr;
}

HRESULT HTMLStyleSheetsCollection::get_length(LONG* length) {
  if (!length) return E_POINTER;
  *length = static_cast<LONG>(dom::StyleSheets(document_->document()).size());
  return S_OK;
}

HRESULT HTMLStyleSheetsCollection::item(VARIANT* index, VARIANT* sheet) {
  if (!index || !sheet) return E_POINTER;
  VariantInit(sheet);
  LONG position = 0;
  if (!VariantIndex(*index, position)) return E_INVALIDARG;
  const std::vector<dom::StyleSheet> sheets = dom::StyleSheets(document_->document());
  // With three sheets, positions 0 to 2 pass; 3 and -1 give E_INVALIDARG and leave the result
  // VT_EMPTY.
  if (position < 0 || static_cast<std::size_t>(position) >= sheets.size()) return E_INVALIDARG;
  // Takes the sheet's owner rather than the entry in sheets, a local list that is gone on return.
  auto object = platform::MakeComObject<HTMLStyleSheet>(
      document_, sheets[static_cast<std::size_t>(position)].owner());
  // Detach moves the reference into the VARIANT, so the caller releases it, as VariantClear does.
  sheet->vt = VT_DISPATCH;
  sheet->pdispVal = static_cast<IHTMLStyleSheet*>(object.Detach());
  return S_OK;
}

}  // namespace host::com
