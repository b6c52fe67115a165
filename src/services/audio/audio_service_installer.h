#pragma once

#include "platform/di/container.h"

namespace Services::Audio {

// Binds IAudioService, single, resolved from a private container that BindAudioService fills.
// Needs Configs::AudioConfig bound in `container` or above it.
class AudioServiceInstaller {
 public:
  static constexpr const char* kSourcesContainerName = "AudioSourcesContainer";

  static void Install(Kiln::Container& container);
  // The placement of a new empty "AudioSourcesContainer" object, created at once and kept across
  // scene changes; then AudioService under its own type and IAudioService, given that placement.
  static void BindAudioService(Kiln::Container& container);
};

}  // namespace Services::Audio
