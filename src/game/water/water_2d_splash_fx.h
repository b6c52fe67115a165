#pragma once

#include <memory>
#include <vector>

#include "platform/core/vector_math.h"
#include "platform/render/particle_system.h"
#include "platform/scene/component.h"
#include "services/audio/audio_service_interface.h"

namespace App::Water {

// One splash: a burst of drops and bubbles from two particle systems, scaled by the splash's
// power, and a splash sound from the audio service (Construct).
class Water2DSplashFX : public Kiln::ComponentOf<Water2DSplashFX> {
 public:
  // The authored values, the two systems (usually on children of this object) and the burst
  // sizes; a copy takes them whole.
  struct Settings {
    Kiln::ParticleSystem* DropParticles = nullptr;
    Kiln::ParticleSystem* BubbleParticles = nullptr;
    int DropCount = 30;
    float RandDropLifetime = 1.0f;
    float RandDropSpeed = 0.8f;
    int BubbleCount = 30;
    float RandBubbleLifetime = 1.0f;

    bool operator==(const Settings&) const = default;
  };

  Water2DSplashFX() = default;
  explicit Water2DSplashFX(Settings settings) : _settings(settings) {}
  // Copies the authored settings; buffers and the audio service belong to each object.
  Water2DSplashFX(const Water2DSplashFX& other)
      : Kiln::ComponentOf<Water2DSplashFX>(other), _settings(other._settings) {}
  Water2DSplashFX& operator=(const Water2DSplashFX&) = delete;

  const Settings& GetSettings() const { return _settings; }

  void Construct(Kiln::Container& container) override;
  void Awake() override;
  void RemapReferences(const Kiln::CloneMap& map) override;

  void Play(float power, Services::Audio::AudioSourceType sourceType, float volume, float pitch);
  void PlayDrops(float power);
  void PlayBubbles(float power);
  // Makes `buffer` as long as the system's live particle count.
  static void PrepareTable(const Kiln::ParticleSystem& system, std::vector<Kiln::Particle>& buffer);
  // Degrees between up and `direction`, positive to the right, negative to the left.
  static float GetAngle(Kiln::Vec2 direction);

 private:
  Settings _settings;
  std::vector<Kiln::Particle> _drops;
  std::vector<Kiln::Particle> _bubbles;
  float _gravityModifier = 0.0f;
  std::shared_ptr<Services::Audio::IAudioService> _audioService;
};

}  // namespace App::Water
