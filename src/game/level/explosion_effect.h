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
  void OnDestroy() override { LateDispose(); }

 private:
  std::shared_ptr<Kiln::SignalBus> _signalBus;
  Kiln::SubscriptionId _subscription = 0;
};

}  // namespace App::Level
