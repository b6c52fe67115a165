#pragma once

#include <cstdint>
#include <algorithm>
#include <cmath>
#include <random>
#include <utility>

namespace Kiln {

// Uniform random numbers over closed ranges. One engine-wide generator, seeded at start-up
// (the --seed flag) so that runs can be reproduced.
class Random {
 public:
  static void Seed(uint64_t seed) { Engine().seed(seed); }
  // A float in [min, max].
  static float Range(float min, float max) {
    if (max < min) std::swap(min, max);
    std::uniform_real_distribution<float> d(min, std::nextafter(max, max + 1.0f));
    return std::min(d(Engine()), max);
  }
  // An integer in [min, max].
  static int RangeInt(int min, int max) {
    if (max < min) std::swap(min, max);
    std::uniform_int_distribution<int> d(min, max);
    return d(Engine());
  }
  static float Value() { return Range(0.0f, 1.0f); }

 private:
  static std::mt19937_64& Engine() {
    static std::mt19937_64 engine(0x5eed);
    return engine;
  }
};

}  // namespace Kiln
