#include "host/dom/html_loader.h"

#include <gumbo.h>

#include <cstring>
#include <filesystem>

#include "host/console_text.h"
#include "host/dom/charset.h"
#include "platform/hex_digits.h"
#include "platform/win32/files.h"

namespace host::dom {
namespace {

namespace fs = std::filesystem;

std::u16string FromUtf8(const char* text, std::size_t length) {
  // Gumbo hands out well-formed UTF-8, so the strict decoder never stops early here.
  return Utf8ToUtf16(std::string_view(text, length)).text;
}
std::u16string FromUtf8(const char* text) {
  return FromUtf8(text, std::strlen(text));
}

std::string TagName(const GumboElement& element) {
  if (element.tag != GUMBO_TAG_UNKNOWN) return gumbo_normalized_tagname(element.tag);
  GumboStringPiece piece = element.original_tag;
  gumbo_tag_from_original_text(&piece);
  return piece.length ? std::string(piece.data, piece.length) : std::string("unknown");
}

void Build(const GumboNode& from, Node& into) {
  const GumboVector& children =
      from.type == GUMBO_NODE_DOCUMENT ? from.v.document.children : from.v.element.children;
  for (unsigned i = 0; i < children.length; ++i) {
    const auto& child = *static_cast<const GumboNode*>(children.data[i]);
    switch (child.type) {
      case GUMBO_NODE_TEXT:
      case GUMBO_NODE_WHITESPACE:
      case GUMBO_NODE_CDATA:
        into.AppendChild(Node::CreateText(FromUtf8(child.v.text.text)));
        break;
      case GUMBO_NODE_COMMENT:
        into.AppendChild(Node::CreateComment(FromUtf8(child.v.text.text)));
        break;
      case GUMBO_NODE_ELEMENT:
      case GUMBO_NODE_TEMPLATE: {
        Node* element = into.AppendChild(Node::CreateElement(TagName(child.v.element)));
        const GumboVector& attributes = child.v.element.attributes;
        for (unsigned a = 0; a < attributes.length; ++a) {
          const auto& attribute = *static_cast<const GumboAttribute*>(attributes.data[a]);
          // The name as written keeps its case; the parser's own additions have none.
          const std::string name =
              attribute.original_name.length
                  ? std::string(attribute.original_name.data, attribute.original_name.length)
                  : std::string(attribute.name);
          element->SetAttribute(name, FromUtf8(attribute.value));
        }
        Build(child, *element);
        break;
      }
      case GUMBO_NODE_DOCUMENT:
        break;
    }
  }
}

std::string ReadErrorText(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
      return "no such file";
    case ERROR_PATH_NOT_FOUND:
      return "no such folder";
    case ERROR_ACCESS_DENIED:
      return "access denied (or a folder)";
    default:
      return "read error " + std::to_string(error);
  }
}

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

std::unique_ptr<Document> Load(const std::string& path, const std::string& root_folder,
                               UINT system_code_page, int depth);

void LoadFrames(Document& document, const std::string& root_folder, UINT system_code_page,
                int depth) {
  const std::string folder = fs::path(document.path()).parent_path().string();
  for (const Embedding& embedding : document.Embeddings()) {
    Node& element = *embedding.element;
    if (!element.HasTag("frame") && !element.HasTag("iframe")) continue;
    const std::u16string* src = element.GetAttribute("src");
    if (!src) continue;  // an empty frame, nothing to say
    const std::string shown = Utf16ToUtf8(*src);
    std::string reason;
    const std::string file = ResolveFrameSource(folder, root_folder, *src, reason);
    if (file.empty()) {
      document.warnings().push_back("frame " + shown + " not loaded: " + reason);
      continue;
    }
    if (depth + 1 > kMaxFrameDepth) {
      document.warnings().push_back("frame " + shown + " not loaded: frames nest deeper than " +
                                    std::to_string(kMaxFrameDepth));
      continue;
    }
    try {
      element.set_content_document(Load(file, root_folder, system_code_page, depth + 1));
    } catch (const LoadError& e) {
      document.warnings().push_back("frame " + shown + " not loaded: " + e.what());
    }
  }
}

std::unique_ptr<Document> Load(const std::string& path, const std::string& root_folder,
                               UINT system_code_page, int depth) {
  std::string bytes;
  if (!platform::ReadWholeFile(path, bytes))
    throw LoadError("cannot open " + path + ": " + ReadErrorText(GetLastError()));
  const DeclaredCharset declared = DetectCharset(bytes, system_code_page);
  const std::u16string text =
      DecodeText(std::string_view(bytes).substr(declared.bom_length), declared.charset);
  std::unique_ptr<Document> document = ParseHtml(Utf16ToUtf8(text));
  document->set_path(path);
  document->set_charset(declared.charset);
  LoadFrames(*document, root_folder, system_code_page, depth);
  return document;
}

}  // namespace

std::unique_ptr<Document> ParseHtml(std::string_view utf8) {
  GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, utf8.data(), utf8.size());
  auto document = std::make_unique<Document>();
  const GumboDocument& parsed = output->document->v.document;
  if (parsed.has_doctype)
    document->set_doctype(Doctype{parsed.name, parsed.public_identifier, parsed.system_identifier});
  Build(*output->document, *document);
  gumbo_destroy_output(&kGumboDefaultOptions, output);
  return document;
}

std::unique_ptr<Document> LoadDocument(const std::string& path, UINT system_code_page) {
  const std::string page = fs::path(path).lexically_normal().string();
  std::string root = fs::path(page).parent_path().string();
  return Load(page, root.empty() ? "." : root, system_code_page, 0);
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
  const fs::path inside = fs::absolute(file).lexically_normal().lexically_relative(
      fs::absolute(root_folder).lexically_normal());
  if (inside.empty() || *inside.begin() == ".." || inside == ".") {
    reason = "outside the page's folder";
    return {};
  }
  return file.string();
}

}  // namespace host::dom
