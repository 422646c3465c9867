// The settings file over arbitrary bytes: reading it never fails or reads outside the file, and
// once written back it reads back the same.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/mem_ini_file.h"

namespace {

std::u16string Path() {
  static const std::string path = (std::filesystem::temp_directory_path() /
                                   ("kestrova-settings-fuzz-" + std::to_string(getpid()) + ".ini"))
                                      .string();
  return std::u16string(path.begin(), path.end());
}

std::vector<engine::AnsiString> Lines(const engine::TMemIniFile2& ini) {
  std::vector<engine::AnsiString> lines;
  ini.GetAllLines(lines);
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::u16string path = Path();
  {
    std::ofstream out(std::string(path.begin(), path.end()), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  engine::TMemIniFile2 ini(path);
  std::vector<engine::AnsiString> sections, keys;
  ini.ReadSectionNames(sections);
  for (const engine::AnsiString& section : sections) {
    ini.ReadSectionKeys(section, keys);
    for (const engine::AnsiString& key : keys) {
      (void)ini.ReadIntegerValue(section, key, 0);
      (void)ini.ReadFloatValue(section, key, 0);
      (void)ini.ReadDateTimeValue(section, key, 0);
    }
  }
  ini.WriteStringValue("Zoom", "AutoZoom", "1");
  ini.FlushFile();
  engine::TMemIniFile2 again(path);
  if (Lines(again) != Lines(ini)) std::abort();
  return 0;
}
