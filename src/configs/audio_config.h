#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/scene/game_object.h"
#include "configs/audio_source_type.h"

namespace Configs {

// One kind of sound and the template its sources are copied from: an inactive scene object with
// an AudioSourceComponent. No template when its clip could not be loaded.
struct AudioSourceItem {
  Services::Audio::AudioSourceType type;
  std::shared_ptr<const Kiln::GameObject> audioSource;
};

// The authored audio: the master mixer (with "musicVol" and "sfxVol"), the sources of each kind
// of sound and the background music.
class AudioConfig {
 public:
  AudioConfig(std::shared_ptr<Kiln::AudioSystem> audio, std::vector<AudioSourceItem> audioSources,
              std::shared_ptr<const Kiln::GameObject> music);

  // Reads `file` (assets/configs/audio_config.json); clips are relative to `assetsDir`. A file that
  // cannot be read or has the wrong shape is a ConfigError naming the file and the member. A clip
  // that cannot be loaded is logged as an error naming the clip, and its kind stays silent.
  static std::shared_ptr<AudioConfig> Load(const std::filesystem::path& file, const std::filesystem::path& assetsDir,
                                           std::shared_ptr<Kiln::AudioSystem> audio);

  // A template named `name` holding `source`.
  static std::shared_ptr<const Kiln::GameObject> MakeTemplate(const std::string& name,
                                                                  const Kiln::AudioSource& source);

  Kiln::AudioMixer& MasterMixer() const { return _audio->Mixer(); }
  const std::vector<AudioSourceItem>& AudioSources() const { return _audioSources; }
  // The looping background music, which plays on awake; none when its clip could not be loaded.
  const std::shared_ptr<const Kiln::GameObject>& Music() const { return _music; }

 private:
  // Owns the master mixer.
  std::shared_ptr<Kiln::AudioSystem> _audio;
  std::vector<AudioSourceItem> _audioSources;
  std::shared_ptr<const Kiln::GameObject> _music;
};

}  // namespace Configs
