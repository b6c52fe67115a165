/*
 * Checks the order in which renderers are drawn: by sorting order, then creation, except that one
 * may move up to join others of its look when it overlaps nothing it passes. Each case describes a
 * frame as short names with positions; Arranged turns it into draw items, has them arranged and
 * joins the resulting names into a string to compare.
 */
#include "platform/render/draw_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/sprite_renderer.h"

using namespace Kiln;

namespace {

// A renderer of the test frame: its name (one letter a look, "?" one that may draw anywhere),
// its sorting order, and its square footprint (centre and side, in pixels of a 100 x 100 screen).
struct Drawn {
  std::string name;
  int order;
  Vec2 center;
  float side = 10.0f;
};

std::string Arranged(const std::vector<Drawn>& frame) {
  // Only the addresses matter, to tell items apart, so the renderers are shared by all cases; a
  // frame may hold at most 16.
  static std::vector<SpriteRenderer> renderers(16);
  std::vector<DrawItem> items;
  for (size_t i = 0; i < frame.size(); ++i) {
    const Drawn& d = frame[i];
    std::optional<ScreenFootprint> footprint;
    if (d.name[0] != '?') {
      // The letter's code serves as the look, so A1 and A2 share one. Look 0, for "_", is never
      // gathered; "?" gets no footprint at all.
      footprint = ScreenFootprint{Rect::FromCenter(d.center, {d.side, d.side}),
                                  d.name[0] == '_' ? 0u : static_cast<uint64_t>(d.name[0])};
    }
    items.push_back({0, d.order, i, &renderers[i], footprint});
  }
  DrawOrder order;
  std::string result;
  for (Renderer* r : order.Arrange(items, {100.0f, 100.0f})) {
    // The pointer's distance from the first renderer is the index of its frame entry.
    const Drawn& d = frame[static_cast<size_t>(static_cast<SpriteRenderer*>(r) - renderers.data())];
    result += (result.empty() ? "" : " ") + d.name;
  }
  return result;
}

}  // namespace

TEST(DrawOrderTest, RenderersOfOneLookGoTogetherWhereNoOtherLookBetweenThemOverlapsThem) {
  struct Case {
    const char* what;
    std::vector<Drawn> frame;  // in creation order
    const char* expected;
  };
  // In the "last group" case B2 passes A2 to join B1, and A3 then joins A2 rather than A1. At the
  // edges, a centre of -20 with side 10 spans -25 to -15 and is left out, while -3 spans -8 to 2
  // and is drawn.
  const Case cases[] = {
      {"apart: the later one moves up", {{"A1", 0, {10, 10}}, {"B1", 0, {50, 50}}, {"A2", 0, {90, 90}}}, "A1 A2 B1"},
      {"overlapping what lies between: kept", {{"A1", 0, {10, 10}}, {"B1", 0, {50, 50}}, {"A2", 0, {55, 55}}},
       "A1 B1 A2"},
      {"overlapping only its own look: moves up", {{"A1", 0, {10, 10}}, {"B1", 0, {90, 10}}, {"A2", 0, {14, 12}}},
       "A1 A2 B1"},
      {"joins the last group of its look",
       {{"A1", 0, {10, 10}}, {"B1", 0, {50, 50}}, {"A2", 0, {52, 52}}, {"B2", 0, {90, 90}}, {"A3", 0, {10, 90}}},
       "A1 B1 B2 A2 A3"},
      {"another sorting order: never mixed", {{"A1", 0, {10, 10}}, {"B1", 1, {50, 50}}, {"A2", 1, {90, 90}}},
       "A1 B1 A2"},
      {"sorting order before creation", {{"B1", 1, {50, 50}}, {"A1", 0, {10, 10}}}, "A1 B1"},
      {"one that may draw anywhere is crossed by none", {{"A1", 0, {10, 10}}, {"?", 0, {}}, {"A2", 0, {90, 90}}},
       "A1 ? A2"},
      {"a look of its own: never gathered", {{"_1", 0, {10, 10}}, {"B1", 0, {50, 50}}, {"_2", 0, {90, 90}}},
       "_1 B1 _2"},
      {"off the screen: left out", {{"A1", 0, {-20, 50}}, {"A2", 0, {50, 130}}, {"A3", 0, {50, 50}}, {"?", 0, {}}},
       "A3 ?"},
      {"partly on the screen: drawn", {{"A1", 0, {-3, 50}}, {"A2", 0, {50, 104}}}, "A1 A2"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Arranged(c.frame), c.expected) << c.what;
  }
}
