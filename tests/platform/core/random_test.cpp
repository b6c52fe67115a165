/*
 * Pins down the numbers that Random gives for a seed. Random::Seed resets process-wide state, so
 * each sequence to be compared starts with its own call to it. The last test needs no shared
 * state: it sets a RandomStream beside a std::mt19937_64 with the same seed.
 */
#include "platform/core/random.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <vector>

namespace {

using Kiln::Random;

std::vector<float> Shower(int draws) {
  std::vector<float> numbers;
  for (int i = 0; i < draws; ++i) numbers.push_back(Random::Range(-1.0f, 1.0f));
  return numbers;
}

TEST(RandomTest, AConsumersDrawsNeverShiftTheGameplaysNumbers) {
  Random::Seed(42);
  const std::vector<float> alone = Shower(20);

  Random::Seed(42);
  std::vector<float> interleaved = Shower(5);
  // These seven draws fall between the 5th and 6th gameplay draw. If the stream shared the
  // gameplay engine, the last 15 numbers would shift.
  for (int i = 0; i < 7; ++i) Random::Stream("prism").Value();
  const std::vector<float> rest = Shower(15);
  interleaved.insert(interleaved.end(), rest.begin(), rest.end());
  EXPECT_EQ(interleaved, alone);
}

TEST(RandomTest, EachStreamFollowsTheSeedAndDiffersFromTheOthers) {
  const auto draw = [](const char* consumer, uint64_t seed) {
    Random::Seed(seed);
    std::vector<int> numbers;
    for (int i = 0; i < 10; ++i) numbers.push_back(Random::Stream(consumer).RangeInt(0, 1 << 30));
    return numbers;
  };
  EXPECT_EQ(draw("prism", 7), draw("prism", 7));
  EXPECT_NE(draw("prism", 7), draw("prism", 8));
  EXPECT_NE(draw("prism", 7), draw(Random::kGameplay, 7));
  EXPECT_EQ(Random::CurrentSeed(), 7u);
}

// Recorded drags replay the showers of their seed: a range draws exactly what the standard
// distribution drew from the same engine.
TEST(RandomTest, ARangeDrawsWhatTheStandardDistributionDrew) {
  const std::pair<float, float> ranges[] = {{0.0f, 1.0f},   {-1.0f, 1.0f}, {0.5f, 3.25f}, {-360.0f, 360.0f},
                                            {2.0f, 2.0f},   {1e-6f, 2e-6f}, {-1e30f, 1e30f},
                                            {0.0f, std::numeric_limits<float>::max() / 4.0f}};
  for (auto [min, max] : ranges) {
    Kiln::RandomStream stream(99);
    std::mt19937_64 engine(99);
    for (int i = 0; i < 200000; ++i) {
      // The distribution excludes its upper end, so nextafter moves that end one float up to let
      // max be drawn. For {2, 2} the range is one float wide and std::min brings the result back
      // to 2. At 1e30, max + 1 is still max and nextafter changes nothing.
      std::uniform_real_distribution<float> standard(min, std::nextafter(max, max + 1.0f));
      const float expected = std::min(standard(engine), max);
      const float drawn = stream.Range(min, max);
      ASSERT_EQ(drawn, expected) << "draw " << i << " over [" << min << ", " << max << "]";
    }
  }
}

}  // namespace
