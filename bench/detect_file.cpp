// detect_file FILE...
//
// Prints FILE, a tab and the encoding that engine::DetectEncoding finds in the file's bytes, one
// line per file: utf16le, utf16be, utf8, gbk, big5 or unknown.

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "driver_support.h"
#include "engine/detect_encoding.h"

namespace {

constexpr char kUsage[] =
    "usage: detect_file FILE...\n"
    "  prints FILE<TAB>ENCODING for each FILE: utf16le, utf16be or utf8 by a byte-order mark or\n"
    "  a UTF-8 test, else gbk or big5 by a vote over frequent characters, or unknown\n"
    "  --help  show this text\n";

int Fail(const std::string& message, int code) {
  std::fprintf(stderr, "detect_file: %s\n", message.c_str());
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> files;
  bool options_done = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (!options_done && arg == "--") {
      options_done = true;
    } else if (!options_done && arg == "--help") {
      return drivers::WriteOut(kUsage) ? 0 : Fail("cannot write to standard output", 1);
    } else if (!options_done && arg.size() > 1 && arg[0] == '-') {
      return Fail("unknown option '" + std::string(arg) + "'\nTry 'detect_file --help'.", 2);
    } else if (arg.empty()) {
      return Fail("FILE is an empty name\nTry 'detect_file --help'.", 2);
    } else {
      files.emplace_back(arg);
    }
  }
  if (files.empty()) return Fail("missing FILE\nTry 'detect_file --help'.", 2);

  // A file that cannot be read is reported and the others still go on.
  int status = 0;
  std::string bytes, error;
  for (const std::string& file : files) {
    if (!drivers::ReadFile(file, bytes, error)) {
      status = Fail(error, 1);
      continue;
    }
    std::string_view name;
    try {
      name = drivers::EncodingName(engine::DetectEncoding(bytes).encoding);
    } catch (const std::exception& e) {
      return Fail(e.what(), 1);
    }
    if (!drivers::WriteOut(file + "\t" + std::string(name) + "\n"))
      return Fail("cannot write to standard output", 1);
  }
  return status;
}
