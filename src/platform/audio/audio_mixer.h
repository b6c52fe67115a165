#pragma once

#include <array>
#include <functional>
#include <string>
#include <utility>

namespace Kiln {

// Where a source's output goes. Music and SFX feed Master.
enum class AudioMixerGroup { Master, Music, SFX };

// The master mixer with its exposed volume parameters in decibels: "musicVol" drives the Music
// group, "sfxVol" the SFX group. Values are kept within [kSilenceDb, kFullDb]; kSilenceDb and
// below is silence.
class AudioMixer {
 public:
  static constexpr float kSilenceDb = -80.0f;
  static constexpr float kFullDb = 0.0f;

  AudioMixer() = default;
  // Owned by the audio system, which listens to it: not copied.
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // Sets an exposed parameter; false for an unknown name or a value that is not a number.
  bool SetFloat(const std::string& name, float dB);
  // Reads an exposed parameter; false (and `dB` untouched) for an unknown name.
  bool GetFloat(const std::string& name, float& dB) const;

  // The linear gain a source routed to `group` is multiplied by.
  float GroupGain(AudioMixerGroup group) const;
  // 10^(dB/20), with kSilenceDb and below giving 0.
  static float DecibelsToGain(float dB);

  // Called after every successful SetFloat (the audio system re-applies gains of playing sources).
  void SetChangeListener(std::function<void()> listener) { _onChanged = std::move(listener); }

 private:
  struct Parameter {
    const char* name;
    AudioMixerGroup group;
    float dB;
  };
  Parameter* Find(const std::string& name);
  const Parameter* Find(const std::string& name) const;

  std::array<Parameter, 2> _parameters{{{"musicVol", AudioMixerGroup::Music, kFullDb},
                                        {"sfxVol", AudioMixerGroup::SFX, kFullDb}}};
  std::function<void()> _onChanged;
};

}  // namespace Kiln
