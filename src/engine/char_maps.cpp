/*
 * Builds the two lookup tables between GBK and Big5 from a text table and runs byte strings
 * through them. BuildCharMaps fills both directions in one pass, indexed by code less kFirstCode.
 * MapCodes and MapCodePageText share Map, which has the tables ready first, picks the one for the
 * direction and leaves the walk over the bytes to MapCodesEach.
 */
#include "engine/char_maps.h"

#include <string>

#include "engine/tables.h"
#include "platform/win32/message_box.h"

namespace engine {
namespace {

void Warn(const std::string& text) {
  MessageBoxA(nullptr, text.c_str(), "Warning", MB_OK | MB_ICONWARNING);
}

std::uint16_t CodeAt(std::string_view line, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(line[at]) << 8 |
                                    static_cast<std::uint8_t>(line[at + 1]));
}

}  // namespace

// Kind 0 is the narrower range, with trail bytes from A1 up; kind 1 takes trail bytes from 40 up.
bool IsGBCode(std::uint16_t code, std::uint8_t kind) {
  switch (kind) {
    case 0:
      return code >= 0xA1A1 && code <= 0xF7FE && (code & 0xFF) >= 0xA1;
    case 1:
      return code >= kFirstCode && code <= kLastCode && (code & 0xFF) >= 0x40;
    default:
      return false;
  }
}

bool IsBig5Code(std::uint16_t code) {
  return code >= kFirstCode && code <= kLastCode && (code & 0xFF) >= 0x40;
}

AnsiString CodeToBytes(std::uint16_t code) {
  return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

void BuildCharMaps(CharMaps& maps, std::string_view table) {
  // Codes that no row names map to the square of the target.
  maps.gb_to_big5.fill(kBig5Square);
  maps.big5_to_gb.fill(kGBSquare);
  std::size_t line_no = 0;
  for (std::size_t start = 0; start <= table.size(); ++line_no) {
    std::size_t end = table.find('\n', start);
    if (end == std::string_view::npos) end = table.size();
    std::string_view line = table.substr(start, end - start);
    start = end + 1;
    // A line without a Big5 code (an empty last line included) sets nothing.
    if (line.size() < 4) continue;
    const std::uint16_t gb = CodeAt(line, 0);
    // Lines count from 0 in the message. Returning here keeps what the earlier rows set.
    if (!IsGBCode(gb, 1)) return Warn("Invalid GBK code in line " + std::to_string(line_no));
    for (std::size_t at = 2; at + 1 < line.size(); at += 2) {
      const std::uint16_t big5 = CodeAt(line, at);
      if (!IsBig5Code(big5)) return Warn("Invalid Big5 code in line " + std::to_string(line_no));
      // A later row wins. Each Big5 code of the row leads to its GBK code, which itself leads to
      // the first of them.
      maps.big5_to_gb[big5 - kFirstCode] = gb;
    }
    maps.gb_to_big5[gb - kFirstCode] = CodeAt(line, 2);
  }
}

namespace {

void Map(AnsiString& bytes, TConvDirection direction, bool code_page_text) {
  // Any other direction leaves the bytes as they are.
  if (direction != cdToTraditional && direction != cdToSimplified) return;
  EnsureTables();
  const CharMaps& maps = Maps();
  const auto& map = direction == cdToTraditional ? maps.gb_to_big5 : maps.big5_to_gb;
  const std::uint16_t square = direction == cdToTraditional ? kBig5Square : kGBSquare;
  if (code_page_text) {
    MapCodesEach<true>(bytes, map, square, [](std::size_t, unsigned) {});
  } else {
    MapCodesEach<false>(bytes, map, square, [](std::size_t, unsigned) {});
  }
}

}  // namespace

void MapCodes(AnsiString& bytes, TConvDirection direction) {
  Map(bytes, direction, false);
}

void MapCodePageText(AnsiString& bytes, TConvDirection direction) {
  Map(bytes, direction, true);
}

}  // namespace engine
