/*
 * Holds a sound's settings and forwards playback to the audio system, using a lease that
 * identifies one of its voices. The system is locked for each call, so once it is gone the setters
 * still store their values and playback calls have no effect. Setters store first and refresh
 * afterwards, because the system reads the values back from this object.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

namespace Kiln {

AudioSource::AudioSource(const std::shared_ptr<AudioSystem>& system) : _system(system) {}

// The lease is left out: if both objects held it, stopping or destroying either one would silence
// the other.
AudioSource::AudioSource(const AudioSource& other)
    : _system(other._system),
      _clip(other._clip),
      _group(other._group),
      _volume(other._volume),
      _pitch(other._pitch),
      _loop(other._loop),
      _playOnAwake(other._playOnAwake) {}

AudioSource& AudioSource::operator=(const AudioSource& other) {
  if (this != &other) {
    // Must run while _system still refers to the system that issued the lease.
    Stop();
    _system = other._system;
    _clip = other._clip;
    _group = other._group;
    _volume = other._volume;
    _pitch = other._pitch;
    _loop = other._loop;
    _playOnAwake = other._playOnAwake;
  }
  return *this;
}

// Takes the lease along, so a playing sound carries on and the emptied source's destructor does
// not stop it.
AudioSource::AudioSource(AudioSource&& other) noexcept
    : _system(std::move(other._system)),
      _clip(std::move(other._clip)),
      _group(other._group),
      _volume(other._volume),
      _pitch(other._pitch),
      _loop(other._loop),
      _playOnAwake(other._playOnAwake),
      _lease(std::exchange(other._lease, {})) {}

AudioSource& AudioSource::operator=(AudioSource&& other) noexcept {
  if (this != &other) {
    Stop();
    _system = std::move(other._system);
    _clip = std::move(other._clip);
    _group = other._group;
    _volume = other._volume;
    _pitch = other._pitch;
    _loop = other._loop;
    _playOnAwake = other._playOnAwake;
    _lease = std::exchange(other._lease, {});
  }
  return *this;
}

AudioSource::~AudioSource() { Stop(); }

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
  // Setting the same clip again leaves it playing.
  if (clip == _clip) return;
  Stop();
  _clip = std::move(clip);
}

void AudioSource::SetGroup(AudioMixerGroup group) {
  _group = group;
  if (auto system = _system.lock()) system->Refresh(_lease, *this);
}

void AudioSource::SetVolume(float volume) {
  if (std::isnan(volume)) throw std::invalid_argument("AudioSource volume must be a number");
  _volume = std::clamp(volume, 0.0f, 1.0f);
  if (auto system = _system.lock()) system->Refresh(_lease, *this);
}

void AudioSource::SetPitch(float pitch) {
  // Written as a negation so that NaN, for which the comparison is false, is rejected too.
  if (!(pitch > 0.0f) || std::isinf(pitch))
    throw std::invalid_argument("AudioSource pitch must be greater than 0, got " + std::to_string(pitch));
  _pitch = pitch;
  if (auto system = _system.lock()) system->Refresh(_lease, *this);
}

void AudioSource::SetLoop(bool loop) {
  _loop = loop;
  if (auto system = _system.lock()) system->Refresh(_lease, *this);
}

void AudioSource::Play() {
  if (_clip == nullptr) return;
  if (auto system = _system.lock()) system->Play(_lease, *this);
}

void AudioSource::Stop() {
  if (auto system = _system.lock()) system->Stop(_lease);
  // Cleared here as well, so no old claim remains when the system is already gone.
  _lease = {};
}

bool AudioSource::IsPlaying() const {
  auto system = _system.lock();
  return system != nullptr && system->IsPlaying(_lease);
}

unsigned AudioSource::NativeSource() const {
  auto system = _system.lock();
  return system != nullptr ? system->NativeSource(_lease) : 0;
}

}  // namespace Kiln
