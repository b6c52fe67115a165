/*
 * Pins down how the 2D camera maps between world units, with y up, and screen pixels, with y down
 * from the top. Known points are checked in both directions, then round trips, the visible
 * rectangle and the refusal of unusable sizes.
 */
#include "platform/render/camera_2d.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Kiln {
namespace {

void ExpectVecNear(Vec2 actual, Vec2 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST(Camera2DTest, KnownPointsMapWithYFlipped) {
  Camera2D camera({720.0f, 1280.0f}, 5.0f);  // 128 px per unit
  // The scale is 1280 / (2 * 5) = 128. World (3, 0) is one unit right of and one above the camera,
  // so it lands at 360 + 128 = 488 and 640 - 128 = 512.
  camera.SetPosition({2.0f, -1.0f});
  struct Case {
    Vec2 world;
    Vec2 screen;
  };
  const Case cases[] = {
      {{2.0f, -1.0f}, {360.0f, 640.0f}},   // camera centre -> screen centre
      {{2.0f, 4.0f}, {360.0f, 0.0f}},      // top edge: +orthographic size
      {{2.0f, -6.0f}, {360.0f, 1280.0f}},  // bottom edge
      {{3.0f, 0.0f}, {488.0f, 512.0f}},    // right and up -> right and towards the top
      {{-0.8125f, -1.0f}, {0.0f, 640.0f}}, // left edge: half width 2.8125 units
  };
  for (const Case& c : cases) {
    ExpectVecNear(camera.WorldToScreen(c.world), c.screen);
    ExpectVecNear(camera.ScreenToWorld(c.screen), c.world);
  }
}

TEST(Camera2DTest, WorldToScreenToWorldRoundTrips) {
  struct Case {
    Vec2 position;
    float size;
    Vec2 viewport;
  };
  const Case cameras[] = {{{0, 0}, 5.0f, {720, 1280}}, {{-3.5f, 12.25f}, 2.0f, {540, 960}}, {{100, -40}, 50.0f, {1280, 720}}};
  const Vec2 points[] = {{0, 0}, {1.5f, -2.25f}, {-7, 9}, {1000, -1000}};
  for (const Case& c : cameras) {
    Camera2D camera(c.viewport, c.size);
    camera.SetPosition(c.position);
    // The tolerance is ten times the default because coordinates near 1000 leave a float fewer
    // digits for the fraction.
    for (Vec2 p : points) ExpectVecNear(camera.ScreenToWorld(camera.WorldToScreen(p)), p, 1e-2f);
  }
}

TEST(Camera2DTest, VisibleWorldRectFollowsAspectAndPosition) {
  Camera2D camera({720.0f, 1280.0f}, 5.0f);
  camera.SetPosition({1.0f, 2.0f});
  Rect visible = camera.VisibleWorldRect();
  EXPECT_FLOAT_EQ(visible.height, 10.0f);
  // The width follows from the height and the aspect: 10 * 720 / 1280 = 5.625.
  EXPECT_FLOAT_EQ(visible.width, 5.625f);
  ExpectVecNear(visible.Center(), {1.0f, 2.0f});
  // Its corners are the screen's corners: bottom-left world is the screen's lower-left.
  ExpectVecNear(camera.WorldToScreen(visible.Min()), {0.0f, 1280.0f});
  ExpectVecNear(camera.WorldToScreen(visible.Max()), {720.0f, 0.0f});
}

TEST(Camera2DTest, RejectsSizesThatWouldDivideByZero) {
  Camera2D camera;
  EXPECT_THROW(camera.SetOrthographicSize(0.0f), std::invalid_argument);
  EXPECT_THROW(camera.SetOrthographicSize(-1.0f), std::invalid_argument);
  EXPECT_THROW(camera.SetViewportSize({0.0f, 100.0f}), std::invalid_argument);
  // 5 is the default size, so the refused calls must have left it unchanged.
  EXPECT_FLOAT_EQ(camera.OrthographicSize(), 5.0f);
}

}  // namespace
}  // namespace Kiln
