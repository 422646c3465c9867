// Loading and writing pages: fixtures survive a write and a second load unchanged, and the
// writer escapes, declares and encodes as a browser would read it back.
#include <gtest/gtest.h>

#include <filesystem>

#include "host/console_text.h"
#include "host/dom/html_loader.h"
#include "host/dom/html_writer.h"
#include "host/test_support.h"
#include "platform/win32/files.h"

namespace host::dom {
namespace {

const std::string kPages = std::string(KESTROVA_SOURCE_DIR) + "/tests/data/pages/";

bool DeclaresCharset(const Node& node) {
  const std::u16string* http_equiv = node.GetAttribute("http-equiv");
  return node.HasTag("meta") &&
         (node.GetAttribute("charset") || (http_equiv && *http_equiv == u"Content-Type"));
}

// The tree as text, one node a line, frames' documents inside their elements. The meta that
// declares the charset is left out: the writer rewrites it on purpose, and the document's line
// shows the charset.
void Dump(const Node& node, int depth, std::string& out) {
  if (DeclaresCharset(node)) return;
  out += std::string(static_cast<std::size_t>(depth) * 2, ' ');
  switch (node.type()) {
    case NodeType::kDocument: {
      const auto& document = static_cast<const Document&>(node);
      out += "#document " + document.charset();
      if (document.doctype())
        out += " <!" + document.doctype()->name + " " + document.doctype()->public_id + ">";
      break;
    }
    case NodeType::kText:
      out += "\"" + Utf16ToUtf8(node.data()) + "\"";
      break;
    case NodeType::kComment:
      out += "<!--" + Utf16ToUtf8(node.data()) + "-->";
      break;
    case NodeType::kElement:
      out += "<" + node.tag_name();
      for (const Attribute& a : node.attributes()) out += " " + a.name + "=" + Utf16ToUtf8(a.value);
      out += ">";
      break;
  }
  out += "\n";
  for (std::size_t i = 0; i < node.child_count(); ++i) Dump(*node.child(i), depth + 1, out);
  if (node.content_document()) Dump(*node.content_document(), depth + 1, out);
}

std::string Dump(const Node& node) {
  std::string out;
  Dump(node, 0, out);
  return out;
}

TEST(RoundTripTest, FixturesLoadTheSameAfterBeingWritten) {
  const struct {
    const char* page;
    const char* charset;
    const char* title;
  } cases[] = {
      {"gbk.html", "gb2312", "简体中文网页"},      {"big5.html", "big5", "繁體中文網頁"},
      {"utf8.html", "utf-8", "Mixed 混合 <page>"}, {"bom-utf8.html", "utf-8", "BOM 页"},
      {"bom-utf16le.html", "unicode", "十六位"},   {"frames/top.html", "gb2312", "框架页"},
  };
  testing::TempFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    auto first = LoadDocument(kPages + c.page, 936);
    EXPECT_EQ(first->charset(), c.charset);
    EXPECT_EQ(Utf16ToUtf8(first->title()), c.title);
    const std::string out = folder.Path(std::string("out/") + c.page);
    std::string error;
    ASSERT_TRUE(WriteDocument(*first, out, error)) << error;
    auto second = LoadDocument(out, 1252);
    EXPECT_EQ(Dump(*second), Dump(*first));
  }
}

TEST(RoundTripTest, APageWithoutACharsetGainsADeclaration) {
  const struct {
    UINT system;
    const char* charset;
  } cases[] = {{936, "gb2312"}, {950, "big5"}, {1252, "windows-1252"}};
  for (const auto& c : cases) {
    auto first = LoadDocument(kPages + "no-charset.html", c.system);
    EXPECT_EQ(first->charset(), c.charset);
    const std::string bytes = EncodeDocument(*first);
    EXPECT_NE(bytes.find("<head><meta charset=\"" + std::string(c.charset) + "\"><title>"),
              std::string::npos)
        << bytes;
  }
  // Read back on a machine of another code page, the GB text stays what it was.
  testing::TempFolder folder;
  auto first = LoadDocument(kPages + "no-charset.html", 936);
  std::string error;
  ASSERT_TRUE(WriteDocument(*first, folder.Path("p.html"), error)) << error;
  auto second = LoadDocument(folder.Path("p.html"), 950);
  Node* meta = second->head()->first_child();
  ASSERT_TRUE(meta->HasTag("meta"));
  second->head()->RemoveChild(meta);
  EXPECT_EQ(Dump(*second), Dump(*first));
}

TEST(RoundTripTest, ChangingTheCharsetReencodesAndRedeclares) {
  auto document = LoadDocument(kPages + "gbk.html", 936);
  document->set_charset("big5");
  document->body()->AppendChild(Node::CreateText(u"caf\u00E9 \U0001F600"));
  const std::string bytes = EncodeDocument(*document);
  EXPECT_NE(bytes.find("charset=big5\">"), std::string::npos);  // the http-equiv, rewritten
  EXPECT_NE(bytes.find("caf&#233; &#128512;"), std::string::npos);
  EXPECT_NE(bytes.find("<h1>&#27426;\xAA\xEF"), std::string::npos);  // 欢 is not in Big5, 迎 is

  testing::TempFolder folder;
  ASSERT_TRUE(platform::WriteFileAtomic(folder.Path("p.html"), bytes));
  auto again = LoadDocument(folder.Path("p.html"), 936);
  EXPECT_EQ(again->charset(), "big5");
  EXPECT_EQ(InnerText(*again->body()), InnerText(*document->body()));
}

TEST(SerializeTest, EscapesTextAndAttributesButNotRawText) {
  auto document = ParseHtml("<title>t</title>");
  Node* body = document->body();
  Node* p = body->AppendChild(Node::CreateElement("p"));
  p->SetAttribute("Title", u"a \"b\" & <c>\u00A0");
  p->AppendChild(Node::CreateText(u"x < y && z > \"w\"\u00A0"));
  body->AppendChild(Node::CreateElement("br"));
  body->AppendChild(Node::CreateComment(u" note "));
  body->AppendChild(Node::CreateElement("script"))->AppendChild(Node::CreateText(u"a<b&&c"));
  Node* textarea = body->AppendChild(Node::CreateElement("textarea"));
  textarea->AppendChild(Node::CreateText(u"\nfirst"));
  EXPECT_EQ(
      Utf16ToUtf8(SerializeHtml(*document)),
      "<html><head><title>t</title></head><body>"
      "<p Title=\"a &quot;b&quot; &amp; <c>&nbsp;\">x &lt; y &amp;&amp; z &gt; \"w\"&nbsp;</p>"
      "<br><!-- note --><script>a<b&&c</script><textarea>\n\nfirst</textarea></body></html>");
}

TEST(SerializeTest, KeepsTheDoctype) {
  const struct {
    const char* page;
    const char* start;
  } cases[] = {
      {"<!DOCTYPE html><p>", "<!DOCTYPE html>\n<html>"},
      {"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" "
       "\"http://www.w3.org/TR/html4/strict.dtd\">",
       "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN\" "
       "\"http://www.w3.org/TR/html4/strict.dtd\">\n<html>"},
      {"<p>", "<html>"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Utf16ToUtf8(SerializeHtml(*ParseHtml(c.page))).rfind(c.start, 0), 0u) << c.page;
}

TEST(FramesTest, LoadsNestedFramesAndListsTheOthers) {
  auto top = LoadDocument(kPages + "frames/top.html", 936);
  const std::vector<Embedding> frames = top->Embeddings();
  ASSERT_EQ(frames.size(), 4u);
  ASSERT_NE(frames[0].document, nullptr);
  ASSERT_NE(frames[1].document, nullptr);
  EXPECT_EQ(frames[2].document, nullptr);  // http://
  EXPECT_EQ(frames[3].document, nullptr);  // ../outside.html
  EXPECT_EQ(top->warnings().size(), 2u);

  const Document& left = *frames[0].document;
  EXPECT_EQ(left.path(), kPages + "frames/left.html");
  EXPECT_EQ(left.charset(), "big5");
  const std::vector<Embedding> inside = left.Embeddings();
  ASSERT_EQ(inside.size(), 3u);  // object, iframe, embed in document order
  EXPECT_TRUE(inside[0].element->HasTag("object"));
  EXPECT_EQ(inside[0].document, nullptr);
  ASSERT_NE(inside[1].document, nullptr);
  EXPECT_EQ(InnerText(*inside[1].document->body()), u"深层");
  EXPECT_TRUE(inside[2].element->HasTag("embed"));

  // inner/right.html?x=1#top frames ../left.html, which frames inner/deep.html again.
  const Document& right = *frames[1].document;
  EXPECT_EQ(right.path(), kPages + "frames/inner/right.html");
  ASSERT_NE(right.Embeddings()[0].document, nullptr);
  EXPECT_EQ(right.Embeddings()[0].document->path(), kPages + "frames/left.html");
}

TEST(FramesTest, StopsPagesThatFrameEachOther) {
  testing::TempFolder folder;
  ASSERT_TRUE(platform::WriteFileAtomic(folder.Path("a.html"), "<iframe src=b.html></iframe>"));
  ASSERT_TRUE(platform::WriteFileAtomic(folder.Path("b.html"), "<iframe src='a.html'></iframe>"));
  auto document = LoadDocument(folder.Path("a.html"), 936);
  int depth = 0;
  const Document* at = document.get();
  while (at->Embeddings()[0].document) {
    at = at->Embeddings()[0].document;
    ++depth;
  }
  EXPECT_EQ(depth, kMaxFrameDepth);
  ASSERT_EQ(at->warnings().size(), 1u);
  EXPECT_NE(at->warnings()[0].find("deeper"), std::string::npos);
}

TEST(FramesTest, ResolvesOnlyLocalFilesInsideThePagesFolder) {
  const struct {
    const char* page_folder;
    const char16_t* src;
    const char* file;  // empty: refused
  } cases[] = {
      {"/p", u"a.html", "/p/a.html"},
      {"/p", u" sub/./b.html?q=1#x ", "/p/sub/b.html"},
      {"/p/sub", u"../a.html", "/p/a.html"},
      {"/p", u"sub/../a.html", "/p/a.html"},
      {"/p", u"%E4%B8%AD.html", "/p/\xE4\xB8\xAD.html"},
      {"/p", u"中.html", "/p/\xE4\xB8\xAD.html"},
      {"/p", u"../a.html", ""},
      {"/p/sub", u"../../a.html", ""},
      {"/p", u"/etc/passwd", ""},
      {"/p", u"http://example.com/a.html", ""},
      {"/p", u"file:///p/a.html", ""},
      {"/p", u"//host/a.html", ""},
      {"/p", u"javascript:void(0)", ""},
      {"/p", u"#top", ""},
      {"/p", u".", ""},
  };
  for (const auto& c : cases) {
    std::string reason;
    const std::string file = ResolveFrameSource(c.page_folder, "/p", c.src, reason);
    EXPECT_EQ(file, c.file) << Utf16ToUtf8(c.src);
    EXPECT_EQ(reason.empty(), !file.empty()) << Utf16ToUtf8(c.src);
  }
}

TEST(LoadTest, SaysWhyAPageCannotBeRead) {
  testing::TempFolder folder;
  EXPECT_THROW(
      {
        try {
          LoadDocument(folder.Path("missing.html"), 936);
        } catch (const LoadError& e) {
          EXPECT_EQ(std::string(e.what()),
                    "cannot open " + folder.Path("missing.html") + ": no such file");
          throw;
        }
      },
      LoadError);
  EXPECT_THROW(LoadDocument(folder.path(), 936), LoadError);
}

}  // namespace
}  // namespace host::dom
