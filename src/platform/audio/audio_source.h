#pragma once

#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_system.h"

namespace Kiln {

// A playable sound: plain settings (clip, mixer group, volume, pitch, loop, play-on-awake)
// plus, only while it plays, an OpenAL source borrowed from the audio system. Copying copies
// the settings; the copy starts without an OpenAL source of its own. The gain OpenAL applies
// is volume x the group's gain, and follows the mixer while playing.
class AudioSource {
 public:
  explicit AudioSource(const std::shared_ptr<AudioSystem>& system);
  AudioSource(const AudioSource& other);
  AudioSource& operator=(const AudioSource& other);
  AudioSource(AudioSource&& other) noexcept;
  AudioSource& operator=(AudioSource&& other) noexcept;
  ~AudioSource();

  const std::shared_ptr<const AudioClip>& Clip() const { return _clip; }
  // Changing the clip stops what is playing.
  void SetClip(std::shared_ptr<const AudioClip> clip);
  AudioMixerGroup Group() const { return _group; }
  void SetGroup(AudioMixerGroup group);
  float Volume() const { return _volume; }
  // Clamped to [0, 1]; throws std::invalid_argument for NaN.
  void SetVolume(float volume);
  float Pitch() const { return _pitch; }
  // Playback rate factor (2 = an octave up, twice as fast); throws std::invalid_argument unless > 0.
  void SetPitch(float pitch);
  bool Loop() const { return _loop; }
  void SetLoop(bool loop);
  // Read by the scene component that owns the source: start playing when it wakes up.
  bool PlayOnAwake() const { return _playOnAwake; }
  void SetPlayOnAwake(bool playOnAwake) { _playOnAwake = playOnAwake; }

  // Starts the clip from its beginning (restarts it when already playing). Does nothing
  // without a clip or on a silent device.
  void Play();
  void Stop();
  bool IsPlaying() const;
  // The OpenAL source name while this source holds one, otherwise 0.
  unsigned NativeSource() const;

 private:
  std::weak_ptr<AudioSystem> _system;
  std::shared_ptr<const AudioClip> _clip;
  AudioMixerGroup _group = AudioMixerGroup::Master;
  float _volume = 1.0f;
  float _pitch = 1.0f;
  bool _loop = false;
  bool _playOnAwake = true;
  AudioSystem::Lease _lease;
};

}  // namespace Kiln
