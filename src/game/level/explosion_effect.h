#pragma once

#include <memory>

#include "platform/di/lifecycle_hooks.h"
#include "platform/di/signal_bus.h"
#include "platform/render/particle_system.h"
#include "platform/scene/component.h"

namespace App::Level {

// Shows every burst as a shower of sparks: on BallExplodedSignal it moves to the burst and emits
// `burstCount` particles from the ParticleSystem on its object (particles live in world space,
// so earlier showers stay where they were).
class ExplosionEffect : public Kiln::ComponentOf<ExplosionEffect>, public Kiln::ILateDisposable {
 public:
  int burstCount = 36;

  void Construct(Kiln::Container& container) override;
  void LateDispose() override;

 private:
  // Ends with the object even when no container runs the late-dispose hook.
  Kiln::Subscription _subscription;
};

}  // namespace App::Level
