#pragma once

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "platform/scene/component.h"
#include "services/audio/audio_service_interface.h"

namespace Kiln {
class BuoyancyEffector2D;
class GameObject;
}  // namespace Kiln

namespace App::Water {

class Water2DSplashFX;

// Sits on the water object next to its BuoyancyEffector2D. Makes the buoyant surface bob between
// its authored level and `FloatingRange` below it, and plays a splash for every body that enters
// fast and heavy enough: the splash objects are made from `SplashFXTemplate` at start-up, under a
// root object "Splash Container", injected from the scene's container, and used in a ring.
class Water2DEffects : public Kiln::ComponentOf<Water2DEffects> {
 public:
  // The authored values; a copy takes them whole.
  struct Settings {
    std::shared_ptr<Kiln::GameObject> SplashFXTemplate;
    int SplashFXPrecache = 30;
    float SplashFXPowerScale = 0.1f;
    float SplashFXPowerThreshold = 0.1f;
    float SplashFXOffset = 0.2f;
    float SplashFXPowerToVolume = 1.0f;
    float SplashFXPowerToPitch = 1.0f;
    float FloatingSpeed = 1.0f;  // cycles per second
    float FloatingRange = 1.0f;  // world units

    bool operator==(const Settings&) const = default;
  };

  Water2DEffects() = default;
  explicit Water2DEffects(Settings settings) : _settings(std::move(settings)) {}
  // Copies the authored settings; the splash objects are made by the copy's own start-up.
  Water2DEffects(const Water2DEffects& other) : Kiln::ComponentOf<Water2DEffects>(other), _settings(other._settings) {}
  Water2DEffects& operator=(const Water2DEffects&) = delete;

  const Settings& GetSettings() const { return _settings; }

  void Construct(Kiln::Container& container) override;
  void Start() override;
  void FixedUpdate() override;
  void OnTriggerEnter2D(Kiln::Collider2D& other) override;

  const std::vector<Water2DSplashFX*>& SplashCache() const { return _splashCache; }
  // Index of the splash object the next splash uses.
  int NextSplash() const { return _splash; }

 private:
  Settings _settings;
  Kiln::BuoyancyEffector2D* _buoyancyEffector2D = nullptr;
  float _surfaceLevel = 0.0f;
  std::vector<Water2DSplashFX*> _splashCache;
  int _splash = 0;
  Kiln::Container* _container = nullptr;
  std::array<Services::Audio::AudioSourceType, 7> _audioSourceTypes{
      Services::Audio::AudioSourceType::WaterSplash0, Services::Audio::AudioSourceType::WaterSplash1,
      Services::Audio::AudioSourceType::WaterSplash2, Services::Audio::AudioSourceType::WaterSplash3,
      Services::Audio::AudioSourceType::WaterSplash4, Services::Audio::AudioSourceType::WaterSplash5,
      Services::Audio::AudioSourceType::WaterSplash6};
};

}  // namespace App::Water
