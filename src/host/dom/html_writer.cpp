#include "host/dom/html_writer.h"

#include <filesystem>
#include <system_error>

#include "host/console_text.h"
#include "host/dom/charset.h"
#include "platform/win32/files.h"

namespace host::dom {
namespace {

namespace fs = std::filesystem;

bool IsOneOf(std::string_view tag, std::initializer_list<std::string_view> tags) {
  for (std::string_view t : tags)
    if (tag == t) return true;
  return false;
}

bool IsVoid(std::string_view tag) {
  return IsOneOf(tag,
                 {"area", "base", "basefont", "bgsound", "br", "col", "embed", "frame", "hr", "img",
                  "input", "keygen", "link", "meta", "param", "source", "track", "wbr"});
}

bool IsRawText(std::string_view tag) {
  // noscript is not here: the parser reads it with scripting off, as markup.
  return IsOneOf(tag, {"script", "style", "xmp", "iframe", "noembed", "noframes", "plaintext"});
}

std::u16string Widen(std::string_view ascii) {
  return Utf8ToUtf16(ascii).text;
}

void Escape(std::u16string_view text, bool attribute, std::u16string& out) {
  for (char16_t c : text) {
    switch (c) {
      case u'&':
        out += u"&amp;";
        break;
      case u'\u00A0':
        out += u"&nbsp;";
        break;
      case u'"':
        out += attribute ? u"&quot;" : u"\"";
        break;
      case u'<':
        out += attribute ? u"<" : u"&lt;";
        break;
      case u'>':
        out += attribute ? u">" : u"&gt;";
        break;
      default:
        out += c;
    }
  }
}

bool IsContentType(const Node& meta) {
  const std::u16string* http_equiv = meta.GetAttribute("http-equiv");
  return http_equiv && EqualsIgnoringAsciiCase(Utf16ToUtf8(*http_equiv), "content-type");
}

// "text/html; charset=gbk" with the charset's value replaced (or a charset added).
std::u16string WithCharset(std::u16string content, std::u16string_view label) {
  std::string lower = AsciiLower(Utf16ToUtf8(content));
  // The value is replaced in place when the lower-cased copy lines up with the content; a
  // content outside ASCII is rewritten whole.
  if (lower.size() != content.size()) return u"text/html; charset=" + std::u16string(label);
  std::size_t at = lower.find("charset");
  if (at == std::string::npos) return content + u"; charset=" + std::u16string(label);
  std::size_t pos = at + 7;
  while (pos < lower.size() && lower[pos] == ' ') ++pos;
  if (pos >= lower.size() || lower[pos] != '=')
    return content + u"; charset=" + std::u16string(label);
  ++pos;
  while (pos < lower.size() && lower[pos] == ' ') ++pos;
  std::size_t end = pos;
  while (end < lower.size() && lower[end] != ';' && lower[end] != ' ' && lower[end] != '"' &&
         lower[end] != '\'')
    ++end;
  return content.replace(pos, end - pos, label);
}

class Serializer {
 public:
  Serializer(const Document& document, std::string_view meta_charset)
      : label_(Widen(meta_charset)), add_meta_(!meta_charset.empty()) {
    if (!add_meta_) return;
    for (const Node* meta : ElementsByTagName(document, "meta"))
      if (meta->GetAttribute("charset") || IsContentType(*meta)) add_meta_ = false;
  }

  void Write(const Node& node, bool raw_parent) {
    switch (node.type()) {
      case NodeType::kText:
        if (raw_parent)
          out_ += node.data();
        else
          Escape(node.data(), false, out_);
        return;
      case NodeType::kComment:
        out_ += u"<!--" + node.data() + u"-->";
        return;
      case NodeType::kDocument:
        WriteChildren(node, false);
        return;
      case NodeType::kElement:
        WriteElement(node);
        return;
    }
  }

  std::u16string& text() { return out_; }

 private:
  void WriteChildren(const Node& node, bool raw) {
    for (std::size_t i = 0; i < node.child_count(); ++i) Write(*node.child(i), raw);
  }

  void WriteElement(const Node& element) {
    const std::u16string tag = Widen(element.tag_name());
    out_ += u"<" + tag;
    const bool is_meta = element.HasTag("meta") && !label_.empty();
    for (const Attribute& attribute : element.attributes()) {
      std::u16string value = attribute.value;
      if (is_meta && EqualsIgnoringAsciiCase(attribute.name, "charset")) value = label_;
      if (is_meta && EqualsIgnoringAsciiCase(attribute.name, "content") && IsContentType(element))
        value = WithCharset(value, label_);
      out_ += u" " + Widen(attribute.name) + u"=\"";
      Escape(value, true, out_);
      out_ += u"\"";
    }
    out_ += u">";
    if (element.HasTag("head") && add_meta_) {
      out_ += u"<meta charset=\"" + label_ + u"\">";
      add_meta_ = false;
    }
    if (IsVoid(element.tag_name())) return;
    // The parser drops a newline just after these start tags, so one that belongs to the
    // text needs another in front of it.
    if (IsOneOf(element.tag_name(), {"pre", "textarea", "listing"}) && element.first_child() &&
        element.first_child()->is_text() && element.first_child()->data().starts_with(u'\n'))
      out_ += u"\n";
    WriteChildren(element, IsRawText(element.tag_name()));
    out_ += u"</" + tag + u">";
  }

  std::u16string label_;
  bool add_meta_;
  std::u16string out_;
};

std::u16string DoctypeText(const Doctype& doctype) {
  std::string text = "<!DOCTYPE " + (doctype.name.empty() ? std::string("html") : doctype.name);
  if (!doctype.public_id.empty()) {
    text += " PUBLIC \"" + doctype.public_id + "\"";
    if (!doctype.system_id.empty()) text += " \"" + doctype.system_id + "\"";
  } else if (!doctype.system_id.empty()) {
    text += " SYSTEM \"" + doctype.system_id + "\"";
  }
  return Widen(text + ">\n");
}

bool WriteOne(const Document& document, const fs::path& out, std::string& error) {
  std::error_code failed;
  if (out.has_parent_path()) fs::create_directories(out.parent_path(), failed);
  if (failed) {
    error = "cannot create the folder " + out.parent_path().string() + ": " + failed.message();
    return false;
  }
  if (!platform::WriteFileAtomic(out.string(), EncodeDocument(document))) {
    error = "cannot write " + out.string() + ": error " + std::to_string(GetLastError());
    return false;
  }
  return true;
}

bool WriteFrames(const Document& document, const fs::path& page_folder, const fs::path& out_folder,
                 std::string& error) {
  for (const Embedding& embedding : document.Embeddings()) {
    if (!embedding.document) continue;
    const fs::path inside = fs::absolute(embedding.document->path())
                                .lexically_normal()
                                .lexically_relative(fs::absolute(page_folder).lexically_normal());
    if (inside.empty() || *inside.begin() == ".." || inside.is_absolute()) {
      error = "refusing to write " + embedding.document->path() + " outside " + out_folder.string();
      return false;
    }
    if (!WriteOne(*embedding.document, out_folder / inside, error)) return false;
    if (!WriteFrames(*embedding.document, page_folder, out_folder, error)) return false;
  }
  return true;
}

}  // namespace

std::u16string SerializeHtml(const Document& document, std::string_view meta_charset) {
  Serializer serializer(document, meta_charset);
  std::u16string text = document.doctype() ? DoctypeText(*document.doctype()) : std::u16string();
  serializer.Write(document, false);
  return text + serializer.text();
}

std::string EncodeDocument(const Document& document) {
  return EncodeText(SerializeHtml(document, CharsetLabel(document.charset())), document.charset());
}

bool WriteDocument(const Document& document, const std::string& out_path, std::string& error) {
  const fs::path out = fs::path(out_path).lexically_normal();
  fs::path page_folder = fs::path(document.path()).parent_path();
  fs::path out_folder = out.parent_path();
  if (page_folder.empty()) page_folder = ".";
  if (out_folder.empty()) out_folder = ".";
  return WriteOne(document, out, error) && WriteFrames(document, page_folder, out_folder, error);
}

}  // namespace host::dom
