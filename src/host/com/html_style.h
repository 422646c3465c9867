// An element's inline style and the document's style sheets, over the dom's style functions.
#pragma once

#include "host/com/html_node.h"
#include "host/dom/style.h"
#include "platform/browser/html_style.h"

namespace host::com {

// An element's style object: made once by the element's wrapper, which owns it; its references
// are the element's (and so the document's).
class HTMLStyle final : public platform::ComObject<IHTMLStyle, IHTMLStyle3> {
 public:
  explicit HTMLStyle(HTMLNode* element) : element_(element) {}
  ~HTMLStyle() override = default;

  ULONG AddRef() override { return element_->AddRef(); }
  ULONG Release() override { return element_->Release(); }
  KESTROVA_HOST_NO_DISPATCH

  HRESULT put_fontFamily(BSTR family) override { return Put(u"font-family", family); }
  HRESULT get_fontFamily(BSTR* family) override { return Get(u"font-family", family); }
  HRESULT put_font(BSTR font) override { return Put(u"font", font); }
  HRESULT get_font(BSTR* font) override { return Get(u"font", font); }
  HRESULT put_zoom(VARIANT zoom) override;
  HRESULT get_zoom(VARIANT* zoom) override;

 protected:
  void* FindInterface(REFIID riid) override;

 private:
  HRESULT Put(std::u16string_view property, BSTR value);
  HRESULT Get(std::u16string_view property, BSTR* value);

  // Null when the element's node has been destroyed.
  dom::Node* Node() const { return element_->node(); }

  HTMLNode* element_;
};

// A <style> element as a sheet.
class HTMLStyleSheet final : public platform::ComObject<IHTMLStyleSheet> {
 public:
  HTMLStyleSheet(platform::ComPtr<HTMLDocument> document, dom::Node* owner)
      : document_(std::move(document)), sheet_(owner) {}

  KESTROVA_HOST_NO_DISPATCH

  HRESULT put_cssText(BSTR text) override;
  HRESULT get_cssText(BSTR* text) override;

 protected:
  void* FindInterface(REFIID riid) override;

 private:
  platform::ComPtr<HTMLDocument> document_;
  dom::StyleSheet sheet_;
};

class HTMLStyleSheetsCollection final : public platform::ComObject<IHTMLStyleSheetsCollection> {
 public:
  explicit HTMLStyleSheetsCollection(platform::ComPtr<HTMLDocument> document)
      : document_(std::move(document)) {}

  KESTROVA_HOST_NO_DISPATCH

  HRESULT get_length(LONG* length) override;
  HRESULT item(VARIANT* index, VARIANT* sheet) override;

 protected:
  void* FindInterface(REFIID riid) override;

 private:
  platform::ComPtr<HTMLDocument> document_;
};

}  // namespace host::com
