// The game's one source of random numbers, seeded by the front end (--seed) so that a headless
// run is repeatable. The distributions are our own arithmetic, so a seed gives the same numbers
// with every standard library.
#pragma once

#include <cstdint>
#include <random>

namespace bake {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) : gen_(seed) {}
  void reseed(std::uint64_t seed) { gen_.seed(seed); }
  // Uniform integer in [minInclusive, maxExclusive); returns min when the range is empty.
  int range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(gen_() % span));
  }
  // Uniform float in [0, 1).
  float value() { return static_cast<float>(gen_() >> 40) / static_cast<float>(1ULL << 24); }
  // Uniform float in [a, b].
  float range(float a, float b) { return a + (b - a) * value(); }

 private:
  std::mt19937_64 gen_;
};

}  // namespace bake
