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

// Ends in a slash so that a fixture's name can be appended directly. The frame tests compare such
// strings with Document::path(), which LoadDocument normalizes, so the source folder must itself
// be in normal form.
const std::string kPages = std::string(KESTROVA_SOURCE_DIR) + "/tests/data/pages/";

// The http-equiv value is compared in exact case, so a meta that spells Content-Type differently
// is dumped like any other element.
bool DeclaresCharset(const Node& node) {
  const std::u16string* http_equiv = node.GetAttribute("http-equiv");
  return node.HasTag("meta") &&
         (node.GetAttribute("charset") || (http_equiv && *http_equiv == u"Content-Type"));
}

// The tree as text, one node a line, frames' documents inside their elements. The meta that
// declares the charset is left out: the writer rewrites it on purpose, and the document's line
// shows the charset.
void Dump(const Node& node, int depth, std::string& out) {
  // Returning before the indentation is written leaves no trace of the meta, not even a blank line
  // that could make two dumps differ.
  if (DeclaresCharset(node)) return;
  out += std::string(static_cast<std::size_t>(depth) * 2, ' ');
  switch (node.type()) {
    case NodeType::kDocument: {
      // The type tag checked by the switch is what makes this downcast valid.
      const auto& document = static_cast<const Document&>(node);
      out += "#document " + document.charset();
      if (document.doctype())
        out += " <!" + document.doctype()->name + " " + document.doctype()->public_id + ">";
      break;
    }
    // The quotes make leading and trailing spaces visible when two dumps are compared.
    case NodeType::kText:
      out += "\"" + Utf16ToUtf8(node.data()) + "\"";
      break;
    case NodeType::kComment:
      out += "<!--" + Utf16ToUtf8(node.data()) + "-->";
      break;
    case NodeType::kElement:
      out += "<" + node.tag_name();
      // Attributes appear in stored order and with their stored case, so a reordered or recased
      // attribute counts as a difference.
      for (const Attribute& a : node.attributes()) out += " " + a.name + "=" + Utf16ToUtf8(a.value);
      out += ">";
      break;
  }
  out += "\n";
  for (std::size_t i = 0; i < node.child_count(); ++i) Dump(*node.child(i), depth + 1, out);
  // A frame's document follows the element's own children one level deeper, so comparing two top
  // pages compares their loaded frames too.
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
    // The fallback code page is 936 for the first load and 1252 for the second. The written file
    // therefore has to carry its own declaration or byte order mark: relying on the fallback would
    // change the charset line in the dump.
    auto first = LoadDocument(kPages + c.page, 936);
    EXPECT_EQ(first->charset(), c.charset);
    EXPECT_EQ(Utf16ToUtf8(first->title()), c.title);
    const std::string out = folder.Path(std::string("out/") + c.page);
    std::string error;
    ASSERT_TRUE(WriteDocument(*first, out, error)) << error;
    auto second = LoadDocument(out, 1252);
    // For frames/top.html, equal dumps also require that the frames were written where the copied
    // page's src attributes find them.
    EXPECT_EQ(Dump(*second), Dump(*first));
  }
}

// Bytes that the parser would turn into U+FFFD, in text and in attributes: a page that nothing
// converted is written back byte for byte.
TEST(RoundTripTest, BytesThatTheParserWouldReplaceComeBackAsTheyWere) {
  // The page is laid out as the writer lays it out, with a newline after the doctype,
  // double-quoted attributes and end tags. Any other spelling would make the bytes differ for a
  // reason this test is not about.
  const std::string head = "<!DOCTYPE html>\n<html><head><meta charset=\"";
  const struct {
    const char* charset;
    std::string body;
  } cases[] = {
      // windows-1252's five unassigned bytes and a control, where the page holds them.
      {"windows-1252", std::string("<p title=\"\x81\x8D\">a\x81\x8D\x8F\x90\x9D\x01z</p>")},
      // A lone 0x80 and Big5 text round it.
      {"big5", std::string("<p>\xA4\xA4\x80\xA4\xE5</p>")},
      // UTF-8 controls and noncharacters, and beside them U+10F87F, which is where U+007F
      // would be kept while the page is parsed if the page did not use that place itself.
      {"utf-8", std::string("<p>\x7F\xC2\x85\xEF\xB7\x90\xEF\xBF\xBE\xF4\x8F\xA1\xBF</p>")},
  };
  testing::TempFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.charset);
    const std::string page = head + c.charset + "\"></head><body>" + c.body + "</body></html>";
    // The page goes through a file because ParseHtml accepts only UTF-8, while these bytes have to
    // pass through charset detection and decoding.
    ASSERT_TRUE(platform::WriteFileAtomic(folder.Path("in.html"), page));
    auto document = LoadDocument(folder.Path("in.html"), 1252);
    EXPECT_EQ(EncodeDocument(*document), page);
  }
}

// If the label can be read as single bytes, the page cannot be in UTF-16, so the label is not
// taken at its word. The title's bytes E4 B8 AD are one character in UTF-8, and reading it back
// proves that neither UTF-16 nor the fallback 936 was used.
TEST(RoundTripTest, AUtf16LabelOnAnEightBitPageMeansUtf8) {
  testing::TempFolder folder;
  for (const char* label : {"utf-16", "UTF-16LE", "utf-16be"}) {
    ASSERT_TRUE(platform::WriteFileAtomic(
        folder.Path("p.html"),
        std::string("<meta charset=") + label + "><title>\xE4\xB8\xAD</title>"));
    auto document = LoadDocument(folder.Path("p.html"), 936);
    EXPECT_EQ(document->charset(), "utf-8") << label;
    EXPECT_EQ(document->title(), u"中") << label;
  }
}

TEST(RoundTripTest, APageWithoutACharsetGainsADeclaration) {
  // With no declaration to go by, the system code page alone decides: the same file is taken as
  // gb2312 under 936 and as big5 under 950.
  const struct {
    UINT system;
    const char* charset;
  } cases[] = {{936, "gb2312"}, {950, "big5"}, {1252, "windows-1252"}};
  for (const auto& c : cases) {
    auto first = LoadDocument(kPages + "no-charset.html", c.system);
    EXPECT_EQ(first->charset(), c.charset);
    const std::string bytes = EncodeDocument(*first);
    // The search string includes the tags on both sides, so it also fixes the place of the new
    // meta: first in the head, before the title.
    EXPECT_NE(bytes.find("<head><meta charset=\"" + std::string(c.charset) + "\"><title>"),
              std::string::npos)
        << bytes;
  }
  // Read back on a machine of another code page, the GB text stays what it was.
  testing::TempFolder folder;
  // Loaded under 936 and read back under 950, the text survives only if the added declaration
  // overrides the second machine's fallback.
  auto first = LoadDocument(kPages + "no-charset.html", 936);
  std::string error;
  ASSERT_TRUE(WriteDocument(*first, folder.Path("p.html"), error)) << error;
  auto second = LoadDocument(folder.Path("p.html"), 950);
  // The added declaration comes back as an ordinary element, the first child of the head.
  Node* meta = second->head()->first_child();
  ASSERT_TRUE(meta->HasTag("meta"));
  second->head()->RemoveChild(meta);
  EXPECT_EQ(Dump(*second), Dump(*first));
}

TEST(RoundTripTest, ChangingTheCharsetReencodesAndRedeclares) {
  auto document = LoadDocument(kPages + "gbk.html", 936);
  // Changes only the charset that the document will be written in; its text is held as UTF-16 and
  // stays the same until EncodeDocument converts it.
  document->set_charset("big5");
  document->body()->AppendChild(Node::CreateText(u"caf\u00E9 \U0001F600"));
  const std::string bytes = EncodeDocument(*document);
  EXPECT_NE(bytes.find("charset=big5\">"), std::string::npos);  // the http-equiv, rewritten
  // Characters that Big5 lacks become decimal references: U+00E9 is 233 and U+1F600 is 128512. The
  // latter is two UTF-16 units but must give one reference, not one for each surrogate.
  EXPECT_NE(bytes.find("caf&#233; &#128512;"), std::string::npos);
  EXPECT_NE(bytes.find("<h1>&#27426;\xAA\xEF"), std::string::npos);  // 欢 is not in Big5, 迎 is

  testing::TempFolder folder;
  ASSERT_TRUE(platform::WriteFileAtomic(folder.Path("p.html"), bytes));
  // The fallback is 936 again, so "big5" can only come from the rewritten meta.
  auto again = LoadDocument(folder.Path("p.html"), 936);
  EXPECT_EQ(again->charset(), "big5");
  // The parser turns the references back into characters, so no text is lost although the bytes
  // differ.
  EXPECT_EQ(InnerText(*again->body()), InnerText(*document->body()));
}

TEST(SerializeTest, EscapesTextAndAttributesButNotRawText) {
  auto document = ParseHtml("<title>t</title>");
  Node* body = document->body();
  Node* p = body->AppendChild(Node::CreateElement("p"));
  // In an attribute the quote, ampersand and no-break space are escaped and the angle brackets
  // stay. In the text below it is the other way round for quotes and brackets.
  p->SetAttribute("Title", u"a \"b\" & <c>\u00A0");
  p->AppendChild(Node::CreateText(u"x < y && z > \"w\"\u00A0"));
  body->AppendChild(Node::CreateElement("br"));
  body->AppendChild(Node::CreateComment(u" note "));
  // Script content is raw text in which a browser decodes no references, so escaping it would
  // change the program. AppendChild returns the inserted node, which allows the chained call.
  body->AppendChild(Node::CreateElement("script"))->AppendChild(Node::CreateText(u"a<b&&c"));
  Node* textarea = body->AppendChild(Node::CreateElement("textarea"));
  // A parser drops a newline that directly follows the textarea start tag. The writer therefore
  // puts one more in front, giving two in the expected output, so that the text's own newline
  // survives.
  textarea->AppendChild(Node::CreateText(u"\nfirst"));
  EXPECT_EQ(
      Utf16ToUtf8(SerializeHtml(*document)),
      "<html><head><title>t</title></head><body>"
      "<p Title=\"a &quot;b&quot; &amp; <c>&nbsp;\">x &lt; y &amp;&amp; z &gt; \"w\"&nbsp;</p>"
      "<br><!-- note --><script>a<b&&c</script><textarea>\n\nfirst</textarea></body></html>");
}

TEST(SerializeTest, KeepsTheDoctype) {
  // The name comes out in lower case ("HTML" becomes "html"), while the public and system
  // identifiers stay as written. A page without a doctype does not gain one.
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
  // rfind from position 0 can match only at the very start, so a result of 0 means that the output
  // begins with c.start.
  for (const auto& c : cases)
    EXPECT_EQ(Utf16ToUtf8(SerializeHtml(*ParseHtml(c.page))).rfind(c.start, 0), 0u) << c.page;
}

TEST(FramesTest, LoadsNestedFramesAndListsTheOthers) {
  auto top = LoadDocument(kPages + "frames/top.html", 936);
  // Embeddings lists an element whether or not its document was loaded; the pointer is null for a
  // refused frame.
  const std::vector<Embedding> frames = top->Embeddings();
  ASSERT_EQ(frames.size(), 4u);
  ASSERT_NE(frames[0].document, nullptr);
  ASSERT_NE(frames[1].document, nullptr);
  EXPECT_EQ(frames[2].document, nullptr);  // http://
  EXPECT_EQ(frames[3].document, nullptr);  // ../outside.html
  // One line for each refused frame of this page; a nested document keeps the warnings about its
  // own frames.
  EXPECT_EQ(top->warnings().size(), 2u);

  const Document& left = *frames[0].document;
  EXPECT_EQ(left.path(), kPages + "frames/left.html");
  // Each frame has its own charset detected: this one is big5 inside a gb2312 page.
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
  // left.html is loaded here a second time. Only a document that holds the frame is refused, and
  // left.html is beside right.html, not above it. Its src "../left.html" is taken relative to the
  // inner folder.
  ASSERT_NE(right.Embeddings()[0].document, nullptr);
  EXPECT_EQ(right.Embeddings()[0].document->path(), kPages + "frames/left.html");
}

// The documents of a page and all its frames, the page first.
std::vector<const Document*> AllDocuments(const Document& page) {
  // The list is also the queue: documents appended during the walk are visited in their turn. It
  // is indexed because push_back may move the elements, which would invalidate an iterator.
  std::vector<const Document*> all{&page};
  for (std::size_t i = 0; i < all.size(); ++i)
    for (const Embedding& embedding : all[i]->Embeddings())
      if (embedding.document) all.push_back(embedding.document);
  return all;
}

// Walks the frames too, since a refusal is recorded in the document that holds the frame and not
// in the top page. Each match adds true, which counts as 1.
std::size_t CountWarnings(const Document& page, std::string_view about) {
  std::size_t count = 0;
  for (const Document* document : AllDocuments(page))
    for (const std::string& warning : document->warnings())
      count += warning.find(about) != std::string::npos;
  return count;
}

TEST(FramesTest, AFrameOfAPageThatHoldsItIsNotLoaded) {
  testing::TempFolder folder;
  // Five frames of the page itself, and two pages that frame each other.
  std::string frames;
  for (int i = 0; i < 5; ++i) frames += "<iframe src=index.html></iframe>";
  ASSERT_TRUE(platform::WriteFileAtomic(folder.Path("index.html"), frames));
  ASSERT_TRUE(platform::WriteFileAtomic(folder.Path("a.html"), "<iframe src=b.html></iframe>"));
  ASSERT_TRUE(platform::WriteFileAtomic(folder.Path("b.html"), "<iframe src='./a.html'></iframe>"));

  // Every frame is refused on its own, so five frames give five warnings while just the page
  // itself is loaded.
  auto self = LoadDocument(folder.Path("index.html"), 936);
  EXPECT_EQ(AllDocuments(*self).size(), 1u);
  ASSERT_EQ(self->warnings().size(), 5u);
  EXPECT_EQ(self->warnings()[0], "frame index.html not loaded: it names a page that holds it");

  auto pair = LoadDocument(folder.Path("a.html"), 936);
  // a.html loads b.html, whose frame "./a.html" resolves to the page already open above it. The
  // warning is therefore found in b.html, and the "./" shows that resolved paths are compared, not
  // spellings.
  EXPECT_EQ(AllDocuments(*pair).size(), 2u);
  EXPECT_EQ(CountWarnings(*pair, "holds it"), 1u);
}

TEST(FramesTest, FramesStopAtTheirDepthAndAtTheDocumentLimit) {
  testing::TempFolder folder;
  // A chain of distinct pages deeper than frames may nest.
  for (int i = 0; i <= kMaxFrameDepth + 1; ++i)
    ASSERT_TRUE(platform::WriteFileAtomic(folder.Path("c" + std::to_string(i) + ".html"),
                                          "<iframe src=c" + std::to_string(i + 1) + ".html>"));
  // The files run from c0 to c9. With c0 to c8 open, nine documents exceed the depth of 8, so the
  // frame for c9 is refused. That file does exist, so the warning is about depth and not about a
  // missing file.
  auto chain = LoadDocument(folder.Path("c0.html"), 936);
  EXPECT_EQ(AllDocuments(*chain).size(), static_cast<std::size_t>(kMaxFrameDepth) + 1);
  EXPECT_EQ(CountWarnings(*chain, "deeper than"), 1u);

  // Each level frames the next five times: 5^5 documents at the fifth level alone.
  for (int i = 0; i < 6; ++i) {
    std::string frames;
    for (int k = 0; k < 5; ++k)
      frames += "<iframe src=f" + std::to_string(i + 1) + ".html></iframe>";
    ASSERT_TRUE(platform::WriteFileAtomic(folder.Path("f" + std::to_string(i) + ".html"), frames));
  }
  // Six levels of files would give 1 + 5 + 25 + 125 + 625 + 3125 = 3906 documents at a depth well
  // under the nesting limit, so the document limit is the one that stops the loading.
  auto fan = LoadDocument(folder.Path("f0.html"), 936);
  EXPECT_EQ(AllDocuments(*fan).size(), kMaxDocuments);
  EXPECT_GT(CountWarnings(*fan, "already hold 1000 documents"), 0u);
}

TEST(FramesTest, ALinkInsideThePagesFolderCannotLeadOutOfIt) {
  testing::TempFolder outside;
  testing::TempFolder folder;
  ASSERT_TRUE(platform::WriteFileAtomic(outside.Path("secret.html"), "<p>secret</p>"));
  ASSERT_TRUE(platform::WriteFileAtomic(folder.Path("inner.html"), "<p>inner</p>"));
  // Neither src contains "..", so the path text alone looks harmless. Only following the links,
  // one to a file and one to a folder, shows that they lead outside.
  std::filesystem::create_symlink(outside.Path("secret.html"), folder.Path("out.html"));
  std::filesystem::create_symlink(outside.path(), folder.Path("away"));
  std::filesystem::create_symlink(folder.Path("inner.html"), folder.Path("in.html"));
  ASSERT_TRUE(platform::WriteFileAtomic(
      folder.Path("index.html"),
      "<iframe src=out.html></iframe><iframe src=away/secret.html></iframe>"
      "<iframe src=in.html></iframe>"));
  auto page = LoadDocument(folder.Path("index.html"), 936);
  const std::vector<Embedding> frames = page->Embeddings();
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[0].document, nullptr);
  EXPECT_EQ(frames[1].document, nullptr);
  // A link is not refused for being a link: this one resolves to inner.html in the same folder.
  ASSERT_NE(frames[2].document, nullptr);
  EXPECT_EQ(InnerText(*frames[2].document->body()), u"inner");
  EXPECT_EQ(CountWarnings(*page, "outside the page's folder"), 2u);
}

TEST(WriteTest, NeverWritesOverAFileThePageCameFrom) {
  testing::TempFolder folder;
  const std::string top = "<iframe src=f.html></iframe>";
  const std::string frame = "<p>frame</p>";
  ASSERT_TRUE(platform::WriteFileAtomic(folder.Path("top.html"), top));
  ASSERT_TRUE(platform::WriteFileAtomic(folder.Path("f.html"), frame));
  std::filesystem::create_symlink(folder.Path("top.html"), folder.Path("link.html"));
  // Loading the page also loads f.html, so both files count as sources that a save must leave
  // alone.
  auto document = LoadDocument(folder.Path("top.html"), 936);
  // With this change, writing the page would produce different bytes, so the comparison with `top`
  // below would notice it.
  document->body()->AppendChild(Node::CreateText(u"changed"));
  // `over` is the source file that the error has to name. It can differ from `out`: the first
  // three outputs reach top.html directly, through "/./" and through a link, and the last collides
  // only through its frame.
  const struct {
    std::string out;
    std::string over;
  } cases[] = {
      {folder.Path("top.html"), folder.Path("top.html")},
      {folder.path() + "/./top.html", folder.Path("top.html")},
      {folder.Path("link.html"), folder.Path("top.html")},
      // Beside the page, the frame would land on its own file.
      {folder.Path("copy.html"), folder.Path("f.html")},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(WriteDocument(*document, c.out, error)) << c.out;
    EXPECT_EQ(error, "refusing to write over " + c.over +
                         ", which the page was loaded from: save it somewhere else");
  }
  // Nothing was written, not even the parts that had somewhere else to go.
  EXPECT_FALSE(std::filesystem::exists(folder.Path("copy.html")));
  // The files are read back because a false result alone would not prove that they were left
  // untouched.
  std::string bytes;
  ASSERT_TRUE(platform::ReadWholeFile(folder.Path("top.html"), bytes));
  EXPECT_EQ(bytes, top);
  ASSERT_TRUE(platform::ReadWholeFile(folder.Path("f.html"), bytes));
  EXPECT_EQ(bytes, frame);
}

TEST(WriteTest, SaysInWordsWhyAFileCannotBeWritten) {
  testing::TempFolder folder;
  // Parsed from a string, the page has no source file, so the error comes from the read-only
  // target and not from the check against overwriting a source.
  auto document = ParseHtml("<p>x</p>");
  ASSERT_TRUE(platform::WriteFileAtomic(folder.Path("taken"), "x"));
  ASSERT_TRUE(platform::SetFileReadOnly(folder.Path("taken"), true));
  std::string error;
  EXPECT_FALSE(WriteDocument(*document, folder.Path("taken"), error));
  EXPECT_EQ(error, "cannot write " + folder.Path("taken") + ": access denied");
}

TEST(FramesTest, ResolvesOnlyLocalFilesInsideThePagesFolder) {
  // The root stays "/p" while the page's folder varies, so "../a.html" is accepted from /p/sub and
  // refused from /p. For " sub/./b.html?q=1#x " the spaces are trimmed, the rest is cut at "?",
  // and "sub/./b.html" normalizes to /p/sub/b.html. "#top" is empty after the cut, and "." names
  // the root folder itself.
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
    // The files need not exist: weakly_canonical resolves the part of a path that does and
    // normalizes the rest.
    const std::string file = ResolveFrameSource(c.page_folder, "/p", c.src, reason);
    EXPECT_EQ(file, c.file) << Utf16ToUtf8(c.src);
    // Exactly one of the two is set: a file without a reason, or a reason without a file.
    EXPECT_EQ(reason.empty(), !file.empty()) << Utf16ToUtf8(c.src);
  }
}

TEST(LoadTest, SaysWhyAPageCannotBeRead) {
  testing::TempFolder folder;
  // The inner handler checks the message and rethrows, because EXPECT_THROW itself sees only the
  // type of the exception.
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
  // A folder exists but cannot be read as a file, and it has to fail in the same way as a missing
  // page.
  EXPECT_THROW(LoadDocument(folder.path(), 936), LoadError);
}

}  // namespace
}  // namespace host::dom
