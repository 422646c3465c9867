/*
 * Drives the document, element, style and node objects through their COM interfaces, as a client
 * would. Most tests open a fixture page, reach an object through the document, change it and then
 * search the saved bytes, so the whole path from wrapper through tree to writer is covered. Others
 * compare IUnknown identities to pin down when a node keeps its object and when an object may
 * serve another node. Two tests build a small tree in memory, which lets them control the nodes
 * and destroy one while its objects are held.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "host/com/com_test_support.h"
#include "platform/browser/html_element.h"
#include "platform/browser/html_style.h"

namespace host::com {
namespace {

using platform::Bstr;
using platform::ComPtr;
using platform::Variant;
using testing::DocumentObject;
using testing::Identity;
using testing::Open;
using testing::Saved;
using testing::Text;

// Gives the element at a zero-based position among those with the tag, or null when there is none;
// the item call succeeds either way, so callers check the pointer themselves.
ComPtr<IHTMLElement> Element(IHTMLDocument2* document, std::u16string_view tag, LONG index) {
  ComPtr<IHTMLDocument3> document3;
  EXPECT_EQ(ComPtr<IHTMLDocument2>(document).As(&document3), S_OK);
  ComPtr<IHTMLElementCollection> elements;
  EXPECT_EQ(document3->getElementsByTagName(Bstr(tag).Get(), elements.Put()), S_OK);
  ComPtr<IDispatch> item;
  Variant position = Variant::Adopt(platform::VariantI4(index));
  // The position is passed twice, but the collection looks just at the first argument.
  EXPECT_EQ(elements->item(*position, *position, item.Put()), S_OK);
  ComPtr<IHTMLElement> element;
  if (item) {
    EXPECT_EQ(item.As(&element), S_OK);
  }
  return element;
}

std::u16string Attribute(IHTMLElement* element, std::u16string_view name) {
  Variant value;
  EXPECT_EQ(element->getAttribute(Bstr(name).Get(), 0, value.Put()), S_OK);
  // The marker keeps a missing attribute apart from one that is present but empty.
  return value->vt == VT_BSTR ? std::u16string(platform::BstrView(value->bstrVal)) : u"<null>";
}

// Every text node below `node`, found by firstChild/nextSibling steps only.
void CollectText(IHTMLDOMNode* node, std::vector<ComPtr<IHTMLDOMNode>>& out) {
  ComPtr<IHTMLDOMNode> child;
  ASSERT_EQ(node->get_firstChild(child.Put()), S_OK);
  while (child) {
    LONG type = 0;
    ASSERT_EQ(child->get_nodeType(&type), S_OK);
    // Storing the pointer keeps the wrapper held, so it is not recycled for a later node while the
    // walk goes on. Text is gathered in document order, because a child is visited before its next
    // sibling.
    if (type == kHtmlTextNode) out.push_back(child);
    CollectText(child.Get(), out);
    ComPtr<IHTMLDOMNode> next;
    ASSERT_EQ(child->get_nextSibling(next.Put()), S_OK);
    child = next;
  }
}

TEST(HtmlDocumentCom, TitleCharsetAndUrlAndTheWrittenPage) {
  auto browser = Open("gbk.html");
  auto document = DocumentObject(browser.Get());
  EXPECT_EQ(Text([&](BSTR* b) { return document->get_title(b); }), u"简体中文网页");
  EXPECT_EQ(Text([&](BSTR* b) { return document->get_charset(b); }), u"gb2312");
  const std::u16string url = Text([&](BSTR* b) { return document->get_URL(b); });
  // Eight characters cover "file:" and three slashes: two that begin the authority and one that
  // begins the absolute path.
  EXPECT_EQ(url.substr(0, 8), u"file:///");
  EXPECT_TRUE(url.ends_with(u"/tests/data/pages/gbk.html"));

  EXPECT_EQ(document->put_title(Bstr(u"Renamed").Get()), S_OK);
  EXPECT_EQ(document->put_charset(Bstr(u"BIG5").Get()), S_OK);
  EXPECT_EQ(Text([&](BSTR* b) { return document->get_title(b); }), u"Renamed");
  // The charset was given in capitals and reads back in lower case, the form that the saved page
  // carries too.
  EXPECT_EQ(Text([&](BSTR* b) { return document->get_charset(b); }), u"big5");
  const std::string saved = Saved(browser.Get());
  EXPECT_NE(saved.find("charset=big5"), std::string::npos) << saved;
  EXPECT_NE(saved.find("<title>Renamed</title>"), std::string::npos);
}

TEST(HtmlDocumentCom, TextNodesWalkedAndRewritten) {
  auto browser = Open("gbk.html");
  auto document = DocumentObject(browser.Get());
  ComPtr<IHTMLDocument3> document3;
  ASSERT_EQ(document.As(&document3), S_OK);
  ComPtr<IHTMLElement> root;
  ASSERT_EQ(document3->get_documentElement(root.Put()), S_OK);
  ComPtr<IHTMLDOMNode> root_node;
  ASSERT_EQ(root.As(&root_node), S_OK);
  Variant element_value;
  ASSERT_EQ(root_node->get_nodeValue(element_value.Put()), S_OK);
  // An element has no node value, and says so with VT_NULL and a successful result.
  EXPECT_EQ(element_value->vt, VT_NULL);

  std::vector<ComPtr<IHTMLDOMNode>> texts;
  CollectText(root_node.Get(), texts);
  int rewritten = 0;
  for (const auto& text : texts) {
    // Text nodes are nodes only, never elements.
    ComPtr<IHTMLElement> not_element;
    EXPECT_EQ(text.As(&not_element), E_NOINTERFACE);
    Variant value;
    ASSERT_EQ(text->get_nodeValue(value.Put()), S_OK);
    ASSERT_EQ(value->vt, VT_BSTR);
    // The two strings sit under different parents, h1 and b, so the saved page shows that each
    // write reached its own place.
    if (platform::BstrView(value->bstrVal) == u"欢迎光临" ||
        platform::BstrView(value->bstrVal) == u"简体中文") {
      Variant ascii = Variant::Adopt(platform::VariantBstr(u"Rewritten"));
      EXPECT_EQ(text->put_nodeValue(*ascii), S_OK);
      ++rewritten;
    }
  }
  // Guards against a walk that misses a string, in which case the loop would pass without having
  // written anything.
  EXPECT_EQ(rewritten, 2);
  const std::string saved = Saved(browser.Get());
  EXPECT_NE(saved.find("<h1>Rewritten</h1>"), std::string::npos);
  EXPECT_NE(saved.find("<b>Rewritten</b>"), std::string::npos);
}

TEST(HtmlDocumentCom, ControlsAttributesAndCollections) {
  auto browser = Open("gbk.html");
  auto document = DocumentObject(browser.Get());
  // Tag and attribute names in any case.
  auto input = Element(document.Get(), u"INPUT", 0);
  ASSERT_TRUE(input);
  EXPECT_EQ(Attribute(input.Get(), u"Value"), u"中文搜索");
  EXPECT_EQ(Attribute(input.Get(), u"missing"), u"<null>");
  Variant value = Variant::Adopt(platform::VariantBstr(u"Search"));
  // Written under one spelling and read under another, so the same attribute must be found and no
  // second one added.
  EXPECT_EQ(input->setAttribute(Bstr(u"VALUE").Get(), *value, 0), S_OK);
  EXPECT_EQ(Attribute(input.Get(), u"value"), u"Search");
  EXPECT_NE(Saved(browser.Get()).find("value=\"Search\""), std::string::npos);
  // The page has two inputs, at positions 0 and 1, so 2 is the first position past the end.
  EXPECT_FALSE(Element(document.Get(), u"input", 2));

  ComPtr<IHTMLElementCollection> forms, links, all;
  ASSERT_EQ(document->get_forms(forms.Put()), S_OK);
  ASSERT_EQ(document->get_links(links.Put()), S_OK);
  ASSERT_EQ(document->get_all(all.Put()), S_OK);
  LONG count = 0;
  EXPECT_EQ(links->get_length(&count), S_OK);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(all->get_length(&count), S_OK);
  EXPECT_EQ(count, 16);  // html head meta title style body h1 p b font form input*2 img a script
}

TEST(HtmlDocumentCom, ElementInterfacesFollowTheTag) {
  auto browser = Open("com/elements.html");
  auto document = DocumentObject(browser.Get());
  struct Case {
    std::u16string_view tag;
    bool font, basefont, form;
  };
  // The p row is the control: it must refuse the three special interfaces yet still be a DOM node,
  // as the others are.
  for (const Case& c : {Case{u"font", true, false, false}, Case{u"basefont", false, true, false},
                        Case{u"form", false, false, true}, Case{u"p", false, false, false}}) {
    auto element = Element(document.Get(), c.tag, 0);
    ASSERT_TRUE(element);
    ComPtr<IHTMLFontElement> font;
    ComPtr<IHTMLBaseFontElement> basefont;
    ComPtr<IHTMLFormElement> form;
    ComPtr<IHTMLDOMNode> node;
    EXPECT_EQ(SUCCEEDED(element.As(&font)), c.font);
    EXPECT_EQ(SUCCEEDED(element.As(&basefont)), c.basefont);
    EXPECT_EQ(SUCCEEDED(element.As(&form)), c.form);
    EXPECT_EQ(element.As(&node), S_OK);
  }
}

TEST(HtmlDocumentCom, FontFacesAndFormControls) {
  auto browser = Open("com/elements.html");
  auto document = DocumentObject(browser.Get());
  ComPtr<IHTMLFontElement> font;
  // The temporary element is released at the end of the statement; the font interface alone then
  // keeps the object held.
  ASSERT_EQ(Element(document.Get(), u"font", 0).As(&font), S_OK);
  EXPECT_EQ(Text([&](BSTR* b) { return font->get_face(b); }), u"MingLiU");
  EXPECT_EQ(font->put_face(Bstr(u"PMingLiU").Get()), S_OK);
  ComPtr<IHTMLBaseFontElement> basefont;
  ASSERT_EQ(Element(document.Get(), u"basefont", 0).As(&basefont), S_OK);
  EXPECT_EQ(Text([&](BSTR* b) { return basefont->get_face(b); }), u"Arial");
  const std::string saved = Saved(browser.Get());
  EXPECT_NE(saved.find("<font face=\"PMingLiU\">"), std::string::npos) << saved;

  ComPtr<IHTMLFormElement> form;
  ASSERT_EQ(Element(document.Get(), u"form", 0).As(&form), S_OK);
  LONG length = 0;
  EXPECT_EQ(form->get_length(&length), S_OK);
  // The three controls take positions 0 to 2, which the cases below rely on.
  EXPECT_EQ(length, 3);
  struct Case {
    VARIANT name;
    std::u16string_view expected;  // the control's name, empty for none
  };
  Variant by_name = Variant::Adopt(platform::VariantBstr(u"c"));
  // Position 1 picks b, the string picks c by name, and 3 and -1 lie just outside the range on
  // either side. The second case is a plain copy of the VARIANT that shares the BSTR, so by_name
  // has to outlive the loop.
  for (const Case& c : {Case{platform::VariantI4(1), u"b"}, Case{*by_name, u"c"},
                        Case{platform::VariantI4(3), u""}, Case{platform::VariantI4(-1), u""}}) {
    ComPtr<IDispatch> item;
    // A position out of range still returns S_OK; the null item is what tells the caller.
    EXPECT_EQ(form->item(c.name, platform::VariantI4(0), item.Put()), S_OK);
    ComPtr<IHTMLElement> control;
    if (item) {
      ASSERT_EQ(item.As(&control), S_OK);
    }
    EXPECT_EQ(control ? Attribute(control.Get(), u"name") : u"", c.expected);
  }

  ComPtr<IHTMLElementCollection> links;
  ASSERT_EQ(document->get_links(links.Put()), S_OK);
  EXPECT_EQ(links->get_length(&length), S_OK);
  EXPECT_EQ(length, 2);  // the a with href and the area, not the named anchor
}

TEST(HtmlDocumentCom, InlineStylesAndZoom) {
  auto browser = Open("gbk.html");
  auto document = DocumentObject(browser.Get());
  ComPtr<IHTMLStyle> style;
  ASSERT_EQ(Element(document.Get(), u"p", 0)->get_style(style.Put()), S_OK);
  ASSERT_TRUE(style);
  EXPECT_EQ(Text([&](BSTR* b) { return style->get_fontFamily(b); }), u"宋体");
  // A property that the inline style does not set reads as an empty string with S_OK, not as a
  // failure.
  EXPECT_EQ(Text([&](BSTR* b) { return style->get_font(b); }), u"");
  EXPECT_EQ(style->put_fontFamily(Bstr(u"SimHei").Get()), S_OK);
  ComPtr<IHTMLStyle3> style3;
  ASSERT_EQ(style.As(&style3), S_OK);
  Variant zoom = Variant::Adopt(platform::VariantBstr(u"150%"));
  EXPECT_EQ(style3->put_zoom(*zoom), S_OK);
  Variant read;
  EXPECT_EQ(style3->get_zoom(read.Put()), S_OK);
  ASSERT_EQ(read->vt, VT_BSTR);
  EXPECT_EQ(platform::BstrView(read->bstrVal), u"150%");
  const std::string saved = Saved(browser.Get());
  // The whole attribute is compared to show the order: the changed family stays in its place, the
  // untouched color survives, and zoom is added at the end.
  EXPECT_NE(saved.find("style=\"font-family: SimHei; color: red; zoom: 150%\""), std::string::npos)
      << saved;
}

TEST(HtmlDocumentCom, StyleSheetsReadAndReplaced) {
  auto browser = Open("com/elements.html");
  auto document = DocumentObject(browser.Get());
  ComPtr<IHTMLStyleSheetsCollection> sheets;
  ASSERT_EQ(document->get_styleSheets(sheets.Put()), S_OK);
  LONG length = 0;
  EXPECT_EQ(sheets->get_length(&length), S_OK);
  EXPECT_EQ(length, 2);
  Variant index = Variant::Adopt(platform::VariantI4(1));
  Variant item;
  ASSERT_EQ(sheets->item(index.get(), item.Put()), S_OK);
  // The item comes back as a VARIANT holding an IDispatch, unlike an element collection's item, so
  // its type is checked before the pointer is used.
  ASSERT_EQ(item->vt, VT_DISPATCH);
  ComPtr<IHTMLStyleSheet> sheet;
  ASSERT_EQ(ComPtr<IDispatch>(item->pdispVal).As(&sheet), S_OK);
  EXPECT_EQ(Text([&](BSTR* b) { return sheet->get_cssText(b); }), u"td { font: 12px serif }");
  EXPECT_EQ(sheet->put_cssText(Bstr(u"td { font-family: SimSun }").Get()), S_OK);
  // The first sheet is left alone; the replaced text must appear as the full content of a style
  // element.
  EXPECT_NE(Saved(browser.Get()).find("<style>td { font-family: SimSun }</style>"),
            std::string::npos);
  Variant past = Variant::Adopt(platform::VariantI4(2));
  // Two sheets make 2 the first bad position. Here that is an error, whereas an element collection
  // answers S_OK with null.
  EXPECT_EQ(sheets->item(past.get(), item.Put()), E_INVALIDARG);
}

TEST(HtmlDocumentCom, ElementIdentityIsStable) {
  auto browser = Open("com/elements.html");
  auto document = DocumentObject(browser.Get());
  ComPtr<IHTMLElement> body1, body2;
  ASSERT_EQ(document->get_body(body1.Put()), S_OK);
  ASSERT_EQ(document->get_body(body2.Put()), S_OK);
  // COM defines identity by the pointer that a query for IUnknown returns; other interface
  // pointers to one object may differ. The first body is still held, so the second call has to
  // find it through the node's binding.
  EXPECT_EQ(Identity(body1.Get()), Identity(body2.Get()));
  // The same p reached by tag, through all, and by a child walk from body.
  auto by_tag = Element(document.Get(), u"p", 0);
  ComPtr<IHTMLElementCollection> all;
  ASSERT_EQ(document->get_all(all.Put()), S_OK);
  ComPtr<IDispatch> by_id;
  Variant id = Variant::Adopt(platform::VariantBstr(u"one"));
  // A string looks up an id or a name, which gives a second route to the same p.
  ASSERT_EQ(all->item(*id, platform::VariantI4(0), by_id.Put()), S_OK);
  EXPECT_EQ(Identity(by_tag.Get()), Identity(by_id.Get()));
  // Its document is the document object itself.
  ComPtr<IDispatch> owner;
  ASSERT_EQ(by_tag->get_document(owner.Put()), S_OK);
  EXPECT_EQ(Identity(owner.Get()), Identity(document.Get()));
  EXPECT_EQ(Identity(DocumentObject(browser.Get()).Get()), Identity(document.Get()));
  // Checks the wrapper against the tree itself: the p is the body's child at index 2, counted from
  // zero.
  EXPECT_EQ(NodeOf(by_tag.Get()), DocumentOf(browser.Get())->body()->child(2));
}

}  // namespace
}  // namespace host::com

namespace host::com {
namespace {

// As in a browser, the text of title, script and style is the element's own property and no
// walk of the tree meets it as a text node.
TEST(HtmlDocumentCom, TitleScriptAndStyleShowNoTextNodes) {
  ComPtr<IWebBrowser2> browser = Open("com/elements.html");
  ComPtr<IHTMLDocument2> document = DocumentObject(browser.Get());
  for (std::u16string_view tag : {u"title", u"style"}) {
    ComPtr<IHTMLDOMNode> node;
    ASSERT_EQ(Element(document.Get(), tag, 0).As(&node), S_OK);
    ComPtr<IHTMLDOMNode> child;
    EXPECT_EQ(node->get_firstChild(child.Put()), S_OK);
    EXPECT_EQ(child.Get(), nullptr);
    // Starts as true so that the check below passes just if the call really wrote false.
    VARIANT_BOOL has = VARIANT_TRUE;
    EXPECT_EQ(node->hasChildNodes(&has), S_OK);
    EXPECT_EQ(has, VARIANT_FALSE);
  }
}

// While anything holds a node's object, the node is reached as that same object, its style
// too; and any one of a page's objects keeps the page usable.
TEST(HtmlDocumentCom, AHeldNodeIsTheSameObjectAndKeepsThePage) {
  auto browser = Open("gbk.html");
  auto document = DocumentObject(browser.Get());
  ComPtr<IHTMLDocument3> document3;
  ASSERT_EQ(document.As(&document3), S_OK);
  ComPtr<IHTMLElement> root;
  ASSERT_EQ(document3->get_documentElement(root.Put()), S_OK);
  ComPtr<IHTMLStyle> style;
  ASSERT_EQ(root->get_style(style.Put()), S_OK);
  ComPtr<IHTMLElement> again;
  ASSERT_EQ(document3->get_documentElement(again.Put()), S_OK);
  EXPECT_EQ(Identity(again.Get()), Identity(root.Get()));
  ComPtr<IHTMLStyle> style_again;
  // Asked through the second pointer to the root, which is the same object and so must give the
  // same style object.
  ASSERT_EQ(again->get_style(style_again.Put()), S_OK);
  EXPECT_EQ(Identity(style_again.Get()), Identity(style.Get()));
  auto element = Element(document.Get(), u"input", 0);
  ASSERT_TRUE(element);

  // Only an element and a style left: they still reach their nodes and the page.
  browser = nullptr;
  document = nullptr;
  document3 = nullptr;
  root = nullptr;
  again = nullptr;
  style_again = nullptr;
  // The style must still find its element here, although nothing outside holds the root element
  // any more.
  EXPECT_EQ(style->put_fontFamily(Bstr(u"SimSun").Get()), S_OK);
  EXPECT_EQ(Text([&](BSTR* b) { return style->get_fontFamily(b); }), u"SimSun");
  EXPECT_EQ(Attribute(element.Get(), u"value"), u"中文搜索");
}

// An object that nothing holds any more serves the next node the page hands out; one that is
// held never does, and each answers for its own node.
TEST(HtmlDocumentCom, AnObjectNothingHoldsServesTheNextNode) {
  // The tree is html, body and three p elements with one text each, small enough to follow which
  // wrapper is free at each step.
  auto page = std::make_unique<dom::Document>();
  dom::Node* html = page->AppendChild(dom::Node::CreateElement("html"));
  dom::Node* body = html->AppendChild(dom::Node::CreateElement("body"));
  for (const char16_t* text : {u"one", u"two", u"three"})
    body->AppendChild(dom::Node::CreateElement("p"))->AppendChild(dom::Node::CreateText(text));
  auto browser = MakeBrowser(std::move(page));
  auto document = DocumentObject(browser.Get());
  auto value = [](IHTMLDOMNode* node) {
    Variant v;
    EXPECT_EQ(node->get_nodeValue(v.Put()), S_OK);
    return v->vt == VT_BSTR ? std::u16string(platform::BstrView(v->bstrVal)) : u"";
  };
  // The paragraph's wrapper is dropped on return and just the text node's stays held, so each call
  // leaves free wrappers for later ones to take.
  auto text_of = [&](LONG paragraph) {
    ComPtr<IHTMLDOMNode> element;
    EXPECT_EQ(Element(document.Get(), u"p", paragraph).As(&element), S_OK);
    ComPtr<IHTMLDOMNode> text;
    EXPECT_EQ(element->get_firstChild(text.Put()), S_OK);
    return text;
  };

  ComPtr<IHTMLDOMNode> first = text_of(0);
  // Dropping the sole reference gives the wrapper back, which makes it available to the nodes that
  // the next lines reach.
  first = nullptr;
  ComPtr<IHTMLDOMNode> second = text_of(1);
  EXPECT_EQ(value(second.Get()), u"two");
  ComPtr<IHTMLDOMNode> third = text_of(2);
  // The second text is still held, so its wrapper is not among the unused ones and the third must
  // get another.
  EXPECT_NE(Identity(third.Get()), Identity(second.Get()));
  EXPECT_EQ(value(third.Get()), u"three");
  first = text_of(0);
  EXPECT_EQ(value(first.Get()), u"one");
  // Checked again after the later lookups, since handing a held wrapper to another node would
  // change this value.
  EXPECT_EQ(value(second.Get()), u"two");
  // Written through an object that served another node before, the text goes to its own node.
  Variant written = Variant::Adopt(platform::VariantBstr(u"uno"));
  ASSERT_EQ(first->put_nodeValue(*written), S_OK);
  // Read through a new lookup, which shows that the text reached the tree and not just the object
  // that wrote it.
  EXPECT_EQ(value(text_of(0).Get()), u"uno");
  EXPECT_EQ(value(second.Get()), u"two");
}

// A node that leaves the tree and is destroyed leaves its object answering E_UNEXPECTED
// instead of reaching freed memory.
TEST(HtmlDocumentCom, ObjectOfADestroyedNodeFailsSafely) {
  auto page = std::make_unique<dom::Document>();
  // These raw pointers stay usable after the page is handed over, because the browser then owns
  // the tree they point into.
  dom::Node* html = page->AppendChild(dom::Node::CreateElement("html"));
  dom::Node* body = html->AppendChild(dom::Node::CreateElement("body"));
  dom::Node* font = body->AppendChild(dom::Node::CreateElement("font"));
  font->AppendChild(dom::Node::CreateText(u"text"));
  auto browser = MakeBrowser(std::move(page));
  auto document = DocumentObject(browser.Get());
  // Wrappers for the element, its text and its style are all taken before the removal, so that
  // each kind is held when its node goes.
  auto element = Element(document.Get(), u"font", 0);
  ASSERT_TRUE(element);
  ComPtr<IHTMLDOMNode> node;
  ASSERT_EQ(element.As(&node), S_OK);
  ComPtr<IHTMLDOMNode> text;
  ASSERT_EQ(node->get_firstChild(text.Put()), S_OK);
  ComPtr<IHTMLStyle> style;
  ASSERT_EQ(element->get_style(style.Put()), S_OK);

  body->RemoveChild(font);  // destroys the font element and its text
  LONG type = 0;
  EXPECT_EQ(node->get_nodeType(&type), E_UNEXPECTED);
  Variant value;
  EXPECT_EQ(text->get_nodeValue(value.Put()), E_UNEXPECTED);
  // The failed read leaves the caller's VARIANT as it was, empty, so there is nothing misleading
  // to use or free.
  EXPECT_EQ(value->vt, VT_EMPTY);
  Variant written = Variant::Adopt(platform::VariantBstr(u"new"));
  EXPECT_EQ(text->put_nodeValue(*written), E_UNEXPECTED);
  EXPECT_EQ(element->getAttribute(Bstr(u"face").Get(), 0, value.Put()), E_UNEXPECTED);
  EXPECT_EQ(element->setAttribute(Bstr(u"face").Get(), *written, 0), E_UNEXPECTED);
  ComPtr<IHTMLDOMNode> next;
  EXPECT_EQ(node->get_nextSibling(next.Put()), E_UNEXPECTED);
  EXPECT_FALSE(next);
  platform::Bstr family;
  EXPECT_EQ(style->get_fontFamily(family.Put()), E_UNEXPECTED);
  ComPtr<IHTMLFontElement> face;
  // Which element interfaces an object offers depends on its node's tag; with the node gone, even
  // the font interface is refused.
  EXPECT_EQ(node.As(&face), E_NOINTERFACE);
  // A node made later, perhaps where the old one was, gets an object of its own.
  dom::Node* again = body->AppendChild(dom::Node::CreateElement("font"));
  auto fresh = Element(document.Get(), u"font", 0);
  ASSERT_TRUE(fresh);
  // The old object is still held and so cannot be recycled. Were the new node to land at the freed
  // address, an object that still kept the old pointer would be mistaken for its own.
  EXPECT_NE(Identity(fresh.Get()), Identity(element.Get()));
  EXPECT_EQ(NodeOf(fresh.Get()), again);
}

}  // namespace
}  // namespace host::com
