// convert_lines trad|simp: converts UTF-8 lines from standard input to standard output.
//
// Each line goes through the engine's script conversion on its own. A CR before the LF is kept
// as it was, and a last line without LF is written without one. Invalid UTF-8 becomes U+FFFD.

#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "driver_support.h"
#include "engine/convert_script.h"
#include "engine/tables.h"
#include "engine/types.h"

namespace {

constexpr std::size_t kReadSize = std::size_t{1} << 20;
constexpr std::size_t kFlushSize = std::size_t{1} << 20;
// A longer line is converted in pieces, which keeps memory bounded and lengths within ICU's int32;
// each piece ends where the engine allows a cut, so that no phrase is split.
constexpr std::size_t kMaxPiece = std::size_t{16} << 20;
constexpr UChar32 kReplacement = 0xFFFD;

class IoError : public std::exception {
 public:
  explicit IoError(const char* what) : what_(what) {}
  const char* what() const noexcept override { return what_; }

 private:
  const char* what_;
};

void WriteAll(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      throw IoError("cannot write to standard output");
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// Reuses one UTF-16 buffer for every line, so converting allocates nothing per character.
class LineConverter {
 public:
  explicit LineConverter(engine::TConvDirection direction) : script_(direction) {
    wide_.reserve(4096);
  }

  // Appends the converted `line` (no LF) to `out`.
  void Convert(std::string_view line, std::string& out) {
    const bool cr = !line.empty() && line.back() == '\r';
    if (cr) line.remove_suffix(1);
    ConvertPiece(line, out);
    if (cr) out.push_back('\r');
  }

  // Appends the conversion of `text` up to the last place where the engine allows a cut, and
  // returns the length of that part: 0 when there is no such place.
  std::size_t ConvertHead(std::string_view text, std::string& out) {
    const std::size_t cut = LastCut(text);
    if (cut > 0) ConvertPiece(text.substr(0, cut), out);
    return cut;
  }

 private:
  void ConvertPiece(std::string_view piece, std::string& out) {
    if (piece.empty()) return;
    ToWide(piece);
    script_.Convert(wide_);
    AppendUtf8(out);
  }

  // The start of the last well-formed character of `text` (not its first) before which the
  // engine allows a cut; the decoder reads such a character afresh whatever came before it.
  std::size_t LastCut(std::string_view text) const {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto size = static_cast<int32_t>(text.size());
    for (int32_t at = size; at-- > 1;) {
      if (U8_IS_TRAIL(bytes[at])) continue;
      int32_t next = at;
      UChar32 c = 0;
      U8_NEXT(bytes, next, size, c);
      if (c < 0) continue;
      if (script_.CutsBefore(U16_LENGTH(c) == 1 ? static_cast<char16_t>(c) : U16_LEAD(c)))
        return static_cast<std::size_t>(at);
    }
    return 0;
  }

  void ToWide(std::string_view line) {
    // Never more UTF-16 units than UTF-8 bytes, substitutions included.
    wide_.resize(line.size());
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(wide_.data(), static_cast<int32_t>(wide_.size()), &length, line.data(),
                         static_cast<int32_t>(line.size()), kReplacement, nullptr, &status);
    if (U_FAILURE(status)) throw IoError("cannot decode a line of input");
    wide_.resize(static_cast<std::size_t>(length));
  }

  void AppendUtf8(std::string& out) {
    if (wide_.empty()) return;
    const std::size_t start = out.size();
    // Three bytes per unit covers every case, a lone surrogate's U+FFFD included.
    out.resize(start + wide_.size() * 3);
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8WithSub(out.data() + start, static_cast<int32_t>(out.size() - start), &length,
                       wide_.data(), static_cast<int32_t>(wide_.size()), kReplacement, nullptr,
                       &status);
    if (U_FAILURE(status)) throw IoError("cannot encode a converted line");
    out.resize(start + static_cast<std::size_t>(length));
  }

  engine::ScriptConverter script_;
  std::u16string wide_;
};

void Run(engine::TConvDirection direction) {
  engine::EnsureTables();
  LineConverter converter(direction);
  const auto buffer = std::make_unique<char[]>(kReadSize);
  std::string carry;  // the start of a line that the last read did not finish
  std::size_t piece_limit = kMaxPiece;
  std::string out;
  out.reserve(kFlushSize + kReadSize * 3);

  for (;;) {
    const ssize_t n = ::read(STDIN_FILENO, buffer.get(), kReadSize);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw IoError("cannot read standard input");
    }
    if (n == 0) break;
    const std::string_view chunk(buffer.get(), static_cast<std::size_t>(n));
    std::size_t pos = 0;
    for (std::size_t lf = chunk.find('\n'); lf != std::string_view::npos;
         lf = chunk.find('\n', pos)) {
      const std::string_view line = chunk.substr(pos, lf - pos);
      if (carry.empty()) {
        converter.Convert(line, out);
      } else {
        carry.append(line);
        converter.Convert(carry, out);
        carry.clear();
      }
      out.push_back('\n');
      pos = lf + 1;
      if (out.size() >= kFlushSize) {
        WriteAll(out);
        out.clear();
      }
    }
    carry.append(chunk.substr(pos));
    if (carry.size() >= piece_limit) {
      const std::size_t done = converter.ConvertHead(carry, out);
      carry.erase(0, done);
      WriteAll(out);
      out.clear();
      // A text with no place to cut waits until it has doubled before the next look.
      piece_limit = done > 0 ? kMaxPiece : 2 * carry.size();
    }
  }
  if (!carry.empty()) converter.Convert(carry, out);
  WriteAll(out);
}

}  // namespace

constexpr char kUsage[] =
    "usage: convert_lines trad|simp < input > output\n"
    "  trad    convert UTF-8 lines to Traditional script\n"
    "  simp    convert UTF-8 lines to Simplified script\n"
    "  --help  show this text\n";

// What is wrong with the arguments, or nothing, with the direction set.
std::string ParseArgs(const std::vector<std::string_view>& args,
                      engine::TConvDirection& direction) {
  if (args.empty()) return "missing DIRECTION (trad or simp)";
  if (args[0] == "trad")
    direction = engine::cdToTraditional;
  else if (args[0] == "simp")
    direction = engine::cdToSimplified;
  else if (args[0].size() > 1 && args[0][0] == '-')
    return "unknown option '" + std::string(args[0]) + "'";
  else
    return "unknown direction '" + std::string(args[0]) + "' (use trad or simp)";
  if (args.size() > 1) return "unexpected argument '" + std::string(args[1]) + "' after DIRECTION";
  return "";
}

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (const std::optional<int> status = drivers::Help("convert_lines", args, kUsage))
    return *status;
  engine::TConvDirection direction = engine::cdNone;
  if (const std::string error = ParseArgs(args, direction); !error.empty()) {
    std::fprintf(stderr, "convert_lines: %s\nTry 'convert_lines --help'.\n", error.c_str());
    return 2;
  }
  try {
    Run(direction);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "convert_lines: %s\n", e.what());
    return 1;
  }
  return 0;
}
