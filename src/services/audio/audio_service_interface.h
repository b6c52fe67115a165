#pragma once

#include "platform/audio/audio_source_component.h"
#include "configs/audio_source_type.h"

namespace Services::Audio {

// Sound sources of the configured kinds, and the music and sound-effect volumes.
class IAudioService {
 public:
  virtual ~IAudioService() = default;
  // A new source of that kind, ready to play, or nullptr when the kind has no sound. The source's
  // object belongs to the scene; once it has been played to its end it is released by itself.
  virtual Kiln::AudioSourceComponent* GetSource(AudioSourceType sourceType) = 0;
  // Destroys the source's object (at the end of the frame).
  virtual void ReleaseSource(Kiln::AudioSourceComponent& source) = 0;
  // 0 = silent, 1 = full; clamped to that range. Throws std::invalid_argument for NaN.
  virtual void SetMusicLevel(float level) = 0;
  virtual void SetSFXLevel(float level) = 0;
};

}  // namespace Services::Audio
