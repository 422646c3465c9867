/*
 * Appends strings to one byte buffer and records only where each ends, so an entry spans from the
 * previous end to its own.
 */
#include "engine/string_list.h"

#include "engine/engine_error.h"

namespace engine {

StringList& StringList::operator=(const std::vector<AnsiString>& lines) {
  clear();
  std::size_t total = 0;
  for (const AnsiString& s : lines) total += s.size();
  bytes_.reserve(total);
  ends_.reserve(lines.size());
  for (const AnsiString& s : lines) push_back(s);
  return *this;
}

void StringList::push_back(std::string_view s) {
  // Ends are 32-bit offsets; checking before the append leaves the list unchanged on a throw.
  if (bytes_.size() + s.size() > UINT32_MAX) throw EngineError("String list too large");
  bytes_.append(s);
  ends_.push_back(static_cast<std::uint32_t>(bytes_.size()));
}

void StringList::clear() {
  bytes_.clear();
  ends_.clear();
}

void StringList::shrink_to_fit() {
  bytes_.shrink_to_fit();
  ends_.shrink_to_fit();
}

void StringList::resize(std::size_t n) {
  if (n < size()) {
    // The last kept end is the new byte count: with ends 2, 5, 9, resize(2) keeps 5 bytes.
    bytes_.resize(n == 0 ? 0 : ends_[n - 1]);
    ends_.resize(n);
  }
  while (size() < n) push_back({});
}

std::vector<AnsiString> StringList::ToVector() const {
  std::vector<AnsiString> out;
  out.reserve(size());
  for (std::size_t i = 0; i < size(); ++i) out.emplace_back((*this)[i]);
  return out;
}

}  // namespace engine
