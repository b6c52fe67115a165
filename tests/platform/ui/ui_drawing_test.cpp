/*
 * Draws UI elements with a real renderer and probes single pixels of the captured picture. A test
 * changes fields on an image, text, canvas or canvas group and calls Draw, which captures the
 * screen anew, so no frame has to be run by hand between a change and its check. Probe points are
 * screen pixels with y counted downwards, and places where nothing is drawn are expected to be
 * black.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/render/render_test_support.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

namespace Kiln {
namespace {

using RenderTest::ColorNear;
const Color kRed = Color::FromHex(0xFF0000);

class UiDrawingTest : public UiTest::UiFixture {
 protected:
  // The flag reaches EngineWithRenderer through the fixture and asks for the renderer that Draw
  // captures from.
  UiDrawingTest() : UiFixture(true) {}
  // A red 200x100 image in the middle of the screen (x 260..460, y 590..690).
  Image& RedImage() {
    auto& image = Element("image", {200, 100}).Owner().AddComponent<Image>();
    image.color = kRed;
    return image;
  }
  PixelBuffer Draw() { return _engine->Render().Capture(); }
};

TEST_F(UiDrawingTest, AFilledImageDrawsOnlyItsFilledPart) {
  struct Case {
    const char* name;
    FillMethod method;
    FillOrigin origin;
    SpriteShape shape;
    Vec2 filled, empty;  // probe points
  };
  // At half fill the image splits at x 360 or y 640, and the probes lie well to either side of
  // that edge. Start means left or bottom: filled vertically from Start, the lower half y 640..690
  // is red, so (360, 680) is lit and (360, 600) is not.
  const Case cases[] = {
      {"horizontal from the left", FillMethod::Horizontal, FillOrigin::Start, SpriteShape::Rect, {300, 640}, {420, 640}},
      {"horizontal from the right", FillMethod::Horizontal, FillOrigin::End, SpriteShape::Rect, {420, 640}, {300, 640}},
      {"vertical from the bottom", FillMethod::Vertical, FillOrigin::Start, SpriteShape::Rect, {360, 680}, {360, 600}},
      {"vertical from the top", FillMethod::Vertical, FillOrigin::End, SpriteShape::Rect, {360, 600}, {360, 680}},
      {"rounded, from the left", FillMethod::Horizontal, FillOrigin::Start, SpriteShape::RoundedRect, {300, 640},
       {420, 640}},
  };
  // One image serves all the cases, so each case must set method, origin and sprite again, or it
  // would inherit them from the case before.
  Image& image = RedImage();
  image.type = ImageType::Filled;
  image.SetFillAmount(0.5f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    image.fillMethod = c.method;
    image.fillOrigin = c.origin;
    image.SetSprite(c.shape == SpriteShape::RoundedRect ? Sprite::RoundedRect(0.2f) : Sprite::Shape(SpriteShape::Rect));
    PixelBuffer pixels = Draw();
    EXPECT_TRUE(ColorNear(pixels.At(static_cast<int>(c.filled.x), static_cast<int>(c.filled.y)), kRed));
    EXPECT_TRUE(ColorNear(pixels.At(static_cast<int>(c.empty.x), static_cast<int>(c.empty.y)), kBlack));
  }
  image.SetSprite(Sprite::Shape(SpriteShape::Rect));
  // Amounts above 1 are clamped on setting. The probe at (455, 685) is near the lower right
  // corner, which the half fill from the left in the last case would leave black.
  image.SetFillAmount(1.5f);
  EXPECT_EQ(image.FillAmount(), 1.0f);
  EXPECT_TRUE(ColorNear(Draw().At(455, 685), kRed));
}

TEST_F(UiDrawingTest, AFillAmountThatIsNoNumberShowsAnEmptyImage) {
  Image& image = RedImage();
  image.type = ImageType::Filled;
  image.SetSprite(Sprite::RoundedRect(0.2f));
  // Comparisons with NaN are false, so a plain range check can let it through; the setter has to
  // turn it into 0 before it reaches the fill geometry.
  image.SetFillAmount(std::numeric_limits<float>::quiet_NaN());  // e.g. a progress of 0 out of 0
  EXPECT_EQ(image.FillAmount(), 0.0f);
  EXPECT_TRUE(ColorNear(Draw().At(360, 640), kBlack));
}

TEST_F(UiDrawingTest, CanvasGroupsMultiplyTheAlphaOfEverythingBelow) {
  Image& image = RedImage();
  auto& outer = _canvas.AddComponent<CanvasGroup>();
  outer.alpha = 0.5f;
  EXPECT_TRUE(ColorNear(Draw().At(360, 640), {0.5f, 0, 0, 1}, 4.0f / 255.0f));
  // The image's own group multiplies with the canvas's: 0.5 * 0.5 leaves a quarter of the red over
  // black.
  image.Owner().AddComponent<CanvasGroup>().alpha = 0.5f;
  EXPECT_TRUE(ColorNear(Draw().At(360, 640), {0.25f, 0, 0, 1}, 4.0f / 255.0f));
  // A zero further up hides the image whatever its own group says.
  outer.alpha = 0.0f;
  EXPECT_TRUE(ColorNear(Draw().At(360, 640), kBlack));
}

TEST_F(UiDrawingTest, LaterSiblingsAndHigherCanvasesDrawOnTop) {
  RedImage();
  auto& green = Element("green", {100, 100}).Owner().AddComponent<Image>();
  green.color = Color::FromHex(0x00FF00);
  // Green was created after red under the same parent, so it covers the middle; moving it to first
  // sibling puts it underneath.
  EXPECT_TRUE(ColorNear(Draw().At(360, 640), green.color));
  green.Owner().GetTransform().SetAsFirstSibling();
  EXPECT_TRUE(ColorNear(Draw().At(360, 640), kRed));

  GameObject& overlay = _engine.Create("Overlay");
  // Blue fills the whole screen, so the probe shows which canvas is on top. Below the fixture's
  // canvas it is hidden by red, and raising the order to 1 takes effect at the next capture.
  overlay.AddComponent<Canvas>().sortingOrder = -1;
  auto& blue = Element("blue", {720, 1280}, &overlay).Owner().AddComponent<Image>();
  blue.color = Color::FromHex(0x0000FF);
  EXPECT_TRUE(ColorNear(Draw().At(360, 640), kRed));
  overlay.GetComponent<Canvas>()->sortingOrder = 1;
  EXPECT_TRUE(ColorNear(Draw().At(360, 640), blue.color));
}

TEST_F(UiDrawingTest, TextIsDrawnInsideItsRectByItsAlignment) {
  auto& text = Element("label", {400, 100}).Owner().AddComponent<Text>();
  text.text = "Level 12";
  text.fontSize = 60;
  text.alignment = TextAnchor::MiddleLeft;
  PixelBuffer pixels = Draw();
  int lit = 0, litRightHalf = 0;
  // Scans the label's rect, x 160..559 and y 590..689. The second count takes only pixels from x
  // 460 on, the last 100 columns, which left aligned text of this size must leave empty.
  for (int y = 590; y < 690; ++y) {
    for (int x = 160; x < 560; ++x) {
      bool on = !ColorNear(pixels.At(x, y), kBlack);
      lit += on;
      litRightHalf += on && x >= 460;
    }
  }
  EXPECT_GT(lit, 500);
  EXPECT_EQ(litRightHalf, 0);
}

}  // namespace
}  // namespace Kiln
