/*
 * Checks how anchors, pivot, anchored position and size delta combine into a screen rect, and how
 * a parent, a new parent or a grid layout changes it. Elements hang under the fixture's 720x1280
 * canvas, where y points up, while screen rects count y down from the top, so moving an element up
 * lowers its rect's y. Most tests set the fields and read ScreenRect straight away, with no frame
 * run in between.
 */
#include "platform/ui/rect_transform.h"

#include <gtest/gtest.h>

#include "platform/ui/grid_layout_group.h"
#include "ui_fixture.h"

namespace Kiln {
namespace {

class RectTransformTest : public UiTest::UiFixture {};

void ExpectRect(const Rect& actual, const Rect& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.width, expected.width, 1e-3f);
  EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

TEST_F(RectTransformTest, AnchorsPivotPositionAndSizeGiveTheScreenRect) {
  struct Case {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    Rect screen;
  };
  // On each axis the size is the anchor span times the parent's size, plus sizeDelta. The bottom
  // bar is 720 + 0 wide and 0 + 100 high; its pivot is on its lower edge, 10 above the canvas
  // bottom at screen y 1270, so its top is at 1170.
  const Case cases[] = {
      {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 100}, {310, 590, 100, 100}},
      {"centred, moved up", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {10, 40}, {100, 100}, {320, 550, 100, 100}},
      {"upper left corner", {0, 1}, {0, 1}, {0, 1}, {20, -30}, {200, 80}, {20, 30, 200, 80}},
      {"stretched with a margin", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-40, -40}, {20, 20, 680, 1240}},
      {"bottom bar", {0, 0}, {1, 0}, {.5f, 0}, {0, 10}, {0, 100}, {0, 1170, 720, 100}},
      {"pivot at the right", {.5f, .5f}, {.5f, .5f}, {1, .5f}, {0, 0}, {100, 100}, {260, 590, 100, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RectTransform& rect = Element(c.name, c.sizeDelta);
    rect.anchorMin = c.anchorMin;
    rect.anchorMax = c.anchorMax;
    rect.pivot = c.pivot;
    rect.SetAnchoredPosition(c.position);
    ExpectRect(rect.ScreenRect(), c.screen);
  }
}

TEST_F(RectTransformTest, ChildrenAreAnchoredInTheirParentsRect) {
  RectTransform& panel = Element("panel", {400, 400});
  panel.SetAnchoredPosition({100, 0});
  RectTransform& badge = Element("badge", {50, 50}, &panel.Owner());
  // The panel covers x 260..660 and y 440..840 on screen. The badge's upper right corner lies 10
  // inside the panel's, at (650, 450), so its left edge is at 600.
  badge.anchorMin = badge.anchorMax = badge.pivot = {1, 1};
  badge.SetAnchoredPosition({-10, -10});
  ExpectRect(badge.ScreenRect(), {600, 450, 50, 50});
  EXPECT_EQ(badge.GetCanvas(), _canvas.GetComponent<Canvas>());
  EXPECT_EQ(badge.ParentRect(), &panel);

  // The parent's scale scales the child and its offset from the parent's pivot.
  panel.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
  // The panel shrinks around its centre (460, 640) to x 360..560 and y 540..740. The inset of 10
  // becomes 5 and the badge 25 wide, so x is 560 - 5 - 25 = 530.
  ExpectRect(badge.ScreenRect(), {530, 545, 25, 25});
}

TEST_F(RectTransformTest, LocalPositionAndAnchoredPositionDescribeTheSamePlacement) {
  RectTransform& rect = Element("corner", {200, 80});
  rect.anchorMin = rect.anchorMax = rect.pivot = {0, 1};
  rect.SetAnchoredPosition({20, -30});
  // Local position runs from the canvas centre to the element's pivot, here -360 + 20 and 640 -
  // 30.
  EXPECT_EQ(rect.LocalPosition(), Vec2(-340, 610));
  EXPECT_EQ(rect.GetTransform().LocalPosition().XY(), Vec2(-340, 610));

  // Moved through the Transform, as layout code does.
  rect.GetTransform().SetLocalPosition({-300, 600, 0});
  EXPECT_EQ(rect.AnchoredPosition(), Vec2(60, -40));
  ExpectRect(rect.ScreenRect(), {60, 40, 200, 80});
}

TEST_F(RectTransformTest, ReparentingThatKeepsTheWorldPlacementKeepsTheScreenRect) {
  RectTransform& holder = Element("holder", {720, 1280});
  holder.SetAnchoredPosition({-720, 0});
  RectTransform& page = Element("page", {300, 300});
  page.SetAnchoredPosition({50, 50});
  Rect before = page.ScreenRect();
  page.GetTransform().SetParent(&holder.GetTransform(), true);
  ExpectRect(page.ScreenRect(), before);
  // The holder's centre is 720 left of the canvas centre, so the same place is 50 + 720 from it.
  EXPECT_EQ(page.AnchoredPosition(), Vec2(770, 50));
}

TEST_F(RectTransformTest, GridLaysOutActiveChildrenRowByRowFromTheUpperLeft) {
  RectTransform& page = Element("page", {720, 600});
  auto& grid = page.Owner().AddComponent<GridLayoutGroup>();
  grid.cellSize = {200, 100};
  grid.spacing = {20, 10};
  grid.childAlignment = TextAnchor::UpperCenter;
  std::vector<RectTransform*> items;
  for (int i = 0; i < 6; ++i) items.push_back(&Element("item" + std::to_string(i), {10, 10}, &page.Owner()));
  // An inactive child takes up no cell, so item3 moves into the third one and the entry for item2
  // below stays empty and unchecked.
  items[2]->Owner().SetActive(false);

  // Three columns fit in 720; the 640 wide block is centred.
  grid.LayoutNow();
  const Rect flexible[] = {{40, 340, 200, 100}, {260, 340, 200, 100}, {}, {480, 340, 200, 100},
                           {40, 450, 200, 100}, {260, 450, 200, 100}};
  for (int i : {0, 1, 3, 4, 5}) {
    SCOPED_TRACE(i);
    ExpectRect(items[i]->ScreenRect(), flexible[i]);
  }

  grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid.constraintCount = 2;
  grid.childAlignment = TextAnchor::UpperLeft;
  grid.padding.left = 5;
  grid.padding.top = 7;
  _engine->RunFrame();  // layout also runs after every frame
  // With two columns, item5 is the fifth active child and starts the third row: two steps of 100 +
  // 10 below the padded top, 340 + 7.
  ExpectRect(items[5]->ScreenRect(), {5, 347 + 220, 200, 100});
  ExpectRect(items[4]->ScreenRect(), {225, 347 + 110, 200, 100});
}

}  // namespace
}  // namespace Kiln
