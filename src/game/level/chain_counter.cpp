/*
 * Counts bursts that follow each other closely and shows the count as text that rises and fades.
 * The signal handler sets the count, the text and the timers; Update advances the timers and
 * derives opacity and height from them, relative to the position Start stored.
 */
#include "game/level/chain_counter.h"

#include <algorithm>
#include <string>

#include "game/player/level_signals.h"
#include "platform/di/container.h"
#include "platform/di/signal_bus.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/game_object.h"

namespace App::Level {

void ChainCounter::Construct(Kiln::Container& container) {
  _clock = container.TryResolve<Game::LevelClock>();
  _vibration = container.TryResolve<Services::Vibration::IVibrationService>();
  _subscription =
      container.Resolve<Kiln::SignalBus>()->Subscribe<BallExplodedSignal>([this](const auto&) { HandleBurst(); });
}

void ChainCounter::Start() {
  _rest = _layout.group->Owner().GetComponent<Kiln::RectTransform>()->AnchoredPosition();
  _layout.group->alpha = 0.0f;
}

void ChainCounter::HandleBurst() {
  // The gap is measured from the previous burst, not from the start of the chain: bursts at 0, 0.5
  // and 1.6 seconds count 1, 2, 1.
  _chain = _chain > 0 && _sinceBurst <= kChainSeconds ? _chain + 1 : 1;
  _sinceBurst = 0.0f;
  _pop = kPopSeconds;
  _layout.text->text = _chain == 1 ? "+1" : "Chain \u00D7" + std::to_string(_chain);
  const bool vibrationOn = _vibration && _vibration->IsAvailable();
  if (_chain % kShakeChain == 0 && vibrationOn && _layout.shake != nullptr) {
    _layout.shake->Shake(kShakeSeconds, kShakeAmplitude);
  }
}

void ChainCounter::Update() {
  const float dt = Game::LevelClock::DeltaTimeOf(_clock.get());
  // Comes before the early return, so the gap keeps growing after the counter has faded.
  _sinceBurst += dt;
  if (_pop <= 0.0f) return;
  _pop -= dt;
  // Rises and fades out; fully shown for the first part of its time.
  const float t = 1.0f - std::max(0.0f, _pop) / kPopSeconds;
  // At t = 0.7 the opacity is 0.5; the clamp above makes the last frame end at exactly zero.
  _layout.group->alpha = t < 0.4f ? 1.0f : 1.0f - (t - 0.4f) / 0.6f;
  _layout.group->Owner().GetComponent<Kiln::RectTransform>()->SetAnchoredPosition({_rest.x, _rest.y + kRise * t});
}

// A copied layout still points at the original's objects until this swaps in their clones.
void ChainCounter::RemapReferences(const Kiln::CloneMap& map) {
  _layout.text = map.Map(_layout.text);
  _layout.group = map.Map(_layout.group);
  _layout.shake = map.Map(_layout.shake);
}

}  // namespace App::Level
