#include "host/dom/html_loader.h"

#include <gumbo.h>

#include <cstring>
#include <filesystem>

#include "host/console_text.h"
#include "host/dom/charset.h"
#include "host/dom/parser_memory.h"
#include "host/dom/parser_shield.h"
#include "platform/hex_digits.h"
#include "platform/win32/error_text.h"
#include "platform/win32/files.h"

namespace host::dom {
namespace {

namespace fs = std::filesystem;

std::u16string FromUtf8(const char* text, const ParserShield& shield) {
  // Gumbo hands out well-formed UTF-8, so the strict decoder never stops early here.
  std::u16string decoded = Utf8ToUtf16(std::string_view(text, std::strlen(text))).text;
  shield.Restore(decoded);
  return decoded;
}

std::string TagName(const GumboElement& element) {
  if (element.tag != GUMBO_TAG_UNKNOWN) return gumbo_normalized_tagname(element.tag);
  GumboStringPiece piece = element.original_tag;
  gumbo_tag_from_original_text(&piece);
  return piece.length ? std::string(piece.data, piece.length) : std::string("unknown");
}

// Gumbo's tree is handed over a node at a time, and each of its nodes is freed as soon as it
// has been copied and its children are done: a large page then never needs both whole trees
// at once. Every string of gumbo's tree that is not a piece of the input came from its
// allocator, which `options` names.
class TreeBuilder {
 public:
  TreeBuilder(const GumboOptions& options, const ParserShield& shield)
      : options_(options), shield_(shield) {}

  void Build(GumboNode& document, Node& into) {
    struct Place {
      GumboNode* from;
      Node* into;
      unsigned next;
    };
    std::vector<Place> stack{{&document, &into, 0}};
    while (!stack.empty()) {
      Place& place = stack.back();
      GumboVector& children = Children(*place.from);
      if (place.next == children.length) {
        GumboNode* done = place.from;
        stack.pop_back();
        if (done == &document)
          children.length = 0;  // its own parts go with gumbo's output
        else
          FreeElement(*done);
        continue;
      }
      GumboNode& child = *static_cast<GumboNode*>(children.data[place.next++]);
      switch (child.type) {
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_WHITESPACE:
        case GUMBO_NODE_CDATA:
          place.into->AppendChild(Node::CreateText(FromUtf8(child.v.text.text, shield_)));
          FreeText(child);
          break;
        case GUMBO_NODE_COMMENT:
          place.into->AppendChild(Node::CreateComment(FromUtf8(child.v.text.text, shield_)));
          FreeText(child);
          break;
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE:
          stack.push_back({&child, place.into->AppendChild(MakeElement(child.v.element)), 0});
          break;
        case GUMBO_NODE_DOCUMENT:
          break;
      }
    }
  }

 private:
  static GumboVector& Children(GumboNode& node) {
    return node.type == GUMBO_NODE_DOCUMENT ? node.v.document.children : node.v.element.children;
  }

  std::unique_ptr<Node> MakeElement(const GumboElement& from) const {
    std::unique_ptr<Node> element = Node::CreateElement(TagName(from));
    for (unsigned a = 0; a < from.attributes.length; ++a) {
      const auto& attribute = *static_cast<const GumboAttribute*>(from.attributes.data[a]);
      // The name as written keeps its case; the parser's own additions have none.
      const std::string name =
          attribute.original_name.length
              ? std::string(attribute.original_name.data, attribute.original_name.length)
              : std::string(attribute.name);
      element->SetAttribute(name, FromUtf8(attribute.value, shield_));
    }
    return element;
  }

  void Free(const void* memory) const {
    options_.deallocator(options_.userdata, const_cast<void*>(memory));
  }
  void FreeText(GumboNode& node) const {
    Free(node.v.text.text);
    Free(&node);
  }
  void FreeElement(GumboNode& node) const {
    GumboVector& attributes = node.v.element.attributes;
    for (unsigned a = 0; a < attributes.length; ++a) {
      auto* attribute = static_cast<GumboAttribute*>(attributes.data[a]);
      Free(attribute->name);
      Free(attribute->value);
      Free(attribute);
    }
    Free(attributes.data);
    Free(node.v.element.children.data);
    Free(&node);
  }

  const GumboOptions& options_;
  const ParserShield& shield_;
};

// The src as a UTF-8 file name: %XX escapes are bytes of UTF-8, other characters are encoded.
std::string DecodeSource(std::u16string_view src) {
  std::string name;
  for (std::size_t i = 0; i < src.size(); ++i) {
    if (src[i] == u'%' && i + 2 < src.size() && platform::HexDigitValue(src[i + 1]) >= 0 &&
        platform::HexDigitValue(src[i + 2]) >= 0) {
      name += static_cast<char>(platform::HexDigitValue(src[i + 1]) * 16 +
                                platform::HexDigitValue(src[i + 2]));
      i += 2;
    } else {
      name += Utf16ToUtf8(
          src.substr(i, 1 + (src[i] >= 0xD800 && src[i] < 0xDC00 && i + 1 < src.size())));
      if (src[i] >= 0xD800 && src[i] < 0xDC00 && i + 1 < src.size()) ++i;
    }
  }
  return name;
}

bool HasScheme(std::u16string_view src) {
  for (std::size_t i = 0; i < src.size(); ++i) {
    const char16_t c = src[i];
    if (c == u':') return i > 0;
    const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    if (!letter && (i == 0 || !((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.')))
      return false;
  }
  return false;
}

std::u16string TrimSpaces(std::u16string_view text) {
  while (!text.empty() && text.front() <= u' ') text.remove_prefix(1);
  while (!text.empty() && text.back() <= u' ') text.remove_suffix(1);
  return std::u16string(text);
}

// Errors are not kept: nothing reads them, and a broken page can have one per tag.
std::unique_ptr<Document> Parse(std::string utf8, const ParserShield& shield) {
  ParserMemory memory;
  GumboOptions options = kGumboDefaultOptions;
  options.allocator = ParserMemory::Allocate;
  options.deallocator = ParserMemory::Free;
  options.userdata = &memory;
  options.max_errors = 0;
  GumboOutput* output = gumbo_parse_with_options(&options, utf8.data(), utf8.size());
  auto document = std::make_unique<Document>();
  const GumboDocument& parsed = output->document->v.document;
  if (parsed.has_doctype)
    document->set_doctype(Doctype{parsed.name, parsed.public_identifier, parsed.system_identifier});
  memory.StopReuse();
  TreeBuilder(options, shield).Build(*output->document, *document);
  gumbo_destroy_output(&options, output);
  document->ClearChanges();
  return document;
}

// What the loading of one page and all its frames shares.
struct LoadContext {
  std::string root_folder;
  UINT system_code_page;
  std::size_t documents = 0;
  // The files of the documents that hold the one being loaded, resolved, the page first.
  std::vector<fs::path> open_above;
};

std::unique_ptr<Document> Load(const std::string& path, LoadContext& context);

// Why a frame that names `file` is not loaded, or "".
std::string RefuseFrame(const std::string& file, const LoadContext& context) {
  if (context.open_above.size() > static_cast<std::size_t>(kMaxFrameDepth))
    return "frames nest deeper than " + std::to_string(kMaxFrameDepth);
  std::error_code ignored;
  const fs::path resolved = fs::weakly_canonical(file, ignored);
  for (const fs::path& above : context.open_above)
    if (above == resolved) return "it names a page that holds it";
  if (context.documents >= kMaxDocuments)
    return "the page and its frames already hold " + std::to_string(kMaxDocuments) + " documents";
  return "";
}

void LoadFrames(Document& document, LoadContext& context) {
  const std::string folder = fs::path(document.path()).parent_path().string();
  for (const Embedding& embedding : document.Embeddings()) {
    Node& element = *embedding.element;
    if (!element.HasTag("frame") && !element.HasTag("iframe")) continue;
    const std::u16string* src = element.GetAttribute("src");
    if (!src) continue;  // an empty frame, nothing to say
    const std::string shown = Utf16ToUtf8(*src);
    std::string reason;
    const std::string file = ResolveFrameSource(folder, context.root_folder, *src, reason);
    if (reason.empty()) reason = RefuseFrame(file, context);
    if (!reason.empty()) {
      document.warnings().push_back("frame " + shown + " not loaded: " + reason);
      continue;
    }
    try {
      element.set_content_document(Load(file, context));
    } catch (const LoadError& e) {
      document.warnings().push_back("frame " + shown + " not loaded: " + e.what());
    }
  }
}

// The page's text is given up step by step as it becomes the next form (bytes, UTF-16, UTF-8,
// gumbo's tree, the host's), so that no more than two forms of a large page live at once.
std::unique_ptr<Document> Load(const std::string& path, LoadContext& context) {
  std::string bytes;
  if (!platform::ReadWholeFile(path, bytes))
    throw LoadError("cannot open " + path + ": " + platform::ErrorText(GetLastError()));
  ++context.documents;
  const DeclaredCharset declared = DetectCharset(bytes, context.system_code_page);
  std::u16string text =
      DecodeText(std::string_view(bytes).substr(declared.bom_length), declared.charset);
  std::string().swap(bytes);
  ParserShield shield;
  shield.Protect(text);
  std::string utf8 = Utf16ToUtf8(text);
  std::u16string().swap(text);
  std::unique_ptr<Document> document = Parse(std::move(utf8), shield);
  document->set_path(path);
  document->set_charset(declared.charset);
  std::error_code ignored;
  context.open_above.push_back(fs::weakly_canonical(path, ignored));
  LoadFrames(*document, context);
  context.open_above.pop_back();
  document->ClearChanges();
  return document;
}

}  // namespace

std::unique_ptr<Document> ParseHtml(std::string_view utf8) {
  std::u16string text = Utf8ToUtf16(utf8).text;
  ParserShield shield;
  shield.Protect(text);
  return Parse(Utf16ToUtf8(text), shield);
}

std::unique_ptr<Document> LoadDocument(const std::string& path, UINT system_code_page) {
  const std::string page = fs::path(path).lexically_normal().string();
  std::string root = fs::path(page).parent_path().string();
  LoadContext context{root.empty() ? "." : root, system_code_page, 0, {}};
  return Load(page, context);
}

std::string ResolveFrameSource(const std::string& page_folder, const std::string& root_folder,
                               std::u16string_view src, std::string& reason) {
  std::u16string trimmed = TrimSpaces(src);
  trimmed = trimmed.substr(0, trimmed.find_first_of(u"?#"));
  if (trimmed.empty()) {
    reason = "no file named";
    return {};
  }
  if (HasScheme(trimmed) || trimmed.starts_with(u"//")) {
    reason = "not a local file";
    return {};
  }
  if (trimmed.front() == u'/' || trimmed.front() == u'\\') {
    reason = "an absolute path";
    return {};
  }
  const fs::path file = (fs::path(page_folder.empty() ? "." : page_folder) / DecodeSource(trimmed))
                            .lexically_normal();
  // Resolved, so that a link inside the folder cannot lead out of it.
  std::error_code ignored;
  const fs::path inside = fs::weakly_canonical(file, ignored)
                              .lexically_relative(fs::weakly_canonical(root_folder, ignored));
  if (inside.empty() || *inside.begin() == ".." || inside == ".") {
    reason = "outside the page's folder";
    return {};
  }
  return file.string();
}

}  // namespace host::dom
