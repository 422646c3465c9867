// Random texts for the tests that hold a fast road to the plain one.
#pragma once

#include <random>
#include <vector>

namespace engine {

// `count` pieces drawn at random, a quarter of them only from a random place on.
template <typename Text>
Text PiecesAtRandom(std::mt19937& random, const std::vector<Text>& pieces, std::size_t count) {
  Text text;
  for (std::size_t i = 0; i < count; ++i) {
    const Text& piece = pieces[random() % pieces.size()];
    text += random() % 4 == 0 ? piece.substr(random() % piece.size()) : piece;
  }
  return text;
}

}  // namespace engine
