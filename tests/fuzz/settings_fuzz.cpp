// The settings file's reader over arbitrary bytes, from memory (the file itself has its own
// tests): parsing never fails or reads outside the text, and the text written back parses to
// the same store.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "engine/mem_ini_file.h"

namespace {

std::vector<engine::AnsiString> Lines(const engine::TMemIniFile2& ini) {
  std::vector<engine::AnsiString> lines;
  ini.GetAllLines(lines);
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // No file name: the store starts empty and nothing touches the disk.
  engine::TMemIniFile2 ini(u"");
  ini.SetAllLines(engine::TextToLines(bytes));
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
  engine::TMemIniFile2 again(u"");
  again.SetAllLines(engine::TextToLines(ini.FileText()));
  if (Lines(again) != Lines(ini)) std::abort();
  return 0;
}
