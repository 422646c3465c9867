#include "engine/convert_stream.h"

#include <limits>
#include <optional>

#include "engine/byte_road.h"
#include "engine/convert_script.h"
#include "engine/stream_pieces.h"
#include "engine/tables.h"
#include "engine/unicode_codecs.h"

namespace engine {
namespace {

bool IsUnicode(TTextEncoding e) {
  return e == teUTF16LE || e == teUTF16BE || e == teUTF8;
}

// What ConvertStream does with a stream that is not empty.
enum class Road { kUntouched, kGbkToBig5, kBig5ToGbk, kDecodeEncode };

// The script that a byte road converts to.
TConvDirection DirectionOf(Road road) {
  return road == Road::kGbkToBig5 ? cdToTraditional : cdToSimplified;
}

Road RoadOf(TTextEncoding source, TTextEncoding target, TConvDirection direction) {
  if (source == teGBK && target == teBig5) return Road::kGbkToBig5;
  if (source == teBig5 && target == teGBK && direction != cdToTraditional) return Road::kBig5ToGbk;
  if (IsUnicode(source) && source == target && direction == cdNone) return Road::kUntouched;
  if (target == teUnknown) return Road::kUntouched;
  return Road::kDecodeEncode;
}

// Decoded, converted and encoded a piece at a time. Script conversion takes a piece only up to
// where the engine allows a cut, and keeps the rest for the next piece.
void DecodeAndEncode(std::string_view stream, TTextEncoding source, TTextEncoding target,
                     TConvDirection direction, bool write_bom,
                     const std::function<void(std::string_view)>& write) {
  if (write_bom && !ByteOrderMark(target).empty()) write(ByteOrderMark(target));
  const TConvDirection script = target == teBig5 ? cdToTraditional : direction;
  std::optional<ScriptConverter> converter;
  if (script != cdNone) converter.emplace(script);
  SourceReader reader(stream, source);
  TargetWriter writer(target, write);
  Buffer<char16_t> units;
  WideString converted;
  AnsiString bytes;
  while (!reader.Done()) {
    reader.Next(units);
    std::size_t cut = units.size();
    if (converter && !reader.Done()) cut = converter->LastCut({units.data(), units.size()});
    if (cut == 0) continue;
    const std::u16string_view piece(units.data(), cut);
    if (converter && target == teBig5) {
      // Big5 is the converter's own code page, and the writer adds no rule of its own to it.
      converter->ConvertToCodePage(piece, bytes);
      if (!bytes.empty()) write(bytes);
    } else if (converter) {
      converter->Convert(piece, converted);
      writer.Write(converted);
    } else {
      writer.Write(piece);
    }
    units.DropFront(cut);
  }
}

// The most bytes the decode-and-encode road can make of `stream` (phrases aside, which may
// lengthen a text): a unit per source byte, or per two of UTF-16, and three bytes a unit in
// UTF-8, two in the others.
std::size_t MostBytes(std::string_view stream, TTextEncoding source, TTextEncoding target) {
  const std::size_t units =
      source == teUTF16LE || source == teUTF16BE ? stream.size() / 2 : stream.size();
  const std::size_t per_unit = target == teUTF8 ? 3 : 2;
  return units < std::numeric_limits<std::size_t>::max() / 4 ? units * per_unit + 3 : 0;
}

}  // namespace

void ConvertStream(AnsiString& stream, TTextEncoding source, TTextEncoding target,
                   TConvDirection direction, bool write_bom) {
  if (stream.empty()) return;
  EnsureTables();
  const Road road = RoadOf(source, target, direction);
  if (road == Road::kUntouched) return;
  if (road != Road::kDecodeEncode) return ConvertCodes(stream, DirectionOf(road));
  // Room for the most the result can take, so that it is never moved as it grows (which would
  // hold it twice); pages of the room that are never written take no memory.
  AnsiString out;
  out.reserve(MostBytes(stream, source, target));
  DecodeAndEncode(stream, source, target, direction, write_bom,
                  [&out](std::string_view bytes) { out.append(bytes); });
  stream.swap(out);
}

void ConvertStreamTo(std::string_view stream, TTextEncoding source, TTextEncoding target,
                     TConvDirection direction, bool write_bom,
                     const std::function<void(std::string_view)>& write) {
  if (stream.empty()) return;
  EnsureTables();
  const Road road = RoadOf(source, target, direction);
  if (road == Road::kUntouched) return write(stream);
  if (road != Road::kDecodeEncode) {
    AnsiString bytes(stream);
    ConvertCodes(bytes, DirectionOf(road));
    return write(bytes);
  }
  DecodeAndEncode(stream, source, target, direction, write_bom, write);
}

}  // namespace engine
