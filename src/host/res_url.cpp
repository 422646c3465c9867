/*
 * Splits a res: URL into module file, resource type and name, and fetches the resource from that
 * module. ResPage::Open parses, loads and looks up in that order, and the first step that fails
 * sets the error. The page keeps a view of the bytes, not a copy, and its destructor frees the
 * module.
 */
#include "host/res_url.h"

#include <algorithm>

#include "platform/win32/error_text.h"
#include "platform/win32/resources.h"

namespace host {

std::optional<ResUrl> ParseResUrl(std::string_view url) {
  constexpr std::string_view kScheme = "res://";
  // Folds ASCII letters only, whatever the locale; it is applied to the URL's side, as kScheme is
  // already lower case.
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  if (url.size() < kScheme.size() ||
      !std::ranges::equal(url.substr(0, kScheme.size()), kScheme, {}, lower))
    return std::nullopt;
  url.remove_prefix(kScheme.size());
  // Cuts from the right, so slashes in the file's path stay in the file. A cut at 0 leaves nothing
  // for file and type, and would make name_cut - 1 wrap around.
  const std::size_t name_cut = url.rfind('/');
  if (name_cut == std::string_view::npos || name_cut == 0) return std::nullopt;
  const std::size_t type_cut = url.rfind('/', name_cut - 1);
  if (type_cut == std::string_view::npos || type_cut == 0) return std::nullopt;
  ResUrl parts{std::string(url.substr(0, type_cut)),
               std::string(url.substr(type_cut + 1, name_cut - type_cut - 1)),
               std::string(url.substr(name_cut + 1))};
  // "lib.so//x" gets this far: its cuts are 6 and 7, which leaves a type of length 0.
  if (parts.type.empty() || parts.name.empty()) return std::nullopt;
  return parts;
}

ResPage::~ResPage() {
  if (module_) FreeLibrary(module_);
}

bool ResPage::Open(std::string_view url, std::string& error) {
  const std::optional<ResUrl> parts = ParseResUrl(url);
  if (!parts) {
    error = "not a res: URL (res://FILE/TYPE/NAME): " + std::string(url);
    return false;
  }
  module_ = LoadLibraryA(parts->file.c_str());
  if (!module_) {
    error = "cannot load " + parts->file + " for " + std::string(url) + ": " +
            platform::ErrorText(GetLastError());
    return false;
  }
  const std::optional<std::string_view> found =
      platform::FindModuleResource(module_, parts->type, parts->name);
  if (!found) {
    error = parts->file + " holds no resource " + parts->type + "/" + parts->name;
    return false;
  }
  bytes_ = *found;
  return true;
}

}  // namespace host
