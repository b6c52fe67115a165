#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/audio/audio_mixer.h"

namespace Kiln {

class AudioClip;
class AudioSource;

// Owns the output device, the master mixer and the pool of OpenAL sources ("voices") that
// AudioSource objects borrow while they play. OpenAL offers a limited number of sources, so a
// voice is taken at Play and given back at Stop, or by Update once its clip has finished.
// When every voice is busy, Play takes the one that has been playing longest among those that
// do not loop. Held by a shared pointer: sources keep a weak reference, so a source that
// outlives its system simply stops doing anything.
class AudioSystem {
 public:
  // `maxSources` bounds how many sources play at once (0: as many as the device offers).
  explicit AudioSystem(AudioDevice device, int maxSources = 0);
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  AudioMixer& Mixer() { return _mixer; }
  const AudioMixer& Mixer() const { return _mixer; }
  AudioDevice& Device() { return _device; }

  // Once per frame: gives back the voices of finished sources and drops buffers of clips
  // nobody holds any more.
  void Update();

  // Voices currently lent to sources (playing, or finished and not yet reclaimed).
  int ActiveSourceCount() const;
  // How many sources can play at once; 0 when the device is silent.
  int Capacity() const { return _capacity; }

 private:
  friend class AudioSource;

  // A source's claim on a voice; stale once the voice's generation moves on.
  struct Lease {
    int voice = -1;
    uint64_t generation = 0;
  };
  struct Voice {
    unsigned source = 0;
    uint64_t generation = 0;
    bool busy = false;
    uint64_t startedSerial = 0;
    bool loop = false;
    float volume = 1.0f;
    AudioMixerGroup group = AudioMixerGroup::Master;
    // Keeps the clip, and so its buffer, alive while the voice plays it.
    std::shared_ptr<const AudioClip> clip;
  };

  void Play(Lease& lease, const AudioSource& source);
  void Stop(Lease& lease);
  bool IsPlaying(const Lease& lease) const;
  // Pushes the source's volume, group, pitch and loop settings to the voice it holds.
  void Refresh(const Lease& lease, const AudioSource& source);
  unsigned NativeSource(const Lease& lease) const;

  bool Holds(const Lease& lease) const;
  int AcquireVoice();
  void ReleaseVoice(Voice& voice);
  void ApplySettings(Voice& voice, const AudioSource& source);
  void ApplyGain(const Voice& voice);
  unsigned BufferFor(const std::shared_ptr<const AudioClip>& clip);

  // Declared first so it is closed last, after every source and buffer is deleted.
  AudioDevice _device;
  AudioMixer _mixer;
  int _capacity = 0;
  uint64_t _serial = 0;
  std::vector<Voice> _voices;
  std::map<std::weak_ptr<const AudioClip>, unsigned, std::owner_less<>> _buffers;
};

}  // namespace Kiln
