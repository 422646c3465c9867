// Loading a page from a file: its bytes decoded in the declared character set, parsed with
// gumbo into the host's tree, and its frames loaded as child documents.
#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "host/dom/document.h"
#include "platform/win32/types.h"

namespace host::dom {

// The page could not be read; the message is "cannot open PATH: reason".
class LoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Frames nest at most this deep below the page, and a page with all its frames holds at most
// this many documents: guards against pages that frame themselves or each other many times.
inline constexpr int kMaxFrameDepth = 8;
inline constexpr std::size_t kMaxDocuments = 1000;

// Parses UTF-8 HTML into a new document (path and charset left for the caller).
std::unique_ptr<Document> ParseHtml(std::string_view utf8);

// Reads, decodes and parses the page. `system_code_page` picks the fallback character set of a
// page that declares none (see DetectCharset). Frame and iframe elements whose src names a file
// in the page's folder tree get their documents loaded, depth first, unless the file is one of
// the documents that hold the frame or the limits above are reached; the others are left
// without one, with a line in the document's warnings. Throws LoadError when the page itself
// cannot be read.
std::unique_ptr<Document> LoadDocument(const std::string& path, UINT system_code_page);

// The file a frame's src names, relative to the folder of the page holding the frame; empty,
// with `reason` set, when the src is not one a local page may load: empty, a URL with a scheme
// ("http:", "file:"), an absolute path, or a path that leaves `root_folder` (the top page's
// folder) once links are followed. A query or fragment is dropped and %XX escapes are decoded.
std::string ResolveFrameSource(const std::string& page_folder, const std::string& root_folder,
                               std::u16string_view src, std::string& reason);

}  // namespace host::dom
