#pragma once

#include <memory>
#include <vector>

#include "platform/audio/audio_mixer.h"
#include "platform/di/container.h"
#include "platform/scene/transform.h"
#include "configs/audio_config.h"
#include "services/audio/audio_service_interface.h"

namespace Services::Audio {

// Creates sound sources from the configured templates under the "AudioSourcesContainer" object
// and sets the group volumes on the master mixer. On creation it starts the background music
// there, so the music plays, looping, from start-up to the end of the run, across scene changes;
// it starts silent, at LOWER_SOUND_LEVEL, until SetMusicLevel sets its level.
class AudioService : public IAudioService {
 public:
  static constexpr const char* kMusicVolMixerParam = "musicVol";
  static constexpr const char* kSFXVolMixerParam = "sfxVol";
  static constexpr float LOWER_SOUND_LEVEL = -80.0f;
  static constexpr float HIGHER_SOUND_LEVEL = 0.0f;

  // `container` is the service's own container, which injects the sources it creates.
  AudioService(Kiln::Container& container, std::shared_ptr<Configs::AudioConfig> config,
               std::shared_ptr<Kiln::Transform> sourcesContainer);

  Kiln::AudioSourceComponent* GetSource(AudioSourceType sourceType) override;
  void ReleaseSource(Kiln::AudioSourceComponent& source) override;
  void SetMusicLevel(float level) override;
  void SetSFXLevel(float level) override;

 private:
  void SetLevel(const char* parameter, float level);

  Kiln::Container& _container;
  // Keeps the mixer's owner alive.
  std::shared_ptr<Configs::AudioConfig> _config;
  Kiln::AudioMixer& _masterMixer;
  std::vector<Configs::AudioSourceItem> _audioSources;
  std::shared_ptr<Kiln::Transform> _sourcesContainer;
};

}  // namespace Services::Audio
