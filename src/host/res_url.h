// The res: protocol, by which the browser shows a page kept among a module's resources:
// "res://" + the module's file + "/" + the resource's type + "/" + its name. The file is all
// before the last two parts, kept as written (it may hold "/" and blanks).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/win32/modules.h"

namespace host {

struct ResUrl {
  std::string file;
  std::string type;
  std::string name;
};

// Nullopt for a URL that is not res: or lacks one of the three parts.
std::optional<ResUrl> ParseResUrl(std::string_view url);

// A res: page: its module loaded (LoadLibraryA, as the browser loads it to serve the page) for
// as long as this lives, and the resource's bytes, of whatever language.
class ResPage {
 public:
  ResPage() = default;
  ~ResPage();
  ResPage(const ResPage&) = delete;
  ResPage& operator=(const ResPage&) = delete;

  // False, with `error` saying what is missing, when the URL is no res: URL or its module or
  // resource cannot be had.
  bool Open(std::string_view url, std::string& error);
  std::string_view bytes() const { return bytes_; }

 private:
  HMODULE module_ = nullptr;
  std::string_view bytes_;
};

}  // namespace host
