// A list of byte strings packed into one buffer: the phrase tables hold thousands of short keys,
// and a string object apiece would cost more than the bytes themselves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <vector>

#include "engine/types.h"

namespace engine {

class StringList {
 public:
  StringList() = default;
  StringList(const std::vector<AnsiString>& lines) { *this = lines; }  // NOLINT: a list is a list
  StringList& operator=(const std::vector<AnsiString>& lines);

  std::size_t size() const { return ends_.size(); }
  bool empty() const { return ends_.empty(); }
  std::string_view operator[](std::size_t i) const {
    const std::uint32_t begin = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(bytes_.data() + begin, ends_[i] - begin);
  }
  std::string_view back() const { return (*this)[size() - 1]; }

  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::string_view;
    const_iterator() = default;
    const_iterator(const StringList* list, std::size_t i) : list_(list), i_(i) {}
    std::string_view operator*() const { return (*list_)[i_]; }
    const_iterator& operator++() {
      ++i_;
      return *this;
    }
    const_iterator operator++(int) { return {list_, i_++}; }
    bool operator==(const const_iterator& o) const { return i_ == o.i_; }
    std::size_t position() const { return i_; }

   private:
    const StringList* list_ = nullptr;
    std::size_t i_ = 0;
  };
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }

  void push_back(std::string_view s);
  void clear();
  // Gives back unused capacity once the list is complete.
  void shrink_to_fit();
  // Empty strings up to `n` entries, or the first `n`.
  void resize(std::size_t n);

  std::vector<AnsiString> ToVector() const;
  bool operator==(const std::vector<AnsiString>& other) const { return ToVector() == other; }

  // Bytes held, for the memory figures.
  std::size_t MemoryBytes() const {
    return bytes_.capacity() + ends_.capacity() * sizeof(std::uint32_t);
  }

 private:
  AnsiString bytes_;
  std::vector<std::uint32_t> ends_;
};

}  // namespace engine
