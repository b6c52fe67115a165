#include "game/level/explosion_effect.h"

#include "game/player/level_signals.h"
#include "platform/di/container.h"
#include "platform/scene/game_object.h"

namespace App::Level {

void ExplosionEffect::Construct(Kiln::Container& container) {
  _subscription = container.Resolve<Kiln::SignalBus>()->Subscribe<BallExplodedSignal>([this](const BallExplodedSignal& signal) {
    auto* particles = Owner().GetComponent<Kiln::ParticleSystem>();
    if (!particles) return;
    GetTransform().SetPosition(signal.BallExplosionPosition);
    particles->Emit(burstCount);
  });
}

void ExplosionEffect::LateDispose() { _subscription.Reset(); }

}  // namespace App::Level
