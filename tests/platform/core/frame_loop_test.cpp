#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/frame_loop.h"

using namespace Kiln;

TEST(FrameLoopTest, HookAddedEarlierInItsPhaseWaitsForNextRunAndOthersRunOnce) {
  SteppedClock clock;
  FrameLoop loop(clock);
  std::vector<std::string> ran;
  bool added = false;
  loop.AddHook(FrameLoop::Phase::Update, [&] {
    ran.push_back("a");
    if (!added) {
      added = true;
      loop.AddHook(FrameLoop::Phase::Update, [&] { ran.push_back("early"); }, -5);
    }
  });
  loop.AddHook(FrameLoop::Phase::Update, [&] { ran.push_back("b"); });
  clock.Advance(1.0 / 60.0);
  loop.RunFrame();
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
  ran.clear();
  clock.Advance(1.0 / 60.0);
  loop.RunFrame();
  EXPECT_EQ(ran, (std::vector<std::string>{"early", "a", "b"}));
}

TEST(FrameLoopTest, FixedStepsFollowTheFixedDeltaAndItMustBePositive) {
  SteppedClock clock;
  FrameLoop loop(clock);
  int steps = 0;
  loop.AddHook(FrameLoop::Phase::FixedStep, [&] { ++steps; });
  loop.SetFixedDeltaTime(0.01f);
  clock.Advance(0.1);
  loop.RunFrame();
  EXPECT_EQ(steps, 10);
  for (float bad : {0.0f, -0.02f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    EXPECT_THROW(loop.SetFixedDeltaTime(bad), std::invalid_argument);
  }
  EXPECT_FLOAT_EQ(loop.Time().fixedDeltaTime, 0.01f);
}
