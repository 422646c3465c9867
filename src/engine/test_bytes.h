// Byte strings written as lists of byte values, for tests.
#pragma once

#include <initializer_list>
#include <string>

namespace engine {

inline std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(static_cast<char>(v));
  return s;
}

}  // namespace engine
