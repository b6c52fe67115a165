/*
 * Checks what a body entering the water sets off: a sound, drops and bubbles whose strength
 * follows the splash power, and the slow bobbing of the surface level. The power is 0.1 times the
 * falling speed times the mass, and it sets the volume, the particle sizes and the drops' gravity.
 * Splash objects are made once and reused in a ring, with NextSplash naming the one to use next.
 * Rising or very slow bodies ripple the surface but use no splash object.
 */
#include <cmath>

#include "water_scene_fixture.h"

namespace WaterTests {
namespace {

using WaterEffectsTest = WaterSceneTest;

// Any of the splash sounds is accepted, because the test does not rely on which one is picked. The
// range check needs their enum values to stay next to each other.
bool IsSplashSound(Services::Audio::AudioSourceType type) {
  return static_cast<int>(type) >= static_cast<int>(Services::Audio::AudioSourceType::WaterSplash0) &&
         static_cast<int>(type) <= static_cast<int>(Services::Audio::AudioSourceType::WaterSplash6);
}

TEST_F(WaterEffectsTest, MakesTheRingOfSplashObjectsUnderASplashContainer) {
  Load(3);
  GameObject* container = GameObject::Find("Splash Container");
  ASSERT_NE(container, nullptr);
  EXPECT_EQ(container->GetTransform().ChildCount(), 3);
  ASSERT_EQ(effects->SplashCache().size(), 3u);
  // Each copy plays through its own particle systems.
  EXPECT_EQ(&Drops(0).Owner().GetTransform().Parent()->Owner(), &effects->SplashCache()[0]->Owner());
  EXPECT_NE(&Drops(0), &Drops(1));
}

TEST_F(WaterEffectsTest, FallingAtFiveWithMassOneSplashesWithPowerHalf) {
  Load();
  Ball(0.5f, kWaterPosition.y + 0.8f, {0.0f, -5.0f});
  ASSERT_TRUE(RunUntilSplash());

  ASSERT_EQ(audio->requested.size(), 1u);
  EXPECT_TRUE(IsSplashSound(audio->requested[0]));
  // The power is 0.1 * 5 * 1 = 0.5, and the volume equals it.
  EXPECT_NEAR(audio->sources[0]->Source().Volume(), 0.5f, 1e-3f);
  EXPECT_NEAR(audio->sources[0]->Source().Pitch(), 2.0f, 1e-2f);
  EXPECT_TRUE(audio->sources[0]->HasBeenPlayed());

  std::vector<Particle> drops, bubbles;
  // Asserting the count also makes sure that the loops below have particles to look at.
  ASSERT_EQ(Drops(0).GetParticles(drops), 15);
  ASSERT_EQ(Bubbles(0).GetParticles(bubbles), 15);
  EXPECT_FLOAT_EQ(Drops(0).gravityModifier, 1.5f * 0.5f);
  for (const Particle& drop : drops) {
    // Size grows with the square root of the power, 0.2 * 0.707 = 0.141 here, while gravity and
    // sideways speed scale with the power itself.
    EXPECT_NEAR(drop.startSize, 0.2f * std::sqrt(0.5f), 1e-5f);
    EXPECT_LE(std::abs(drop.velocity.x), 4.0f * 0.5f + 1e-4f);
    EXPECT_LE(drop.remainingLifetime, 100.0f);
    // Turned along its flight: to the right for drops flying right (gravity leaves x alone).
    EXPECT_EQ(drop.rotation > 0.0f, drop.velocity.x > 0.0f);
  }
  for (const Particle& bubble : bubbles) EXPECT_NEAR(bubble.startSize, 0.1f * std::sqrt(0.5f), 1e-5f);

  // Placed at the centre of the ball's box, below its bottom by the offset.
  const Vec3 at = effects->SplashCache()[0]->GetTransform().Position();
  EXPECT_NEAR(at.x, 0.5f, 1e-4f);
  EXPECT_NEAR(at.y, kWaterPosition.y - 0.2f, 0.15f);  // the ball's bottom has just crossed the surface
  EXPECT_EQ(effects->NextSplash(), 1);
}

TEST_F(WaterEffectsTest, SplashObjectsAreUsedInARing) {
  Load(3);
  for (int i = 0; i < 4; ++i) {
    Ball(-1.5f + i, kWaterPosition.y + 0.8f, {0.0f, -5.0f});
    ASSERT_TRUE(RunUntilSplash());
    // With three objects the index runs 1, 2, 0, 1 over the four balls.
    EXPECT_EQ(effects->NextSplash(), (i + 1) % 3);
    engine->Advance(3.1);  // let the surface settle, so the next entry is seen afresh
  }
  EXPECT_EQ(audio->requested.size(), 4u);
  // The fourth splash reused the first object, at the fourth ball; its drops keep the
  // authored gravity factor scaled once, not compounded.
  EXPECT_NEAR(effects->SplashCache()[0]->GetTransform().Position().x, 1.5f, 1e-4f);
  // Scaling the already scaled value again would give 1.5 * 0.5 * 0.5 = 0.375 instead of 0.75.
  EXPECT_FLOAT_EQ(Drops(0).gravityModifier, 1.5f * 0.5f);
}

// The start offset is measured from the water surface, so a negative one starts the ball below it.
struct NoSplashCase {
  const char* name;
  float startOffset;
  Vec2 velocity;
};

class WaterNoSplashTest : public WaterSceneTest, public ::testing::WithParamInterface<NoSplashCase> {};

TEST_P(WaterNoSplashTest, MakesNoSplashButTheSurfaceStillRipples) {
  Load();
  Ball(0.0f, kWaterPosition.y + GetParam().startOffset, GetParam().velocity);
  // The surface has to react first; otherwise the empty counts below would also hold for a ball
  // that never arrived.
  ASSERT_TRUE(RunUntilSplash(400));
  EXPECT_TRUE(audio->requested.empty());
  EXPECT_EQ(Drops(0).ParticleCount(), 0);
  EXPECT_EQ(Bubbles(0).ParticleCount(), 0);
  EXPECT_EQ(effects->NextSplash(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, WaterNoSplashTest,
                         ::testing::Values(NoSplashCase{"Rising", -5.0f, {0.0f, 5.0f}},
                                           // Power 0.1 x 0.5 x 1 = 0.05, under the threshold.
                                           NoSplashCase{"Slow", 0.62f, {0.0f, -0.5f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WaterEffectsTest, TheSurfaceBobsBelowItsAuthoredLevelAndNeverAbove) {
  Load();
  auto* effector = water->Owner().GetComponent<BuoyancyEffector2D>();
  // Both start values lie outside the range on the far side, so the first reading replaces them.
  float lowest = 0.0f;
  float highest = -100.0f;
  for (int i = 0; i < 150; ++i) {
    engine->RunFrame();
    lowest = std::min(lowest, effector->SurfaceLevel());
    highest = std::max(highest, effector->SurfaceLevel());
  }
  // The level has to stay between -2 and -1 and also come within 0.01 of both ends, so a surface
  // that stands still or swings too little fails as well.
  EXPECT_LE(highest, -1.0f);
  EXPECT_GT(highest, -1.01f);
  EXPECT_LT(lowest, -1.99f);
  EXPECT_GE(lowest, -2.0f);
}

TEST(Water2DSplashFXTest, AngleFromUpSignedByTheSideOfX) {
  struct Case {
    Vec2 direction;
    float degrees;
  };
  // The sign comes from x, so straight down gives 0 and not 180. (-1, -1) is 135 degrees from up
  // on the left side, hence -135. The last vector is too short to have a direction and counts as
  // zero, although it points right.
  const Case cases[] = {{{1, 1}, 45.0f},  {{-1, 1}, -45.0f}, {{1, 0}, 90.0f}, {{-1, -1}, -135.0f},
                        {{0, 1}, 0.0f},   {{0, -1}, 0.0f},   {{0, 0}, 0.0f}, {{1e-20f, 0}, 0.0f}};
  for (const Case& c : cases) {
    EXPECT_NEAR(Water2DSplashFX::GetAngle(c.direction), c.degrees, 1e-3f) << c.direction.x << "," << c.direction.y;
  }
}

}  // namespace
}  // namespace WaterTests
