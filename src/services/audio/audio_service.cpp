/*
 * Copies sound sources from configured templates and turns levels from 0 to 1 into decibels on the
 * master mixer. The constructor silences the music group before it creates the music object.
 * Sources and music share one parent transform.
 */
#include "services/audio/audio_service.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/scene/game_object.h"
#include "services/audio/finished_source_releaser.h"

namespace Services::Audio {

AudioService::AudioService(Kiln::Container& container, std::shared_ptr<Configs::AudioConfig> config,
                           std::shared_ptr<Kiln::Transform> sourcesContainer)
    : _container(container),
      _config(std::move(config)),
      _masterMixer(_config->MasterMixer()),
      _audioSources(_config->AudioSources()),
      _sourcesContainer(std::move(sourcesContainer)) {
  // The player's stored music switch is applied later, by the settings bootstrap: until then the
  // music plays silent, so a player who switched it off never hears its first moments.
  SetMusicLevel(0.0f);
  if (_config->Music()) Kiln::GameObject::Instantiate(*_config->Music(), _sourcesContainer.get(), &_container);
}

// Makes a new copy on each call. When a type is listed twice the first entry wins; an unlisted
// type, or an entry without a template, gives null, as does a template without the audio
// component.
Kiln::AudioSourceComponent* AudioService::GetSource(AudioSourceType sourceType) {
  auto item = std::find_if(_audioSources.begin(), _audioSources.end(),
                           [sourceType](const Configs::AudioSourceItem& i) { return i.type == sourceType; });
  if (item == _audioSources.end() || !item->audioSource) return nullptr;
  Kiln::GameObject& copy =
      Kiln::GameObject::Instantiate(*item->audioSource, _sourcesContainer.get(), &_container);
  copy.AddComponent<FinishedSourceReleaser>();
  return copy.GetComponent<Kiln::AudioSourceComponent>();
}

// Destroys the whole copied object, not just the component, so the caller must drop its pointer.
void AudioService::ReleaseSource(Kiln::AudioSourceComponent& source) {
  Kiln::GameObject::Destroy(source.Owner());
}

void AudioService::SetMusicLevel(float level) { SetLevel(kMusicVolMixerParam, level); }

void AudioService::SetSFXLevel(float level) { SetLevel(kSFXVolMixerParam, level); }

void AudioService::SetLevel(const char* parameter, float level) {
  // std::clamp does not stop a NaN, because comparisons with it are false; it would go on to the
  // mixer.
  if (std::isnan(level))
    throw std::invalid_argument(std::string("sound level for \"") + parameter + "\" is not a number");
  // Linear in decibels: 0 gives -80, 0.5 gives -80 + 80 * 0.5 = -40, and 1 gives 0. A level of 1.5
  // is clamped to 1.
  const float dB = LOWER_SOUND_LEVEL + (HIGHER_SOUND_LEVEL - LOWER_SOUND_LEVEL) * std::clamp(level, 0.0f, 1.0f);
  // The constructor comes through here too, so a mixer without the music parameter makes the
  // creation of the service fail.
  if (!_masterMixer.SetFloat(parameter, dB)) {
    throw std::logic_error(std::string("the master mixer has no parameter \"") + parameter + "\"");
  }
}

}  // namespace Services::Audio
