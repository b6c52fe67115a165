/*
 * Ties a source's playback to enabling and disabling, while Play and Stop also record whether it
 * was asked to play.
 */
#include "platform/audio/audio_source_component.h"

namespace Kiln {

void AudioSourceComponent::Play() {
  _source.Play();
  _played = true;
}

void AudioSourceComponent::Stop() {
  _source.Stop();
  _played = false;
}

void AudioSourceComponent::OnEnable() {
  if (_source.PlayOnAwake()) Play();
}

void AudioSourceComponent::OnDisable() { Stop(); }

}  // namespace Kiln
