/*
 * Exercises the node tree by building small trees by hand or parsing short HTML strings, then
 * reading back links, attributes, lookups and text. Raw Node pointers serve as handles across
 * moves, because a node keeps its address while its unique_ptr passes from RemoveChild to
 * AppendChild or InsertBefore. The tests that start from ParseHtml rely on the parser supplying
 * html, head and body where the source leaves them out.
 */
#include "host/dom/document.h"

#include <gtest/gtest.h>

#include "host/dom/html_loader.h"

namespace host::dom {
namespace {

TEST(NodeTest, InsertsAndRemovesKeepingIdentity) {
  Document document;
  Node* html = document.AppendChild(Node::CreateElement("HTML"));
  EXPECT_EQ(html->tag_name(), "html");
  EXPECT_EQ(html->type(), NodeType::kElement);
  Node* b = html->AppendChild(Node::CreateText(u"b"));
  Node* a = html->InsertBefore(Node::CreateText(u"a"), b);
  Node* c = html->AppendChild(Node::CreateComment(u"c"));
  EXPECT_EQ(html->first_child(), a);
  EXPECT_EQ(a->next_sibling(), b);
  EXPECT_EQ(c->previous_sibling(), b);
  EXPECT_EQ(c->next_sibling(), nullptr);
  EXPECT_EQ(b->owner_document(), &document);
  // Five counts the document itself as well as html, a, b and c.
  EXPECT_EQ(document.CountNodes(), 5u);

  // Removal hands ownership back, so b stays valid only while `removed` or a later parent holds
  // it.
  std::unique_ptr<Node> removed = html->RemoveChild(b);
  EXPECT_EQ(removed.get(), b);
  EXPECT_EQ(b->parent(), nullptr);
  EXPECT_EQ(b->owner_document(), &document);  // as a DOM node keeps its ownerDocument
  EXPECT_EQ(a->next_sibling(), c);
  EXPECT_EQ(html->RemoveChild(b), nullptr);  // no longer a child
  // Moved elsewhere, it is still the same object.
  EXPECT_EQ(html->InsertBefore(std::move(removed), a), b);
  EXPECT_EQ(html->first_child(), b);

  // Put in another document, a subtree follows it whole.
  Document other;
  // Insertion is what changes the owner; the removal before it leaves the old one in place.
  Node* moved = other.AppendChild(html->RemoveChild(html->first_child()));
  EXPECT_EQ(moved->owner_document(), &other);
  Node* inner = moved->AppendChild(Node::CreateElement("i"));
  Node* text = inner->AppendChild(Node::CreateText(u"t"));
  // The text sits two levels below the moved node, so its new owner shows that the change reaches
  // descendants and not just the top of the subtree.
  document.AppendChild(other.RemoveChild(moved));
  EXPECT_EQ(text->owner_document(), &document);
  EXPECT_EQ(Node::CreateText(u"x")->owner_document(), nullptr);
}

TEST(NodeTest, AttributesMatchAnyCaseAndKeepTheirOwn) {
  std::unique_ptr<Node> img = Node::CreateElement("img");
  img->SetAttribute("SRC", u"a.gif");
  img->SetAttribute("Alt", u"first");
  img->SetAttribute("alt", u"second");  // replaces, keeps "Alt" and its place
  ASSERT_EQ(img->attributes().size(), 2u);
  EXPECT_EQ(img->attributes()[1].name, "Alt");
  // GetAttribute returns a pointer so that a missing attribute (null) differs from one that is
  // present but empty.
  EXPECT_EQ(*img->GetAttribute("ALT"), u"second");
  EXPECT_EQ(img->GetAttribute("title"), nullptr);
  EXPECT_TRUE(img->RemoveAttribute("src"));
  // The result tells whether there was anything to remove, so repeating the call is harmless and
  // gives false.
  EXPECT_FALSE(img->RemoveAttribute("src"));
  EXPECT_EQ(img->attributes().size(), 1u);
}

TEST(DocumentTest, FindsItsPartsAndElementsInOrder) {
  auto document = ParseHtml(
      "<title>Old</title><p id=1>x<span><p id=2></span></p><P id=3><table><tr><td>c</table>");
  ASSERT_NE(document->head(), nullptr);
  ASSERT_NE(document->body(), nullptr);
  EXPECT_EQ(document->document_element()->tag_name(), "html");
  EXPECT_EQ(document->title(), u"Old");
  std::vector<Node*> paragraphs = ElementsByTagName(*document, "P");
  ASSERT_EQ(paragraphs.size(), 3u);
  EXPECT_EQ(*paragraphs[0]->GetAttribute("id"), u"1");
  EXPECT_EQ(*paragraphs[2]->GetAttribute("id"), u"3");
  // The parser adds tbody; "*" is every element, html first.
  EXPECT_EQ(ElementsByTagName(*document, "tbody").size(), 1u);
  EXPECT_EQ(ElementsByTagName(*document, "*").front(), document->document_element());
  EXPECT_EQ(document->ready_state(), "complete");

  document->set_title(u"新标题");
  EXPECT_EQ(document->title(), u"新标题");
  // One child means that the old text was replaced, not that new text was added after it.
  EXPECT_EQ(document->title_element()->child_count(), 1u);
}

// The element lists are kept between lookups; any insertion or removal, anywhere below the
// document, must show in the next one.
TEST(DocumentTest, ElementListsFollowChangesToTheTree) {
  auto document = ParseHtml("<p id=1>a<b>b</b></p><p id=2>c</p>");
  ASSERT_EQ(ElementsByTagName(*document, "p").size(), 2u);
  // Counted before the change and compared as all + 1, so the test does not depend on how many
  // elements the parser adds.
  const std::size_t all = ElementsByTagName(*document, "*").size();
  Node* first = ElementsByTagName(*document, "p")[0];
  // child(0) is the text "a" and child(1) is <b>, so the new p falls between the two parsed ones
  // in document order.
  Node* deep = first->child(1)->AppendChild(Node::CreateElement("p"));  // inside <b>
  std::vector<Node*> paragraphs = ElementsByTagName(*document, "P");
  ASSERT_EQ(paragraphs.size(), 3u);
  EXPECT_EQ(paragraphs[1], deep);  // document order
  EXPECT_EQ(ElementsByTagName(*document, "*").size(), all + 1);
  // This lookup finds nothing before the title is added, so an empty list that was kept must be
  // refreshed too.
  EXPECT_TRUE(ElementsByTagName(*document, "title").empty());
  document->set_title(u"T");  // adds a title to head
  EXPECT_EQ(ElementsByTagName(*document, "title").size(), 1u);
  // The returned unique_ptr is dropped, which destroys `first` with its whole subtree, `deep`
  // included: three paragraphs become one, and neither pointer may be used afterwards.
  document->body()->RemoveChild(first);
  paragraphs = ElementsByTagName(*document, "p");
  ASSERT_EQ(paragraphs.size(), 1u);
  EXPECT_EQ(*paragraphs[0]->GetAttribute("id"), u"2");
  EXPECT_EQ(ElementsByTagName(*document, "b").size(), 0u);
}

TEST(DocumentTest, AddsATitleWhenThereIsNone) {
  auto document = ParseHtml("<p>x</p>");
  EXPECT_EQ(document->title(), u"");
  document->set_title(u"T");
  // The source names no head; the parser made the one that receives the new title.
  EXPECT_EQ(document->title_element()->parent(), document->head());
  EXPECT_EQ(document->title(), u"T");
}

TEST(DocumentTest, CanonicalizesTheCharsetItIsGiven) {
  Document document;
  document.set_charset("GBK");
  EXPECT_EQ(document.charset(), "gb2312");
  document.set_charset("Big5-HKSCS");
  EXPECT_EQ(document.charset(), "big5");
}

TEST(InnerTextTest, ReadsTextAsABrowserShowsIt) {
  // Runs of white space become one space and vanish at the edges. However many blocks end
  // together, they give one line break, while each br gives its own: "break<br><br>twice" has two.
  // Cells are parted by a tab and rows by a line break.
  const struct {
    const char* body;
    std::u16string text;
  } cases[] = {
      {"Hello <b>world</b>", u"Hello world"},
      {"  lots \n\t of   space  ", u"lots of space"},
      {"<p>one</p><p>two</p>", u"one\ntwo"},
      {"<div><div><p>nested</p></div></div>after", u"nested\nafter"},
      {"line<br>break<br><br>twice", u"line\nbreak\n\ntwice"},
      {"<h1>Title</h1> text <ul><li>a<li>b</ul>", u"Title\ntext\na\nb"},
      {"<table><tr><td>1</td><td>2</td></tr><tr><td>3</td></tr></table>", u"1\t2\n3"},
      {"a<script>var x = 1;</script><style>p {}</style>b", u"ab"},
      {"<pre>  keep\n  this</pre>", u"  keep\n  this"},
      {"<!-- hidden -->shown", u"shown"},
      {"中文<span>，</span>测试", u"中文，测试"},
      {"", u""},
  };
  for (const auto& c : cases) {
    // The explicit body tag matters: after the title, a case's leading spaces or comment would
    // otherwise be parsed into the head and never reach InnerText.
    auto document = ParseHtml(std::string("<title>t</title><body>") + c.body);
    EXPECT_EQ(InnerText(*document->body()), c.text) << c.body;
  }
}

TEST(DocumentTest, ListsEmbeddingsInDocumentOrder) {
  auto document = ParseHtml(
      "<iframe src=a.html></iframe><object data=x.swf><embed src=y.mid></object>"
      "<iframe></iframe>");
  const std::vector<Embedding> embeddings = document->Embeddings();
  // The embed inside the object counts separately, after its container, and so does the iframe
  // that has no src.
  ASSERT_EQ(embeddings.size(), 4u);
  EXPECT_EQ(embeddings[0].element->tag_name(), "iframe");
  EXPECT_EQ(embeddings[1].element->tag_name(), "object");
  EXPECT_EQ(embeddings[2].element->tag_name(), "embed");
  for (const Embedding& e : embeddings) EXPECT_EQ(e.document, nullptr);  // parsed, not loaded
}

}  // namespace
}  // namespace host::dom
