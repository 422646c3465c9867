// The decode-and-encode road of stream conversion, a piece at a time: the source read into
// text, and text written in the target encoding. Engine-internal, for convert_stream.cpp.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/types.h"

namespace engine {

// About this many source bytes make a piece: its text and bytes stay in the cache on their way,
// and a stream never exists as one whole text.
inline constexpr std::size_t kPieceBytes = std::size_t{1} << 16;

// A growing buffer whose new room is not cleared, since every unit is written before it is read.
template <typename T>
class Buffer {
 public:
  T* data() { return data_.get(); }
  std::size_t size() const { return size_; }
  // Room for `more` past the end; the pointer to it.
  T* Extend(std::size_t more) {
    if (size_ + more > capacity_) {
      const std::size_t capacity = std::max(size_ + more, 2 * capacity_);
      auto grown = std::make_unique_for_overwrite<T[]>(capacity);
      std::copy(data_.get(), data_.get() + size_, grown.get());
      data_ = std::move(grown);
      capacity_ = capacity;
    }
    return data_.get() + size_;
  }
  void Grow(std::size_t n) { size_ += n; }
  // Drops the first `n`, moving the rest to the front.
  void DropFront(std::size_t n) {
    std::copy(data_.get() + n, data_.get() + size_, data_.get());
    size_ -= n;
  }

 private:
  std::unique_ptr<T[]> data_;
  std::size_t size_ = 0, capacity_ = 0;
};

// The source decoded a piece at a time. Each piece ends where decoding the rest afresh gives what
// decoding the whole stream would. The byte-order mark of a UTF source is skipped; teUnknown
// gives no text.
class SourceReader {
 public:
  SourceReader(std::string_view bytes, TTextEncoding source);
  bool Done() const { return at_ >= bytes_.size(); }
  // Appends the next piece's units.
  void Next(Buffer<char16_t>& units);

 private:
  std::size_t CodePagePieceEnd() const;

  std::string_view bytes_;
  TTextEncoding source_;
  std::size_t at_ = 0;
};

// Encodes text in the target encoding (not teUnknown) and hands the bytes on; GBK writes the
// Big5 interpunct U+2027 as the full-width full stop.
class TargetWriter {
 public:
  TargetWriter(TTextEncoding target, const std::function<void(std::string_view)>& write)
      : target_(target), write_(write) {}
  void Write(std::u16string_view text);

 private:
  TTextEncoding target_;
  const std::function<void(std::string_view)>& write_;
  Buffer<char> scratch_;
  WideString interpunct_;
};

}  // namespace engine
