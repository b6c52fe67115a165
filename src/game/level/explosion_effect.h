#pragma once

#include <memory>
#include <vector>

#include "platform/di/lifecycle_hooks.h"
#include "platform/di/signal_bus.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/component.h"

namespace App::Level {

// Shows every burst: on BallExplodedSignal it moves to the burst and emits `burstCount` sparks
// from the ParticleSystem on its object (particles live in world space, so earlier showers stay
// where they were), and pops the next of its flashes there: a disc that swells to `flashSize`
// and fades out over `flashSeconds`. The flashes are used in a ring, so bursts close together
// each show their own.
class ExplosionEffect : public Kiln::ComponentOf<ExplosionEffect>, public Kiln::ILateDisposable {
 public:
  // The authored values; a copy takes them whole.
  struct Settings {
    int burstCount = 36;
    // Inactive objects of the scene, each with this sprite.
    std::vector<Kiln::SpriteRenderer*> flashes;
    float flashSize = 1.5f;
    float flashSeconds = 0.2f;
  };

  ExplosionEffect() = default;
  explicit ExplosionEffect(Settings settings) : _settings(std::move(settings)) {}

  void Construct(Kiln::Container& container) override;
  void Update() override;
  void LateDispose() override;
  void RemapReferences(const Kiln::CloneMap& map) override;

  const Settings& GetSettings() const { return _settings; }

 private:
  void HandleBallExplosion(Kiln::Vec3 position);

  Settings _settings;
  // Seconds each flash has been showing.
  std::vector<float> _flashAges;
  size_t _nextFlash = 0;
  // Ends with the object even when no container runs the late-dispose hook.
  Kiln::Subscription _subscription;
};

}  // namespace App::Level
