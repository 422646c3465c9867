// convert_file [--bom] SRC TARGET DIRECTION IN OUT
//
// Converts the file IN from encoding SRC to TARGET as engine::ConvertStream does (through its
// ConvertStreamTo, which hands the result on a piece at a time), with script conversion in
// DIRECTION, and writes OUT. OUT is replaced only by a complete result, so IN and OUT may be one
// file.

#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "driver_support.h"
#include "engine/convert_stream.h"
#include "engine/types.h"

namespace {

constexpr char kUsage[] =
    "usage: convert_file [--bom] SRC TARGET DIRECTION IN OUT\n"
    "  SRC, TARGET  the encodings of IN and OUT: utf16le, utf16be, utf8, gbk or big5\n"
    "  DIRECTION    trad (to Traditional script), simp (to Simplified) or none\n"
    "  --bom        begin OUT with a byte-order mark (UTF targets only)\n"
    "  --help       show this text\n"
    "IN is read whole and OUT replaced only by the complete result, so both may name one file.\n"
    "Big5 text is always Traditional; GBK to Big5, and Big5 to GBK unless trad is asked for,\n"
    "go code by code, where a character without counterpart becomes a square.\n";

struct Options {
  engine::TTextEncoding source = engine::teUnknown;
  engine::TTextEncoding target = engine::teUnknown;
  engine::TConvDirection direction = engine::cdNone;
  bool bom = false;
  std::string in, out;
};

std::optional<engine::TConvDirection> ParseDirection(std::string_view name) {
  if (name == "trad") return engine::cdToTraditional;
  if (name == "simp") return engine::cdToSimplified;
  if (name == "none") return engine::cdNone;
  return std::nullopt;
}

// An empty text, or what is wrong with the arguments.
std::string Parse(const std::vector<std::string_view>& args, Options& options) {
  static constexpr const char* kNames[] = {"SRC", "TARGET", "DIRECTION", "IN", "OUT"};
  std::vector<std::string_view> given;
  bool options_done = false;
  for (const std::string_view arg : args) {
    if (!options_done && arg == "--") {
      options_done = true;
    } else if (!options_done && arg == "--bom") {
      if (options.bom) return "--bom given twice";
      options.bom = true;
    } else if (!options_done && arg.size() > 1 && arg[0] == '-') {
      return "unknown option '" + std::string(arg) + "'";
    } else if (given.size() == 5) {
      return "unexpected argument '" + std::string(arg) + "' after OUT";
    } else {
      given.push_back(arg);
    }
  }
  if (given.size() < 5) return std::string("missing ") + kNames[given.size()];

  const auto source = drivers::ParseEncoding(given[0]);
  if (!source)
    return "unknown source encoding '" + std::string(given[0]) + "' (use " +
           std::string(drivers::kEncodingNames) + ")";
  const auto target = drivers::ParseEncoding(given[1]);
  if (!target)
    return "unknown target encoding '" + std::string(given[1]) + "' (use " +
           std::string(drivers::kEncodingNames) + ")";
  const auto direction = ParseDirection(given[2]);
  if (!direction)
    return "unknown direction '" + std::string(given[2]) + "' (use trad, simp or none)";
  if (given[3].empty()) return "IN is an empty name";
  if (given[4].empty()) return "OUT is an empty name";
  if (options.bom && *target != engine::teUTF16LE && *target != engine::teUTF16BE &&
      *target != engine::teUTF8)
    return "--bom needs a UTF target (utf16le, utf16be or utf8); " + std::string(given[1]) +
           " never has a byte-order mark";
  options.source = *source;
  options.target = *target;
  options.direction = *direction;
  options.in = given[3];
  options.out = given[4];
  return "";
}

int Fail(const std::string& message, int code) {
  std::fprintf(stderr, "convert_file: %s\n", message.c_str());
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (const std::optional<int> status = drivers::Help("convert_file", args, kUsage)) return *status;
  Options options;
  if (const std::string error = Parse(args, options); !error.empty())
    return Fail(error + "\nTry 'convert_file --help'.", 2);

  // IN is mapped rather than copied, and the result goes to OUT's temporary file as it is made:
  // neither is held whole in memory.
  std::string error;
  platform::MappedFile in;
  if (!drivers::MapFile(options.in, in, error)) return Fail(error, 1);
  drivers::FileWriter out(options.out);
  if (!out.Open(error)) return Fail(error, 1);
  bool written = true;
  try {
    engine::ConvertStreamTo(
        in.bytes(), options.source, options.target, options.direction, options.bom,
        [&](std::string_view bytes) { written = written && out.Write(bytes, error); });
  } catch (const std::exception& e) {
    return Fail(e.what(), 1);
  }
  if (!written || !out.Commit(error)) return Fail(error, 1);
  return 0;
}
