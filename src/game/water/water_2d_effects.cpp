/*
 * Drives a buoyant surface up and down on physics time and answers bodies falling into it with
 * pooled splashes. Start must run first, since it reads the effector's level and fills the pool
 * that the other callbacks use. A trigger entry turns falling speed and mass into one power value,
 * which decides whether a splash plays and then sets its size, volume and pitch.
 */
#include "game/water/water_2d_effects.h"

#include <cmath>

#include "game/water/water_2d_splash_fx.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/physics/buoyancy_effector_2d.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/scene/game_object.h"

namespace App::Water {

using Kiln::GameObject;
using Kiln::Vec2;

void Water2DEffects::Construct(Kiln::Container& container) { _container = &container; }

void Water2DEffects::Start() {
  _buoyancyEffector2D = Owner().GetComponent<Kiln::BuoyancyEffector2D>();
  if (_buoyancyEffector2D) {
    // Kept as the fixed base because FixedUpdate overwrites the effector's own level; reading that
    // back would make the surface drift.
    _surfaceLevel = _buoyancyEffector2D->SurfaceLevel();
  } else {
    Kiln::Log::Error("Water2DEffects on \"" + Owner().Name() + "\" has no BuoyancyEffector2D: the surface stays still");
  }

  if (!_settings.SplashFXTemplate || _settings.SplashFXPrecache < 1) return;
  GameObject& splashContainer = GameObject::Create("Splash Container", *Owner().GetScene());
  _splashCache.reserve(_settings.SplashFXPrecache);
  for (int i = 0; i < _settings.SplashFXPrecache; ++i) {
    GameObject& splash = GameObject::Instantiate(*_settings.SplashFXTemplate, &splashContainer.GetTransform(), _container);
    // The pool can end up shorter than SplashFXPrecache, so later code wraps on its real size.
    if (auto* fx = splash.GetComponent<Water2DSplashFX>()) _splashCache.push_back(fx);
  }
  if (_splashCache.empty()) {
    Kiln::Log::Error("Water2DEffects on \"" + Owner().Name() + "\": the splash template has no Water2DSplashFX");
  }
}

// Bobs between the authored level and FloatingRange below it, never above.
void Water2DEffects::FixedUpdate() {
  if (!_buoyancyEffector2D) return;
  const double time = Kiln::PhysicsSystem::Current().Time();
  // The added 1 shifts the sine to 0..2, halved below: level 5 with range 1 moves between 5 and 4.
  const float wave = static_cast<float>(std::sin(2.0 * Kiln::kPi * _settings.FloatingSpeed * time)) + 1.0f;
  _buoyancyEffector2D->SetSurfaceLevel(_surfaceLevel - std::fabs(_settings.FloatingRange) * 0.5f * wave);
}

void Water2DEffects::OnTriggerEnter2D(Kiln::Collider2D& other) {
  const Kiln::Rigidbody2D* body = other.AttachedRigidbody();
  if (!body || _splashCache.empty()) return;
  // Positive when moving down. With scale 0.1, speed 3 and mass 2 give power 0.6; a rising body
  // gives a negative power.
  const float fallingSpeed = Vec2::Dot(body->Velocity(), Vec2{0.0f, -1.0f});
  const float power = _settings.SplashFXPowerScale * fallingSpeed * body->Mass();
  // A splash needs a positive power: its pitch is divided by it.
  if (power < _settings.SplashFXPowerThreshold || power <= 0.0f) return;

  Water2DSplashFX& splash = *_splashCache[_splash];
  const Kiln::Bounds box = other.Bounds();
  splash.GetTransform().SetPosition({box.Center().x, box.min.y - _settings.SplashFXOffset, 0.0f});
  const auto kind = _audioSourceTypes[Kiln::Random::RangeInt(0, static_cast<int>(_audioSourceTypes.size()) - 1)];
  splash.Play(power, kind, power * _settings.SplashFXPowerToVolume, _settings.SplashFXPowerToPitch / power);
  // With 30 objects, index 29 wraps to 0, so the oldest splash is reused even if it is still
  // playing.
  _splash = (_splash + 1) % static_cast<int>(_splashCache.size());
}

}  // namespace App::Water
