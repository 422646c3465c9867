// For tests: a folder of their own under the system's temporary folder.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform::testing {

// A new, empty folder with a unique name, removed with everything in it when it goes (entries
// a test made read-only too). Each test that makes one can run beside any other.
class TempFolder {
 public:
  explicit TempFolder(std::string_view prefix = "kestrova");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  std::filesystem::path dir() const { return path_; }
  // An entry of the folder, not made.
  std::string Path(std::string_view name) const { return path_ + "/" + std::string(name); }

 private:
  std::string path_;
};

}  // namespace platform::testing
