#pragma once

#include <cstdint>
#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <utility>

namespace Kiln {

// One stream of uniform random numbers over closed ranges.
class RandomStream {
 public:
  explicit RandomStream(uint64_t seed) : _engine(seed) {}
  explicit RandomStream(std::seed_seq& seed) : _engine(seed) {}
  // A float in [min, max]: the number std::uniform_real_distribution<float> over [min, next float
  // above max) gives for the same draw of the engine, without the two logarithms its library
  // computes on every call.
  float Range(float min, float max) {
    if (max < min) std::swap(min, max);
    const float upper = std::nextafter(max, max + 1.0f);
    return std::min(Canonical() * (upper - min) + min, max);
  }
  // An integer in [min, max].
  int RangeInt(int min, int max) {
    if (max < min) std::swap(min, max);
    std::uniform_int_distribution<int> d(min, max);
    return d(_engine);
  }
  float Value() { return Range(0.0f, 1.0f); }

 private:
  // One 64-bit draw as a float in [0, 1), as std::generate_canonical<float, 24> makes it.
  float Canonical() {
    const float unit = static_cast<float>(_engine()) * 0x1p-64f;
    return unit >= 1.0f ? std::nextafter(1.0f, 0.0f) : unit;
  }

  std::mt19937_64 _engine;
};

// The run's random numbers. One seed per run (given, to replay a run, or drawn from entropy at
// start-up) and from it one independent stream per consumer, named: what one consumer draws, and
// when, never shifts another's numbers. The static draws are the gameplay's stream.
class Random {
 public:
  static constexpr const char* kGameplay = "gameplay";

  // Reseeds every stream from `seed`.
  static void Seed(uint64_t seed) {
    State().seed = seed;
    State().streams.clear();
  }
  static uint64_t CurrentSeed() { return State().seed; }
  static uint64_t SeedFromEntropy() {
    std::random_device entropy;
    return (static_cast<uint64_t>(entropy()) << 32) ^ entropy();
  }
  // The stream of `consumer`, derived from the seed and the consumer's name. The gameplay's is
  // seeded with the run's seed itself, so the showers a seed gives stay what they were.
  static RandomStream& Stream(std::string_view consumer) {
    auto& streams = State().streams;
    auto found = streams.find(consumer);
    if (found != streams.end()) return found->second;
    const uint64_t seed = State().seed;
    if (consumer == kGameplay) return streams.emplace(std::string(consumer), RandomStream(seed)).first->second;
    const uint64_t name = NameHash(consumer);
    std::seed_seq sequence{static_cast<uint32_t>(seed), static_cast<uint32_t>(seed >> 32),
                           static_cast<uint32_t>(name), static_cast<uint32_t>(name >> 32)};
    return streams.emplace(std::string(consumer), RandomStream(sequence)).first->second;
  }

  static float Range(float min, float max) { return Stream(kGameplay).Range(min, max); }
  static int RangeInt(int min, int max) { return Stream(kGameplay).RangeInt(min, max); }
  static float Value() { return Stream(kGameplay).Value(); }

 private:
  struct Streams {
    uint64_t seed = SeedFromEntropy();
    std::map<std::string, RandomStream, std::less<>> streams;
  };
  static Streams& State() {
    static Streams state;
    return state;
  }
  // FNV-1a: the same on every platform and build, unlike std::hash.
  static uint64_t NameHash(std::string_view name) {
    uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char c : name) hash = (hash ^ c) * 0x100000001b3ull;
    return hash;
  }
};

}  // namespace Kiln
