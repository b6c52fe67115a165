#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/water/dynamic_water_2d.h"
#include "game/water/water_2d_effects.h"
#include "game/water/water_2d_splash_fx.h"
#include "platform/audio/audio_source_component.h"
#include "platform/scene/scene_manager.h"
#include "platform/physics/buoyancy_effector_2d.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/particle_system.h"
#include "platform/scene/game_object.h"
#include "services/audio/audio_service_interface.h"
#include "support/test_engine.h"

namespace WaterTests {

using namespace Kiln;
using App::Water::DynamicWater2D;
using App::Water::Water2DEffects;
using App::Water::Water2DSplashFX;

// Hands out a fresh source on a new object per call, as the audio service does, and keeps them.
class RecordingAudioService : public Services::Audio::IAudioService {
 public:
  explicit RecordingAudioService(std::shared_ptr<AudioSystem> system) : _system(std::move(system)) {}
  AudioSourceComponent* GetSource(Services::Audio::AudioSourceType type) override {
    requested.push_back(type);
    GameObject& object = GameObject::Create("Source", *SceneManager::Current().ActiveScene());
    AudioSource source(_system);
    source.SetPlayOnAwake(false);
    sources.push_back(&object.AddComponent<AudioSourceComponent>(std::move(source)));
    return sources.back();
  }
  void ReleaseSource(AudioSourceComponent& source) override { GameObject::Destroy(source.Owner()); }
  void SetMusicLevel(float) override {}
  void SetSFXLevel(float) override {}

  std::vector<Services::Audio::AudioSourceType> requested;
  std::vector<AudioSourceComponent*> sources;

 private:
  std::shared_ptr<AudioSystem> _system;
};

// A water object at (0, -5) with the rectangle left -2, right 2, top 0, bottom -4 (local) and 5
// surface points, its effects with a ring of `precache` splash objects made from a template
// with drop and bubble systems, in a loaded scene.
class WaterSceneTest : public ::testing::Test {
 protected:
  static constexpr Vec2 kWaterPosition{0.0f, -5.0f};

  void Load(int precache = 3) {
    engine->ProjectContainer().Bind<Services::Audio::IAudioService>().FromInstance(audio);
    splashTemplate = GameObject::CreateTemplate("Splash");
    auto& drops = GameObject::Create("Drops", &splashTemplate->GetTransform()).AddComponent<ParticleSystem>();
    drops.startLifetime = {100.0f, 100.0f};
    drops.startSpeed = {4.0f, 4.0f};
    drops.startSize = {0.2f, 0.2f};
    drops.gravityModifier = 1.5f;
    auto& bubbles = GameObject::Create("Bubbles", &splashTemplate->GetTransform()).AddComponent<ParticleSystem>();
    bubbles.startLifetime = {100.0f, 100.0f};
    bubbles.startSize = {0.1f, 0.1f};
    splashTemplate->AddComponent<Water2DSplashFX>(
        Water2DSplashFX::Settings{.DropParticles = &drops, .BubbleParticles = &bubbles});

    engine->Scenes().RegisterScene("Water", 2, [this, precache](Scene& scene, Container&) {
      GameObject& object = GameObject::Create("Water", scene);
      object.GetTransform().SetPosition({kWaterPosition, 0.0f});
      water = &object.AddComponent<DynamicWater2D>(DynamicWater2D::Settings{
          .bound = {.top = 0.0f, .right = 2.0f, .bottom = -4.0f, .left = -2.0f}, .quality = 5});
      effects = &object.AddComponent<Water2DEffects>(
          Water2DEffects::Settings{.SplashFXTemplate = splashTemplate, .SplashFXPrecache = precache});
    });
    engine->Scenes().LoadSceneAsync("Water", LoadSceneMode::Single);
    engine->RunFrame();
  }

  // A ball of radius 0.6 that keeps its speed (no gravity) coming at the surface from `y`.
  Rigidbody2D& Ball(float x, float y, Vec2 velocity, float mass = 1.0f) {
    GameObject& ball = GameObject::Create("Ball", *engine->Scenes().ActiveScene());
    ball.GetTransform().SetPosition({x, y, 0.0f});
    auto& body = ball.AddComponent<Rigidbody2D>();
    body.SetGravityScale(0.0f);
    body.SetMass(mass);
    body.SetVelocity(velocity);
    ball.AddComponent<CircleCollider2D>().SetRadius(0.6f);
    return body;
  }

  // Frames until the water's surface starts moving (a body entered); false if it never does.
  bool RunUntilSplash(int maxFrames = 120) {
    for (int i = 0; i < maxFrames; ++i) {
      engine->RunFrame();
      if (water->Timer() > 0.0f) return true;
    }
    return false;
  }

  ParticleSystem& Drops(int splash) { return *effects->SplashCache()[splash]->GetSettings().DropParticles; }
  ParticleSystem& Bubbles(int splash) { return *effects->SplashCache()[splash]->GetSettings().BubbleParticles; }

  TestSupport::TestEngine engine;
  std::shared_ptr<RecordingAudioService> audio = std::make_shared<RecordingAudioService>(engine->Audio());
  std::shared_ptr<GameObject> splashTemplate;
  DynamicWater2D* water = nullptr;
  Water2DEffects* effects = nullptr;
};

}  // namespace WaterTests
