#include "browser/document_text.h"

#include <optional>
#include <vector>

#include "browser/com_check.h"
#include "browser/wide_string_conversion.h"
#include "engine/detect_encoding.h"
#include "platform/com/bstr.h"
#include "platform/com/com_ptr.h"
#include "platform/com/variant.h"

namespace browser {
namespace {

using platform::ComPtr;

// What a walk keeps from one text node to the next: the tables and the text's storage.
class NodeTextConverter {
 public:
  NodeTextConverter(TConvDirection direction, bool mislabelled, TTextEncoding page_mode)
      : page_mode_(page_mode), mislabelled_(mislabelled), to_(direction) {
    // Text already in the target's code page passes through the other script first, so that
    // characters the page mixed in from that script come out in the target's form too.
    const bool round_trip =
        !mislabelled && ((direction == engine::cdToTraditional && page_mode == engine::teBig5) ||
                         (direction == engine::cdToSimplified && page_mode == engine::teGBK));
    if (round_trip)
      through_.emplace(direction == engine::cdToTraditional ? engine::cdToSimplified
                                                            : engine::cdToTraditional);
  }

  // Converts text() in place.
  void Convert() {
    if (through_) ConvertWideString(text_, *through_, page_mode_, false, text_);
    ConvertWideString(text_, to_, page_mode_, mislabelled_, text_);
  }
  WideString& text() { return text_; }

 private:
  TTextEncoding page_mode_;
  bool mislabelled_;
  engine::ScriptConverter to_;
  std::optional<engine::ScriptConverter> through_;
  WideString text_;
};

void ConvertTextNode(IHTMLDOMNode& node, NodeTextConverter& converter) {
  platform::Variant value;
  OleCheck(node.get_nodeValue(value.Put()));
  if (value->vt == VT_BSTR)
    converter.text().assign(platform::BstrView(value->bstrVal));
  else
    converter.text().clear();
  converter.Convert();
  platform::Variant written = platform::Variant::Adopt(platform::VariantBstr(converter.text()));
  OleCheck(node.put_nodeValue(*written));
}

}  // namespace

AttributeValue::Kind ConvertAttribute(IHTMLElement& element, BSTR name, TConvDirection direction,
                                      TTextEncoding page_mode, bool mislabelled) {
  const AttributeValue value = GetAttributeValue(element, name);
  if (value.kind == AttributeValue::kText && !engine::IsAsciiText(value.text)) {
    WideString result = value.text;
    ConvertWideString(value.text, direction, page_mode, mislabelled, result);
    SetAttributeText(element, name, result);
  }
  return value.kind;
}

void ConvertTextNodes(IHTMLDOMNode* node, TConvDirection direction, bool mislabelled,
                      TTextEncoding page_mode) {
  if (!node) return;
  // The ancestors still to go on from, below `node`: the same calls in the same order as a
  // recursive walk, without a frame per level of nesting.
  std::vector<ComPtr<IHTMLDOMNode>> parents;
  NodeTextConverter converter(direction, mislabelled, page_mode);
  ComPtr<IHTMLDOMNode> child;
  OleCheck(node->get_firstChild(child.Put()));
  for (;;) {
    while (child) {
      LONG type = 0;
      OleCheck(child->get_nodeType(&type));
      if (type == kHtmlTextNode) ConvertTextNode(*child, converter);
      VARIANT_BOOL has_children = VARIANT_FALSE;
      OleCheck(child->hasChildNodes(&has_children));
      if (has_children) {
        ComPtr<IHTMLDOMNode> first;
        OleCheck(child->get_firstChild(first.Put()));
        parents.push_back(std::move(child));
        child = std::move(first);
        continue;
      }
      ComPtr<IHTMLDOMNode> next;
      OleCheck(child->get_nextSibling(next.Put()));
      child = std::move(next);
    }
    if (parents.empty()) return;
    ComPtr<IHTMLDOMNode> parent = std::move(parents.back());
    parents.pop_back();
    OleCheck(parent->get_nextSibling(child.Put()));
  }
}

void ConvertInputValues(IHTMLDocument2* document, TConvDirection direction, TTextEncoding page_mode,
                        bool mislabelled) {
  if (!document) return;
  const platform::Bstr value(u"value");
  ForEachItem<IHTMLElement>(*ElementsByTag(*document, u"input"), [&](IHTMLElement& element) {
    ConvertAttribute(element, value.Get(), direction, page_mode, mislabelled);
  });
}

void ConvertAltTitle(IHTMLDocument2* document, TConvDirection direction, TTextEncoding page_mode,
                     bool mislabelled) {
  if (!document) return;
  const platform::Bstr alt(u"Alt");
  const platform::Bstr title(u"title");
  ForEachItem<IHTMLElement>(*AllElements(*document), [&](IHTMLElement& element) {
    // An element whose Alt has no value at all keeps its title as it is.
    if (ConvertAttribute(element, alt.Get(), direction, page_mode, mislabelled) ==
        AttributeValue::kNoValue)
      return;
    ConvertAttribute(element, title.Get(), direction, page_mode, mislabelled);
  });
}

}  // namespace browser
