/*
 * Plays the visual side of a burst. Construct hooks the signal handler, the handler starts a
 * particle shower and restarts one slot of a ring of flashes, and Update ages the active slots
 * until each switches its object off. The list of flashes and _flashAges run in parallel by index,
 * so their lengths must stay equal.
 */
#include "game/level/explosion_effect.h"

#include <algorithm>

#include "game/player/level_signals.h"
#include "platform/core/frame_loop.h"
#include "platform/di/container.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/game_object.h"

namespace App::Level {

void ExplosionEffect::Construct(Kiln::Container& container) {
  _subscription = container.Resolve<Kiln::SignalBus>()->Subscribe<BallExplodedSignal>(
      [this](const BallExplodedSignal& signal) { HandleBallExplosion(signal.BallExplosionPosition); });
  _flashAges.assign(_settings.flashes.size(), 0.0f);
}

void ExplosionEffect::HandleBallExplosion(Kiln::Vec3 position) {
  if (auto* particles = Owner().GetComponent<Kiln::ParticleSystem>()) {
    // The emitter itself moves, so this must come before Emit for the sparks to start at the
    // burst.
    GetTransform().SetPosition(position);
    particles->Emit(_settings.burstCount);
  }
  if (_settings.flashes.empty()) return;
  Kiln::SpriteRenderer* flash = _settings.flashes[_nextFlash];
  _flashAges[_nextFlash] = 0.0f;
  // With 3 flashes the slots go 0, 1, 2, 0; when all are showing, the next burst restarts the
  // oldest.
  _nextFlash = (_nextFlash + 1) % _settings.flashes.size();
  flash->Owner().GetTransform().SetPosition({position.x, position.y, 0.0f});
  flash->Owner().SetActive(true);
}

void ExplosionEffect::Update() {
  const float dt = Kiln::FrameLoop::Current()->Time().deltaTime;
  for (size_t i = 0; i < _settings.flashes.size(); ++i) {
    Kiln::GameObject& flash = _settings.flashes[i]->Owner();
    if (!flash.ActiveSelf()) continue;
    _flashAges[i] += dt;
    const float t = std::min(_flashAges[i] / _settings.flashSeconds, 1.0f);
    if (t >= 1.0f) {
      flash.SetActive(false);
      continue;
    }
    // Swells fast from a third of its size and fades as it goes.
    const float size = _settings.flashSize * (1.0f / 3.0f + (2.0f / 3.0f) * (1.0f - (1.0f - t) * (1.0f - t)));
    // At the default settings an age of 0.05 s gives t = 0.25, a size of 1.5 * 0.625 = 0.9375 and
    // an alpha of 0.75.
    _settings.flashes[i]->size = {size, size};
    _settings.flashes[i]->color.a = 1.0f - t;
  }
}

void ExplosionEffect::LateDispose() { _subscription.Reset(); }

void ExplosionEffect::RemapReferences(const Kiln::CloneMap& map) {
  for (auto*& flash : _settings.flashes) flash = map.Map(flash);
}

}  // namespace App::Level
