#include "engine/stream_pieces.h"

#include "engine/code_page_text.h"
#include "engine/unicode_codecs.h"
#include "platform/win32/code_pages.h"

namespace engine {
namespace {

unsigned char At(std::string_view bytes, std::size_t i) {
  return static_cast<unsigned char>(bytes[i]);
}

}  // namespace

SourceReader::SourceReader(std::string_view bytes, TTextEncoding source)
    : bytes_(bytes), source_(source) {
  if (bytes.starts_with(ByteOrderMark(source))) at_ = ByteOrderMark(source).size();
  if (source == teUnknown) at_ = bytes.size();
}

void SourceReader::Next(Buffer<char16_t>& units) {
  const std::size_t rest = bytes_.size() - at_;
  switch (source_) {
    case teUTF16LE:
    case teUTF16BE: {
      // An odd last byte is dropped.
      const std::size_t n = std::min(rest, kPieceBytes) / 2;
      char16_t* out = units.Extend(n);
      const bool le = source_ == teUTF16LE;
      for (std::size_t i = 0; i < n; ++i) {
        const unsigned lo = At(bytes_, at_ + 2 * i + (le ? 0 : 1));
        const unsigned hi = At(bytes_, at_ + 2 * i + (le ? 1 : 0));
        out[i] = static_cast<char16_t>(hi << 8 | lo);
      }
      units.Grow(n);
      at_ = n == 0 ? bytes_.size() : at_ + 2 * n;
      break;
    }
    case teUTF8: {
      // A sequence cut off by the piece's end waits for the next piece; by the stream's end,
      // it is dropped.
      const std::string_view piece = bytes_.substr(at_, kPieceBytes);
      const Utf8Decoded d = DecodeUtf8(piece, units.Extend(piece.size()));
      units.Grow(d.units);
      at_ = d.bytes == 0 ? bytes_.size() : at_ + d.bytes;
      break;
    }
    default: {
      const std::string_view piece = bytes_.substr(at_, CodePagePieceEnd() - at_);
      const unsigned code_page = source_ == teGBK ? kGBKCodePage : kBig5CodePage;
      units.Grow(CodePageToWide(piece, code_page, units.Extend(piece.size())));
      at_ += piece.size();
      break;
    }
  }
}

// A byte that no code of the code page starts with (below 0x81, or 0xFF) ends a character
// whether it was read alone or as the second byte of a code, so the decoder starts afresh
// after it. A piece ends after the last such byte; where a long run of codes has none, it
// goes on to the next one (and past a gigabyte of them, which no text holds, it ends there all
// the same, so that a piece stays within what the code pages convert in one call).
std::size_t SourceReader::CodePagePieceEnd() const {
  const unsigned code_page = source_ == teGBK ? kGBKCodePage : kBig5CodePage;
  const auto ends_character = [this, code_page](std::size_t i) {
    return !IsDBCSLeadByteEx(code_page, At(bytes_, i));
  };
  if (bytes_.size() - at_ <= kPieceBytes) return bytes_.size();
  for (std::size_t end = at_ + kPieceBytes; end > at_; --end)
    if (ends_character(end - 1)) return end;
  const std::size_t limit = std::min(bytes_.size(), at_ + (std::size_t{1} << 30));
  for (std::size_t i = at_ + kPieceBytes; i < limit; ++i)
    if (ends_character(i)) return i + 1;
  return limit;
}

void TargetWriter::Write(std::u16string_view text) {
  char* bytes = scratch_.Extend(3 * text.size());
  std::size_t n = 0;
  switch (target_) {
    case teUTF16LE:
    case teUTF16BE: {
      const bool le = target_ == teUTF16LE;
      for (const char16_t u : text) {
        const char lo = static_cast<char>(u & 0xFF), hi = static_cast<char>(u >> 8);
        bytes[n++] = le ? lo : hi;
        bytes[n++] = le ? hi : lo;
      }
      break;
    }
    case teUTF8:
      n = EncodeUtf8(text, bytes);
      break;
    case teGBK:
      // The Big5 interpunct has no GBK code; the full-width full stop stands in for it.
      if (text.find(u'\u2027') != std::u16string_view::npos) {
        interpunct_.assign(text);
        std::replace(interpunct_.begin(), interpunct_.end(), u'\u2027', u'\uFF0E');
        text = interpunct_;
      }
      n = WideToDoubleByte(text, kGBKCodePage, bytes);
      break;
    default:
      n = WideToDoubleByte(text, kBig5CodePage, bytes);
      break;
  }
  if (n > 0) write_(std::string_view(bytes, n));
}

}  // namespace engine
