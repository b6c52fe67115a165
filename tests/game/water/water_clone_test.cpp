/*
 * Builds a water template with two particle-system children and three components, clones it, and
 * compares each component's settings in the copy with those put in. Plain settings must come
 * through unchanged, whereas pointers to particle systems inside the tree must lead to the copy's
 * own children. A setting that a component forgets to copy would fall back to its default and fail
 * the comparison.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/water/dynamic_water_2d.h"
#include "game/water/water_2d_effects.h"
#include "game/water/water_2d_splash_fx.h"
#include "platform/render/material.h"
#include "platform/render/particle_system.h"
#include "platform/scene/game_object.h"

namespace WaterTests {
namespace {

using App::Water::DynamicWater2D;
using App::Water::Water2DEffects;
using App::Water::Water2DSplashFX;
using Kiln::GameObject;
using Kiln::ParticleSystem;

// A copy of a water object takes every authored setting of its components, each away from its
// default; the particle systems they name inside the copied tree are the copies'.
TEST(WaterCloneTest, EveryAuthoredSettingArrivesInTheCopy) {
  auto water = GameObject::CreateTemplate("Water");
  // The children are made before the settings because the splash settings take their addresses,
  // and they sit under the water object so that cloning it copies them too.
  auto& drops = GameObject::Create("Drops", &water->GetTransform()).AddComponent<ParticleSystem>();
  auto& bubbles = GameObject::Create("Bubbles", &water->GetTransform()).AddComponent<ParticleSystem>();

  const DynamicWater2D::Settings surface{
      .bound = {.top = 1.0f, .right = 2.0f, .bottom = -3.0f, .left = -4.0f},
      .quality = 7,
      .waterMaterial = std::make_shared<Kiln::Material>("Water"),
      .surfaceColor = Kiln::Color::FromHex(0x112233),
      .depthColor = Kiln::Color::FromHex(0x445566),
      .springconstant = 0.5f,
      .damping = 0.6f,
      .spread = 0.7f,
      .collisionVelocityFactor = 0.8f,
  };
  const Water2DEffects::Settings effects{
      .SplashFXTemplate = std::shared_ptr<GameObject>(GameObject::CreateTemplate("Splash")),
      .SplashFXPrecache = 4,
      .SplashFXPowerScale = 0.2f,
      .SplashFXPowerThreshold = 0.3f,
      .SplashFXOffset = 0.4f,
      .SplashFXPowerToVolume = 0.5f,
      .SplashFXPowerToPitch = 0.6f,
      .FloatingSpeed = 0.7f,
      .FloatingRange = 0.8f,
  };
  // The two particle systems lie inside the cloned tree, so these are the settings that cannot be
  // compared as they stand.
  const Water2DSplashFX::Settings splash{
      .DropParticles = &drops,
      .BubbleParticles = &bubbles,
      .DropCount = 11,
      .RandDropLifetime = 0.2f,
      .RandDropSpeed = 0.3f,
      .BubbleCount = 12,
      .RandBubbleLifetime = 0.4f,
  };
  water->AddComponent<DynamicWater2D>(surface);
  water->AddComponent<Water2DEffects>(effects);
  water->AddComponent<Water2DSplashFX>(splash);

  std::unique_ptr<GameObject> copy = water->CloneTemplate();
  EXPECT_EQ(copy->GetComponent<DynamicWater2D>()->GetSettings(), surface);
  EXPECT_EQ(copy->GetComponent<Water2DEffects>()->GetSettings(), effects);
  // The expected value starts as the original settings, then has both pointers replaced by the
  // systems found by name under the copy; the counts and ranges stay as authored.
  Water2DSplashFX::Settings remapped = splash;
  remapped.DropParticles = copy->GetTransform().Find("Drops")->Owner().GetComponent<ParticleSystem>();
  remapped.BubbleParticles = copy->GetTransform().Find("Bubbles")->Owner().GetComponent<ParticleSystem>();
  EXPECT_EQ(copy->GetComponent<Water2DSplashFX>()->GetSettings(), remapped);
  // Keeps the comparison above meaningful: if the lookup gave back the original system, a copy
  // still pointing at the source tree would pass.
  EXPECT_NE(remapped.DropParticles, &drops);
}

}  // namespace
}  // namespace WaterTests
