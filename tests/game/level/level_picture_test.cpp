// The drawn frame of a level full of balls, compared with a picture of the same frame taken when
// every renderer was still drawn one by one, in sorting order, with the background filled row by
// row: culling, gathering balls of one look and the cached background must not change how it looks
// (a channel may be three levels off where SDL rounds a blend differently, see below).
// CB_WRITE_PICTURES=1 writes the picture anew instead (after a deliberate change of the looks).
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/level_composition.h"
#include "game/game_service_interface.h"
#include "game/level/spawned_ball.h"
#include "platform/engine/engine.h"
#include "platform/render/sprite_renderer.h"
#include "support/temp_dir.h"

namespace {

const std::string kPicture = CB_TEST_PICTURES "/level_frame_with_balls.png";

// Level 1 at the game's window size, with a block of overlapping balls in three colours in turn,
// wider than the view and reaching below it, in the frame they appear: nothing random decides it.
class LevelPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Kiln::EngineOptions options;
    options.dataDir = _dir.Path();
    options.renderer = true;
    options.render.headless = true;
    engine = std::make_unique<Kiln::Engine>(options);
    App::ComposeForLevels(*engine, CB_ASSETS_DIR);
    Kiln::Container& project = engine->ProjectContainer();
    project.Resolve<Game::IGameService>()->TryStartLevel(0);
    engine->RunFrame();

    const Kiln::Color colors[] = {Kiln::Color::FromHex(0xE84A5F), Kiln::Color::FromHex(0x2A9D8F),
                                  Kiln::Color::FromHex(0xF4A261)};
    auto& factory = *engine->Scenes().ActiveScene()->GetContainer()->Resolve<App::Level::SpawnedBall::Factory>();
    // Below the platform, clear of its explosive balls.
    for (int i = 0; i < 960; ++i) {
      App::Level::SpawnedBall& ball = factory.Create();
      ball.GetTransform().SetPosition({-12.0f + 0.3f * static_cast<float>(i % 80), -11.0f + 0.3f * static_cast<float>(i / 80), 0});
      ball.Owner().GetComponentInChildren<Kiln::SpriteRenderer>()->color = colors[i % 3];
    }
    engine->RunFrame();
  }

  TestSupport::TempDir _dir;
  std::unique_ptr<Kiln::Engine> engine;
};

TEST_F(LevelPictureTest, TheDrawnFrameLooksAsItDidWhenEveryRendererWasDrawnOneByOne) {
  // As a frame after the first is drawn: the stars are copied from their textures by then.
  engine->Render().Capture();
  Kiln::PixelBuffer frame = engine->Render().Capture();
  if (std::getenv("CB_WRITE_PICTURES")) {
    engine->Render().Device().SaveScreenshot(kPicture);
    GTEST_SKIP() << "wrote " << kPicture;
  }
  SDL_Surface* loaded = IMG_Load(kPicture.c_str());
  ASSERT_NE(loaded, nullptr) << kPicture << ": " << IMG_GetError();
  SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(picture, nullptr);
  ASSERT_EQ(picture->w, frame.width);
  ASSERT_EQ(picture->h, frame.height);

  // Tolerance: three levels (of 255) in a channel. Rounded rectangles and texts are blended from
  // textures that carry their colour, no longer from white ones tinted as they are copied, and SDL's
  // software blitter rounds the two blends of a partly covered edge pixel differently (about 250
  // pixels at the rims of the platform and the progress track and at the glyphs' edges, two levels
  // at most). The stars are copied from a texture their triangles were blended into, so their
  // feathered rims are rounded twice (about 140 pixels, three levels at most). A change of look
  // moves far more than that.
  constexpr int kTolerance = 3;
  auto near = [](const uint8_t* a, const uint8_t* b) {
    return std::equal(a, a + 4, b, [](uint8_t x, uint8_t y) { return std::abs(x - y) <= kTolerance; });
  };
  int differing = 0;
  std::string first;
  for (int y = 0; y < frame.height; ++y) {
    const auto* row = static_cast<const uint8_t*>(picture->pixels) + y * picture->pitch;
    for (int x = 0; x < frame.width; ++x) {
      const uint8_t* expected = row + 4 * x;
      const uint8_t* actual = frame.rgba.data() + 4 * (static_cast<size_t>(y) * frame.width + x);
      if (near(expected, actual)) continue;
      if (differing++ == 0) {
        first = "(" + std::to_string(x) + ", " + std::to_string(y) + "): rgba " + std::to_string(actual[0]) + " " +
                std::to_string(actual[1]) + " " + std::to_string(actual[2]) + " " + std::to_string(actual[3]) +
                ", expected " + std::to_string(expected[0]) + " " + std::to_string(expected[1]) + " " +
                std::to_string(expected[2]) + " " + std::to_string(expected[3]);
      }
    }
  }
  SDL_FreeSurface(picture);
  EXPECT_EQ(differing, 0) << "pixels differ by more than " << kTolerance << ", the first at " << first;
}

}  // namespace
