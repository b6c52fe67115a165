#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/frame_loop.h"

using namespace Platform;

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
