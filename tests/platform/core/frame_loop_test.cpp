/*
 * Drives a FrameLoop by hand: each test moves a SteppedClock forward, runs a frame and checks
 * which hooks ran and in what order. The hooks report through local variables they capture by
 * reference. The last test also reads the process-wide list of unhandled errors in Log, so it
 * clears that list before each phase and once more at the end.
 */
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/frame_loop.h"
#include "platform/core/log.h"
#include "support/log_capture.h"

using namespace Kiln;

TEST(FrameLoopTest, HookAddedEarlierInItsPhaseWaitsForNextRunAndOthersRunOnce) {
  SteppedClock clock;
  FrameLoop loop(clock);
  std::vector<std::string> ran;
  bool added = false;
  loop.AddHook({FramePhase::Update}, [&] {
    ran.push_back("a");
    if (!added) {
      added = true;
      // The order -5 sorts ahead of both hooks already there. The flag keeps the second frame from
      // adding another one.
      loop.AddHook({FramePhase::Update, -5}, [&] { ran.push_back("early"); });
    }
  });
  loop.AddHook({FramePhase::Update}, [&] { ran.push_back("b"); });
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
  loop.AddHook({FramePhase::FixedStep}, [&] { ++steps; });
  loop.SetFixedDeltaTime(0.01f);
  clock.Advance(0.1);
  loop.RunFrame();
  EXPECT_EQ(steps, 10);
  // A refused value must leave the earlier delta in place, as the check after the loop shows.
  for (float bad : {0.0f, -0.02f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    EXPECT_THROW(loop.SetFixedDeltaTime(bad), std::invalid_argument);
  }
  EXPECT_FLOAT_EQ(loop.Time().fixedDeltaTime, 0.01f);
}

TEST(FrameLoopTest, AHookThatThrowsIsLoggedAndTheFrameGoesOnWithTheNextHook) {
  const std::vector<FramePhase> phases = {FramePhase::Input,      FramePhase::FixedStep, FramePhase::Update,
                                          FramePhase::Awaiters,   FramePhase::LateUpdate, FramePhase::Tweens,
                                          FramePhase::EndOfFrame, FramePhase::Render};
  for (FramePhase phase : phases) {
    SCOPED_TRACE(static_cast<int>(phase));
    TestSupport::LogCapture log;
    Log::ClearUnhandledErrors();
    SteppedClock clock;
    FrameLoop loop(clock);
    std::vector<std::string> ran;
    loop.AddHook({phase, 0}, [] { throw std::runtime_error("broken hook"); });
    loop.AddHook({phase, 0}, [] { throw 7; });
    loop.AddHook({phase, 1}, [&] { ran.push_back("next in phase"); });
    // Order 2 in Render comes last even when the tested phase is Render itself, where the orders
    // are 0, 0, 1, 2.
    loop.AddHook({FramePhase::Render, 2}, [&] { ran.push_back("end of frame"); });
    // In the FixedStep round this must give exactly one step: none would leave "next in phase"
    // out, two would record it twice.
    clock.Advance(1.0 / 50.0);
    loop.RunFrame();
    EXPECT_EQ(ran, (std::vector<std::string>{"next in phase", "end of frame"}));
    EXPECT_EQ(Log::UnhandledErrors(), (std::vector<std::string>{"broken hook", "unknown error"}));
    EXPECT_TRUE(log.Contains("[error] Unhandled exception: broken hook"));
  }
  Log::ClearUnhandledErrors();
}
