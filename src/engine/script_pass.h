// Script conversion of a text in one pass over its units: each unit becomes its target code and
// the unit that the target code page reads that code back as, and the characters at which a
// phrase may start are noted on the way, so that the phrases are looked for only there and the
// result is known without decoding the target bytes again. Engine-internal, for
// convert_script.cpp, which keeps the plain road for the texts that this one cannot take.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/phrase_table.h"
#include "engine/script_units.h"
#include "engine/types.h"

namespace engine {

class ScriptPass {
 public:
  // A unit that the target cannot carry, where it stands among the bytes, and how many starts
  // come before it.
  struct Outside {
    char16_t unit;
    std::size_t at;
    std::size_t starts;
  };
  // `phrases` may be null (no phrases); it must be sealed otherwise.
  ScriptPass(std::u16string_view text, const ScriptUnits& units, const PhraseTable* phrases);

  // Whether the results below are what the plain road gives: false where a phrase ends inside
  // a character or its replacement is not read back code by code, or where the table's codes
  // are not.
  bool Exact() const { return exact_; }

  // The converted text, as decoding the target bytes in `code_page` gives it.
  void Units(unsigned code_page, WideString& out) const;
  // The converted text in `code_page`'s bytes, as encoding Units there gives them.
  void Bytes(unsigned code_page, AnsiString& out) const;

 private:
  // Room for `n` items: inside for a short text, as a page's nodes are, else on the heap.
  template <typename T, std::size_t kInside>
  class Room {
   public:
    Room() = default;
    Room(const Room&) = delete;
    Room& operator=(const Room&) = delete;
    T* Make(std::size_t n) {
      if (n > kInside) {
        heap_ = std::make_unique_for_overwrite<T[]>(n);
        data_ = heap_.get();
      }
      return data_;
    }
    const T* get() const { return data_; }

   private:
    T inside_[kInside];
    std::unique_ptr<T[]> heap_;
    T* data_ = inside_;
  };
  static constexpr std::size_t kShortText = 256;

  void FindRun(std::size_t end, std::size_t first_start, std::size_t end_start);

  const PhraseTable* phrases_;
  const ScriptUnits& table_;
  bool exact_ = true;
  std::size_t unit_count_ = 0, byte_count_ = 0;
  Room<char, 2 * kShortText + 1> bytes_;
  Room<char16_t, kShortText> units_;
  Room<PhraseStart, kShortText + 1> starts_;
  std::vector<Outside> outside_;
  std::vector<PhraseHit> hits_;  // their places among the bytes and, as marks, the units
};

}  // namespace engine
