/*
 * Feeds synthetic mouse and touch events into Input and checks the state it shows after each
 * frame. Injected events wait until the frame loop runs; the frame then turns them into touches
 * with a phase, a position and a finger id, and into mouse state. The tests cover the life of a
 * touch, several events in one frame, the numbering of fingers, and how mouse and touch stand in
 * for each other.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/clock.h"
#include "platform/core/frame_loop.h"
#include "platform/input/input.h"

using namespace Kiln;

namespace {

class InputTest : public ::testing::Test {
 protected:
  void Frame() {
    clock.Advance(1.0 / 60.0);
    loop.RunFrame();
  }
  // A wrong count is recorded without stopping the test; with no touch at all, GetTouch then
  // throws std::out_of_range.
  const Touch& Only() {
    EXPECT_EQ(input.TouchCount(), 1);
    return input.GetTouch(0);
  }

  SteppedClock clock;
  FrameLoop loop{clock};
  // Platform events are switched off, so real mouse or touch activity on the machine cannot
  // disturb the injected sequence.
  Input input{loop, {.pumpPlatformEvents = false}};
};

TEST_F(InputTest, MouseActsAsTheFirstFingerThroughEveryPhase) {
  input.InjectMouseButton(0, true, {100.0f, 200.0f});
  Frame();
  EXPECT_EQ(Only().phase, TouchPhase::Began);
  EXPECT_EQ(Only().fingerId, 0);
  EXPECT_EQ(Only().position, Vec2(100.0f, 200.0f));
  EXPECT_TRUE(input.GetMouseButton(0));
  EXPECT_TRUE(input.GetMouseButtonDown(0));

  input.InjectMouseMove({104.0f, 190.0f});
  input.InjectMouseMove({110.0f, 185.0f});
  Frame();
  EXPECT_EQ(Only().phase, TouchPhase::Moved);
  // Both moves fall into one frame and are merged: the delta runs from the press at (100, 200) to
  // the last position (110, 185), which gives (10, -15).
  EXPECT_EQ(Only().deltaPosition, Vec2(10.0f, -15.0f));
  EXPECT_FALSE(input.GetMouseButtonDown(0));

  Frame();
  EXPECT_EQ(Only().phase, TouchPhase::Stationary);
  EXPECT_EQ(Only().deltaPosition, Vec2());
  EXPECT_EQ(input.MousePosition(), Vec3(110.0f, 185.0f, 0.0f));

  input.InjectMouseButton(0, false, {110.0f, 185.0f});
  Frame();
  EXPECT_EQ(Only().phase, TouchPhase::Ended);
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  Frame();
  EXPECT_EQ(input.TouchCount(), 0);
  EXPECT_FALSE(input.GetMouseButton(0));
}

TEST_F(InputTest, PressAndReleaseWithinOneFrameKeepsBothPhases) {
  // Three events for one finger arrive before a single frame. They are spread over the next
  // frames, one phase each, since merging them would lose the tap.
  input.InjectTouch(TouchAction::Down, 3, {10.0f, 10.0f});
  input.InjectTouch(TouchAction::Up, 3, {10.0f, 10.0f});
  input.InjectTouch(TouchAction::Down, 3, {50.0f, 50.0f});
  std::vector<TouchPhase> phases;
  for (int i = 0; i < 4; ++i) {
    Frame();
    // A frame without a touch would also be noted as Stationary; the position check after the loop
    // proves that the second touch is still there.
    phases.push_back(input.TouchCount() ? input.GetTouch(0).phase : TouchPhase::Stationary);
  }
  EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended, TouchPhase::Began,
                                             TouchPhase::Stationary}));
  EXPECT_EQ(input.GetTouch(0).position, Vec2(50.0f, 50.0f));
}

TEST_F(InputTest, TwoFingersInOneFrameComeInIndexOrderAndDriveTheMouse) {
  input.InjectTouch(TouchAction::Down, 7, {100.0f, 100.0f});
  input.InjectTouch(TouchAction::Down, 2, {300.0f, 400.0f});
  Frame();
  ASSERT_EQ(input.TouchCount(), 2);
  // Finger ids are given out in order of arrival, so the injected ids 7 and 2 become 0 and 1.
  EXPECT_EQ(input.GetTouch(0).fingerId, 0);
  EXPECT_EQ(input.GetTouch(0).position, Vec2(100.0f, 100.0f));
  EXPECT_EQ(input.GetTouch(1).fingerId, 1);
  EXPECT_EQ(input.GetTouch(1).position, Vec2(300.0f, 400.0f));
  EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Began);
  // As on a phone, the mouse follows the first finger.
  EXPECT_TRUE(input.GetMouseButton(0));
  EXPECT_EQ(input.MousePosition(), Vec3(100.0f, 100.0f, 0.0f));
  EXPECT_THROW(input.GetTouch(2), std::out_of_range);

  // The first finger lifts; the second keeps its id, and a new finger takes the free one.
  input.InjectTouch(TouchAction::Up, 7, {100.0f, 100.0f});
  Frame();
  input.InjectTouch(TouchAction::Down, 9, {5.0f, 5.0f});
  Frame();
  ASSERT_EQ(input.TouchCount(), 2);
  // Touches are listed by age and not by id: the remaining finger 1 comes first, and the newcomer
  // with the reused id 0 follows.
  EXPECT_EQ(input.GetTouch(0).fingerId, 1);
  EXPECT_EQ(input.GetTouch(1).fingerId, 0);
}

TEST_F(InputTest, MouseIsNoFingerWhileARealFingerTouches) {
  input.InjectTouch(TouchAction::Down, 1, {100.0f, 100.0f});
  Frame();
  input.InjectMouseButton(0, true, {600.0f, 600.0f});
  Frame();
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).position, Vec2(100.0f, 100.0f));
}

}  // namespace
