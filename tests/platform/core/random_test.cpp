#include "platform/core/random.h"

#include <gtest/gtest.h>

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

}  // namespace
