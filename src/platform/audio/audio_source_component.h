#pragma once

#include "platform/audio/audio_source.h"
#include "platform/scene/component.h"

namespace Kiln {

// A sound on a scene object. Follows the object's life: starts playing when the object goes live
// if the source plays on awake, stops when the object is disabled or destroyed (destroying a live
// object disables it first; a source that never went live never played). Copying the
// component (instantiating a template) copies the source's settings, not its playback.
class AudioSourceComponent : public ComponentOf<AudioSourceComponent> {
 public:
  explicit AudioSourceComponent(AudioSource source) : _source(std::move(source)) {}
  AudioSourceComponent(const AudioSourceComponent& other) : ComponentOf(other), _source(other._source) {}

  // The settings: clip, group, volume, pitch, loop, play on awake. Play through the component.
  AudioSource& Source() { return _source; }
  const AudioSource& Source() const { return _source; }

  void Play();
  void Stop();
  bool IsPlaying() const { return _source.IsPlaying(); }
  // Asked to play and not stopped since; the clip may have ended (then IsPlaying is false).
  bool HasBeenPlayed() const { return _played; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  AudioSource _source;
  bool _played = false;
};

}  // namespace Kiln
