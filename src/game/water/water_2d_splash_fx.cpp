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

Water2DSplashFX::Water2DSplashFX(const Water2DSplashFX& other)
    : Kiln::ComponentOf<Water2DSplashFX>(other),
      DropParticles(other.DropParticles),
      BubbleParticles(other.BubbleParticles),
      DropCount(other.DropCount),
      RandDropLifetime(other.RandDropLifetime),
      RandDropSpeed(other.RandDropSpeed),
      BubbleCount(other.BubbleCount),
      RandBubbleLifetime(other.RandBubbleLifetime) {}

void Water2DSplashFX::Construct(Kiln::Container& container) {
  _audioService = container.Resolve<Services::Audio::IAudioService>();
}

// PlayDrops changes the drop system's gravity with the power: keep the authored factor.
void Water2DSplashFX::Awake() {
  if (DropParticles) _gravityModifier = DropParticles->gravityModifier;
}

void Water2DSplashFX::RemapReferences(const Kiln::CloneMap& map) {
  DropParticles = map.Map(DropParticles);
  BubbleParticles = map.Map(BubbleParticles);
}

void Water2DSplashFX::Play(float power, Services::Audio::AudioSourceType sourceType, float volume, float pitch) {
  PlayDrops(power);
  PlayBubbles(power);
  if (!_audioService) return;
  Kiln::AudioSourceComponent* source = _audioService->GetSource(sourceType);
  if (!source) return;
  source->Stop();
  source->Source().SetVolume(volume);
  source->Source().SetPitch(pitch);
  source->Play();
}

void Water2DSplashFX::PlayDrops(float power) {
  if (!DropParticles) return;
  ParticleSystem& system = *DropParticles;
  system.gravityModifier = _gravityModifier * power;
  system.Emit(static_cast<int>(std::lround(static_cast<float>(DropCount) * power)));
  PrepareTable(system, _drops);
  system.GetParticles(_drops);
  const float sizeFactor = std::sqrt(power);
  for (Particle& drop : _drops) {
    drop.remainingLifetime *= 1.0f - Random::Value() * RandDropLifetime;
    drop.velocity = drop.velocity * ((1.0f - Random::Value() * RandDropSpeed) * power);
    drop.rotation = GetAngle(drop.velocity.XY());
    drop.startSize *= sizeFactor;
  }
  system.SetParticles(_drops);
}

void Water2DSplashFX::PlayBubbles(float power) {
  if (!BubbleParticles) return;
  ParticleSystem& system = *BubbleParticles;
  system.Emit(static_cast<int>(std::lround(static_cast<float>(BubbleCount) * power)));
  PrepareTable(system, _bubbles);
  system.GetParticles(_bubbles);
  const float sizeFactor = std::sqrt(power);
  for (Particle& bubble : _bubbles) {
    bubble.remainingLifetime *= 1.0f - Random::Value() * RandBubbleLifetime;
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
  if (lengths < 1e-15f) return 0.0f;
  const float cosine = std::clamp(Vec2::Dot(up, direction) / lengths, -1.0f, 1.0f);
  const float angle = std::acos(cosine) * Kiln::kRadToDeg;
  const float sign = direction.x > 0.0f ? 1.0f : (direction.x < 0.0f ? -1.0f : 0.0f);
  return angle * sign;
}

}  // namespace App::Water
