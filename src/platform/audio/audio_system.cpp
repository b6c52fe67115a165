/*
 * Plays clips by lending pooled OpenAL sources to callers and caching one uploaded buffer per
 * clip. Play finds a voice, attaches the clip's buffer, applies the settings and hands back a
 * lease made of the voice's index and generation. Releasing a voice raises its generation, which
 * makes older leases stale without having to find their owners. Update has to run regularly, or
 * finished voices stay busy and buffers of vanished clips stay allocated.
 */
#include "platform/audio/audio_system.h"

#include <AL/al.h>

#include <algorithm>
#include <string>
#include <utility>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"

namespace Kiln {

namespace {

ALenum FormatOf(const AudioClip& clip) {
  if (clip.Channels() == 2) return clip.BitsPerSample() == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
  return clip.BitsPerSample() == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
}

}  // namespace

AudioSystem::AudioSystem(AudioDevice device, int maxSources) : _device(std::move(device)) {
  _capacity = _device.MaxSources();
  if (maxSources > 0) _capacity = std::min(_capacity, maxSources);
  // The system can be neither copied nor moved, so the captured pointer stays valid as long as its
  // mixer lives.
  _mixer.SetChangeListener([this] {
    for (const Voice& voice : _voices)
      if (voice.busy) ApplyGain(voice);
  });
}

AudioSystem::~AudioSystem() {
  for (Voice& voice : _voices) {
    // Detaches the clip's buffer, since OpenAL refuses to delete a buffer that is still attached
    // to a source.
    if (voice.busy) ReleaseVoice(voice);
    alDeleteSources(1, &voice.source);
  }
  for (auto& [clip, buffer] : _buffers) alDeleteBuffers(1, &buffer);
}

void AudioSystem::Update() {
  for (Voice& voice : _voices) {
    if (!voice.busy) continue;
    ALint state = AL_STOPPED;
    alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) ReleaseVoice(voice);
  }
  // Comes after the voices: a finished one may have held the last reference to its clip, whose
  // buffer then goes in the same call.
  for (auto it = _buffers.begin(); it != _buffers.end();) {
    if (it->first.expired()) {
      alDeleteBuffers(1, &it->second);
      it = _buffers.erase(it);
    } else {
      ++it;
    }
  }
}

int AudioSystem::ActiveSourceCount() const {
  return static_cast<int>(std::count_if(_voices.begin(), _voices.end(), [](const Voice& v) { return v.busy; }));
}

void AudioSystem::Play(Lease& lease, const AudioSource& source) {
  const int index = Holds(lease) ? lease.voice : AcquireVoice();
  if (index < 0) return;
  // This reference may only be taken after AcquireVoice, which can grow the vector and move its
  // elements. Leases hold an index for the same reason.
  Voice& voice = _voices[index];
  // Playing again restarts from the beginning, on the voice the source already holds.
  alSourceStop(voice.source);
  const unsigned buffer = BufferFor(source.Clip());
  if (buffer == 0) {
    ReleaseVoice(voice);
    lease = {};
    return;
  }
  alSourcei(voice.source, AL_BUFFER, static_cast<ALint>(buffer));
  voice.busy = true;
  voice.clip = source.Clip();
  // The serial rises with each start, so a restarted sound counts as the newest when a voice has
  // to be taken over.
  voice.startedSerial = ++_serial;
  ApplySettings(voice, source);
  alSourcePlay(voice.source);
  lease = {index, voice.generation};
}

void AudioSystem::Stop(Lease& lease) {
  if (Holds(lease)) ReleaseVoice(_voices[lease.voice]);
  lease = {};
}

bool AudioSystem::IsPlaying(const Lease& lease) const {
  if (!Holds(lease)) return false;
  ALint state = AL_STOPPED;
  alGetSourcei(_voices[lease.voice].source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

void AudioSystem::Refresh(const Lease& lease, const AudioSource& source) {
  if (Holds(lease)) ApplySettings(_voices[lease.voice], source);
}

unsigned AudioSystem::NativeSource(const Lease& lease) const {
  return Holds(lease) ? _voices[lease.voice].source : 0;
}

bool AudioSystem::Holds(const Lease& lease) const {
  // A lease {2, 5} holds while voice 2 is busy at generation 5. After a release the generation is
  // 6, so the old lease no longer matches even when voice 2 plays something else.
  return lease.voice >= 0 && lease.voice < static_cast<int>(_voices.size()) && _voices[lease.voice].busy &&
         _voices[lease.voice].generation == lease.generation;
}

int AudioSystem::AcquireVoice() {
  if (_capacity == 0) return -1;  // silent device
  for (size_t i = 0; i < _voices.size(); ++i)
    if (!_voices[i].busy) return static_cast<int>(i);

  if (static_cast<int>(_voices.size()) < _capacity) {
    // Clears any earlier error, so the check below sees only the outcome of creating this source.
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() == AL_NO_ERROR) {
      // Sources sit at the listener, so every sound is heard as authored, without panning.
      alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
      alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
      _voices.push_back(Voice{source});
      return static_cast<int>(_voices.size()) - 1;
    }
    // The context ran out earlier than it announced: what we have is all there is.
    _capacity = static_cast<int>(_voices.size());
  }

  Voice* oldest = nullptr;
  for (Voice& voice : _voices)
    if (!voice.loop && (oldest == nullptr || voice.startedSerial < oldest->startedSerial)) oldest = &voice;
  if (oldest == nullptr) {
    Log::Warning("Audio source not played: all " + std::to_string(_voices.size()) + " sources play looping clips");
    return -1;
  }
  // Raises the generation, which cuts off the previous owner's lease before the voice is lent
  // again.
  ReleaseVoice(*oldest);
  return static_cast<int>(oldest - _voices.data());
}

void AudioSystem::ReleaseVoice(Voice& voice) {
  // The stop must come first, as OpenAL rejects a buffer change on a playing source.
  alSourceStop(voice.source);
  alSourcei(voice.source, AL_BUFFER, 0);
  voice.busy = false;
  voice.loop = false;
  voice.clip.reset();
  ++voice.generation;
}

void AudioSystem::ApplySettings(Voice& voice, const AudioSource& source) {
  voice.volume = source.Volume();
  voice.group = source.Group();
  voice.loop = source.Loop();
  ApplyGain(voice);
  alSourcef(voice.source, AL_PITCH, source.Pitch());
  alSourcei(voice.source, AL_LOOPING, voice.loop ? AL_TRUE : AL_FALSE);
}

void AudioSystem::ApplyGain(const Voice& voice) {
  // Volume 0.5 in a group at -20 dB gives 0.5 x 0.1 = 0.05.
  alSourcef(voice.source, AL_GAIN, voice.volume * _mixer.GroupGain(voice.group));
}

unsigned AudioSystem::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
  // Keys compare by ownership, and an expired weak key keeps its control block, so a new clip
  // cannot match a dead clip's entry.
  auto found = _buffers.find(clip);
  if (found != _buffers.end()) return found->second;

  alGetError();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  if (alGetError() == AL_NO_ERROR) {
    alBufferData(buffer, FormatOf(*clip), clip->Data().data(), static_cast<ALsizei>(clip->Data().size()),
                 clip->SampleRate());
    if (alGetError() == AL_NO_ERROR) {
      _buffers.emplace(clip, buffer);
      return buffer;
    }
    alDeleteBuffers(1, &buffer);
  }
  Log::Warning("Audio clip '" + clip->Name() + "' not played: OpenAL cannot hold its samples");
  return 0;
}

}  // namespace Kiln
