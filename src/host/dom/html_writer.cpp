#include "host/dom/html_writer.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <system_error>
#include <vector>

#include "host/console_text.h"
#include "host/dom/charset.h"
#include "platform/win32/error_text.h"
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

// Writes the page, its doctype first, as HTML text into `out`; with a sink, hands the text on a
// piece at a time, so that a large page is never held whole as UTF-16 beside its bytes.
class Serializer {
 public:
  using Sink = std::function<void(std::u16string_view)>;

  Serializer(const Document& document, std::string_view meta_charset, std::u16string& out,
             Sink sink)
      : label_(Widen(meta_charset)),
        add_meta_(!meta_charset.empty()),
        out_(out),
        sink_(std::move(sink)) {
    if (!add_meta_) return;
    for (const Node* meta : ElementsByTagName(document, "meta"))
      if (meta->GetAttribute("charset") || IsContentType(*meta)) add_meta_ = false;
  }

  void Write(const Document& document) {
    if (document.doctype()) out_ += DoctypeText(*document.doctype());
    WalkTree(
        document,
        [&](const Node& node) {
          switch (node.type()) {
            case NodeType::kText:
              // The text of a raw-text element is written as it is.
              if (node.parent() && IsRawText(node.parent()->tag_name()))
                out_ += node.data();
              else
                Escape(node.data(), false, out_);
              break;
            case NodeType::kComment:
              out_ += u"<!--" + node.data() + u"-->";
              break;
            case NodeType::kDocument:
              break;
            case NodeType::kElement:
              if (!OpenElement(node)) break;
              if (node.child_count() == 0) {
                CloseElement(node);
                break;
              }
              Flush();
              return true;
          }
          Flush();
          return false;
        },
        [&](const Node& element) {
          CloseElement(element);
          Flush();
        });
    if (sink_) {
      sink_(out_);
      out_.clear();
    }
  }

 private:
  static constexpr std::size_t kPiece = 64 * 1024;

  void Flush() {
    if (!sink_ || out_.size() < kPiece) return;
    sink_(out_);
    out_.clear();
  }

  // Writes the start tag; false for a void element, which has nothing more.
  bool OpenElement(const Node& element) {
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
    if (IsVoid(element.tag_name())) return false;
    // The parser drops a newline just after these start tags, so one that belongs to the
    // text needs another in front of it.
    if (IsOneOf(element.tag_name(), {"pre", "textarea", "listing"}) && element.first_child() &&
        element.first_child()->is_text() && element.first_child()->data().starts_with(u'\n'))
      out_ += u"\n";
    return true;
  }

  void CloseElement(const Node& element) { out_ += u"</" + Widen(element.tag_name()) + u">"; }

  std::u16string label_;
  bool add_meta_;
  std::u16string& out_;
  Sink sink_;
};

// The page's bytes, written to `out` a piece at a time as they are encoded.
bool WriteOne(const Document& document, const fs::path& out, std::string& error) {
  std::error_code failed;
  if (out.has_parent_path()) fs::create_directories(out.parent_path(), failed);
  if (failed) {
    error = "cannot create the folder " + out.parent_path().string() + ": " + failed.message();
    return false;
  }
  platform::AtomicFileWriter file;
  bool written = file.Open(out.string());
  if (written) {
    TextEncoder encoder(document.charset());
    std::u16string text;
    Serializer(document, CharsetLabel(document.charset()), text, [&](std::u16string_view piece) {
      encoder.Add(piece);
      if (written) written = file.Write(encoder.Take());
    }).Write(document);
    written = written && file.Write(encoder.Finish()) && file.Commit();
  }
  if (!written) {
    error = "cannot write " + out.string() + ": " + platform::ErrorText(GetLastError());
    return false;
  }
  return true;
}

// A document to write and where.
struct Output {
  const Document* document;
  fs::path file;
  fs::path source;  // its file, resolved
};

fs::path Resolved(const fs::path& path) {
  if (path.empty()) return {};
  std::error_code ignored;
  const fs::path resolved = fs::weakly_canonical(path, ignored);
  return resolved.empty() ? fs::absolute(path).lexically_normal() : resolved;
}

// The frames' documents below `document`, depth first, each with its place below `out_folder`.
bool CollectFrames(const Document& document, const fs::path& page_folder,
                   const fs::path& out_folder, std::vector<Output>& outputs, std::string& error) {
  std::vector<const Document*> pending{&document};
  while (!pending.empty()) {
    const Document* at = pending.back();
    pending.pop_back();
    const std::vector<Embedding> embeddings = at->Embeddings();
    for (auto it = embeddings.rbegin(); it != embeddings.rend(); ++it)
      if (it->document) pending.push_back(it->document);
    if (at == &document) continue;
    const fs::path inside = fs::absolute(at->path())
                                .lexically_normal()
                                .lexically_relative(fs::absolute(page_folder).lexically_normal());
    if (inside.empty() || *inside.begin() == ".." || inside.is_absolute()) {
      error = "refusing to write " + at->path() + " outside " + out_folder.string();
      return false;
    }
    outputs.push_back({at, out_folder / inside, Resolved(at->path())});
  }
  return true;
}

}  // namespace

std::u16string SerializeHtml(const Document& document, std::string_view meta_charset) {
  std::u16string text;
  Serializer(document, meta_charset, text, nullptr).Write(document);
  return text;
}

std::string EncodeDocument(const Document& document) {
  TextEncoder encoder(document.charset());
  std::u16string text;
  Serializer(document, CharsetLabel(document.charset()), text,
             [&encoder](std::u16string_view piece) { encoder.Add(piece); })
      .Write(document);
  return encoder.Finish();
}

bool WriteDocument(const Document& document, const std::string& out_path, std::string& error) {
  const fs::path out = fs::path(out_path).lexically_normal();
  fs::path page_folder = fs::path(document.path()).parent_path();
  fs::path out_folder = out.parent_path();
  if (page_folder.empty()) page_folder = ".";
  if (out_folder.empty()) out_folder = ".";
  std::vector<Output> outputs{{&document, out, Resolved(document.path())}};
  if (!CollectFrames(document, page_folder, out_folder, outputs, error)) return false;

  // Nothing is written over a file that the page came from, and nothing at all when one would
  // be: the user's page stays whole.
  for (const Output& output : outputs) {
    const fs::path target = Resolved(output.file);
    for (const Output& source : outputs) {
      if (!source.document->path().empty() && target == source.source) {
        error = "refusing to write over " + source.document->path() +
                ", which the page was loaded from: save it somewhere else";
        return false;
      }
    }
  }

  // A file that several frames show is written once, from the copy that was changed (only the
  // first frames of a document are converted), else from the first.
  std::vector<const Output*> chosen;
  for (const Output& output : outputs) {
    const auto same = std::find_if(chosen.begin(), chosen.end(),
                                   [&](const Output* c) { return c->source == output.source; });
    if (same == chosen.end())
      chosen.push_back(&output);
    else if ((*same)->document->changes() == 0 && output.document->changes() > 0)
      *same = &output;
  }
  for (const Output* output : chosen)
    if (!WriteOne(*output->document, output->file, error)) return false;
  return true;
}

}  // namespace host::dom
