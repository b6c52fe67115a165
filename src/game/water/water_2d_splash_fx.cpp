/*
 * Plays one splash by emitting particles in proportion to the power, then reshaping them through a
 * buffer and restarting a sound. Both bursts follow the same path: emit, size the buffer to the
 * live count, read the particles, edit them and write them back. Awake must run before the first
 * drop burst, which needs the stored gravity factor.
 */
#include "game/water/water_2d_splash_fx.h"

#include <algorithm>
#include <cmath>

#include "platform/core/random.h"
#include "platform/di/container.h"
#include "platform/scene/clone_map.h"

namespace App::Water {

using Kiln::Particle;
using Kiln::ParticleSystem;
using Kiln::Random;
using Kiln::Vec2;

void Water2DSplashFX::Construct(Kiln::Container& container) {
  _audioService = container.Resolve<Services::Audio::IAudioService>();
}

// PlayDrops changes the drop system's gravity with the power: keep the authored factor.
void Water2DSplashFX::Awake() {
  // Without this base, two splashes of power 2 would multiply gravity by 4 instead of 2.
  if (_settings.DropParticles) _gravityModifier = _settings.DropParticles->gravityModifier;
}

void Water2DSplashFX::RemapReferences(const Kiln::CloneMap& map) {
  // Copied settings still point at the source's particle systems, so both pointers are mapped for
  // the copy.
  _settings.DropParticles = map.Map(_settings.DropParticles);
  _settings.BubbleParticles = map.Map(_settings.BubbleParticles);
}

void Water2DSplashFX::Play(float power, Services::Audio::AudioSourceType sourceType, float volume, float pitch) {
  PlayDrops(power);
  PlayBubbles(power);
  if (!_audioService) return;
  Kiln::AudioSourceComponent* source = _audioService->GetSource(sourceType);
  if (!source) return;
  // Stopped first so the new volume and pitch belong to the new splash, not to a sound still
  // running.
  source->Stop();
  source->Source().SetVolume(volume);
  source->Source().SetPitch(pitch);
  source->Play();
}

void Water2DSplashFX::PlayDrops(float power) {
  if (!_settings.DropParticles) return;
  ParticleSystem& system = *_settings.DropParticles;
  system.gravityModifier = _gravityModifier * power;
  // Rounded to the nearest whole drop: 30 drops at power 0.5 emit 15, while power 0.01 emits none.
  system.Emit(static_cast<int>(std::lround(static_cast<float>(_settings.DropCount) * power)));
  PrepareTable(system, _drops);
  system.GetParticles(_drops);
  // Power must not be negative, or the root is NaN. Size grows slower than speed: power 4 doubles
  // the size but quadruples the speed.
  const float sizeFactor = std::sqrt(power);
  for (Particle& drop : _drops) {
    drop.remainingLifetime *= 1.0f - Random::Value() * _settings.RandDropLifetime;
    // With RandDropSpeed 0.8, a random value of 0.5 leaves a factor of 0.6, which power 2 raises
    // to 1.2.
    drop.velocity = drop.velocity * ((1.0f - Random::Value() * _settings.RandDropSpeed) * power);
    drop.rotation = GetAngle(drop.velocity.XY());
    drop.startSize *= sizeFactor;
  }
  system.SetParticles(_drops);
}

void Water2DSplashFX::PlayBubbles(float power) {
  if (!_settings.BubbleParticles) return;
  ParticleSystem& system = *_settings.BubbleParticles;
  system.Emit(static_cast<int>(std::lround(static_cast<float>(_settings.BubbleCount) * power)));
  PrepareTable(system, _bubbles);
  system.GetParticles(_bubbles);
  const float sizeFactor = std::sqrt(power);
  for (Particle& bubble : _bubbles) {
    bubble.remainingLifetime *= 1.0f - Random::Value() * _settings.RandBubbleLifetime;
    bubble.startSize *= sizeFactor;
  }
  system.SetParticles(_bubbles);
}

void Water2DSplashFX::PrepareTable(const ParticleSystem& system, std::vector<Particle>& buffer) {
  const size_t count = static_cast<size_t>(system.ParticleCount());
  if (buffer.size() != count) buffer = std::vector<Particle>(count);
}

float Water2DSplashFX::GetAngle(Vec2 direction) {
  const Vec2 up{0.0f, 1.0f};
  const float lengths = direction.Length() * up.Length();
  // A drop that stands still has no direction; this avoids dividing by zero.
  if (lengths < 1e-15f) return 0.0f;
  // Rounding can push the ratio just past 1, where acos would return NaN.
  const float cosine = std::clamp(Vec2::Dot(up, direction) / lengths, -1.0f, 1.0f);
  const float angle = std::acos(cosine) * Kiln::kRadToDeg;
  const float sign = direction.x > 0.0f ? 1.0f : (direction.x < 0.0f ? -1.0f : 0.0f);
  return angle * sign;
}

}  // namespace App::Water
