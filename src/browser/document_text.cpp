#include "browser/document_text.h"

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

// The strings that a walk reuses from one text node to the next.
struct NodeBuffers {
  WideString text;
  WideString middle;
  WideString result;
};

// buffers.text converted into buffers.result. An empty text gives an empty result.
void ConvertNodeText(NodeBuffers& buffers, TConvDirection direction, bool mislabelled,
                     TTextEncoding page_mode) {
  buffers.result.clear();
  if (mislabelled) {
    ConvertWideString(buffers.text, direction, page_mode, true, buffers.result);
    return;
  }
  // Text already in the target's code page passes through the other script first, so that
  // characters the page mixed in from that script come out in the target's form too.
  const bool round_trip = (direction == engine::cdToTraditional && page_mode == engine::teBig5) ||
                          (direction == engine::cdToSimplified && page_mode == engine::teGBK);
  if (round_trip) {
    const TConvDirection other =
        direction == engine::cdToTraditional ? engine::cdToSimplified : engine::cdToTraditional;
    buffers.middle.clear();
    ConvertWideString(buffers.text, other, page_mode, false, buffers.middle);
    ConvertWideString(buffers.middle, direction, page_mode, false, buffers.result);
  } else {
    ConvertWideString(buffers.text, direction, page_mode, false, buffers.result);
  }
}

void ConvertTextNode(IHTMLDOMNode& node, TConvDirection direction, bool mislabelled,
                     TTextEncoding page_mode, NodeBuffers& buffers) {
  platform::Variant value;
  OleCheck(node.get_nodeValue(value.Put()));
  if (value->vt == VT_BSTR)
    buffers.text.assign(platform::BstrView(value->bstrVal));
  else
    buffers.text.clear();
  ConvertNodeText(buffers, direction, mislabelled, page_mode);
  platform::Variant written = platform::Variant::Adopt(platform::VariantBstr(buffers.result));
  OleCheck(node.put_nodeValue(*written));
}

// Converts one attribute when it holds text beyond plain ASCII; says what it held.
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

}  // namespace

void ConvertTextNodes(IHTMLDOMNode* node, TConvDirection direction, bool mislabelled,
                      TTextEncoding page_mode) {
  if (!node) return;
  // The ancestors still to go on from, below `node`: the same calls in the same order as a
  // recursive walk, without a frame per level of nesting.
  std::vector<ComPtr<IHTMLDOMNode>> parents;
  NodeBuffers buffers;
  ComPtr<IHTMLDOMNode> child;
  OleCheck(node->get_firstChild(child.Put()));
  for (;;) {
    while (child) {
      LONG type = 0;
      OleCheck(child->get_nodeType(&type));
      if (type == kHtmlTextNode)
        ConvertTextNode(*child, direction, mislabelled, page_mode, buffers);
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
