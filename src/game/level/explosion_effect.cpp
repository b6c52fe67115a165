#include "game/level/explosion_effect.h"

#include "game/player/level_signals.h"
#include "platform/di/container.h"
#include "platform/scene/game_object.h"

namespace App::Level {

void ExplosionEffect::Construct(Kiln::Container& container) {
  _signalBus = container.Resolve<Kiln::SignalBus>();
  _subscription = _signalBus->Subscribe<BallExplodedSignal>([this](const BallExplodedSignal& signal) {
    auto* particles = Owner().GetComponent<Kiln::ParticleSystem>();
    if (!particles) return;
    GetTransform().SetPosition(signal.BallExplosionPosition);
    particles->Emit(burstCount);
  });
}

void ExplosionEffect::LateDispose() {
  if (_signalBus) _signalBus->Unsubscribe(_subscription);
}

}  // namespace App::Level
