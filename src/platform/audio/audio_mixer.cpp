/*
 * Keeps volume levels in decibels and turns them into linear gains per group; a change is stored
 * before the listener runs, so the listener reads the new gain.
 */
#include "platform/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

namespace Kiln {

bool AudioMixer::SetFloat(const std::string& name, float dB) {
  Parameter* parameter = Find(name);
  // NaN must be refused before the clamp, which would let it through because comparisons with it
  // are false.
  if (parameter == nullptr || std::isnan(dB)) return false;
  parameter->dB = std::clamp(dB, kSilenceDb, kFullDb);
  if (_onChanged) _onChanged();
  return true;
}

bool AudioMixer::GetFloat(const std::string& name, float& dB) const {
  const Parameter* parameter = Find(name);
  if (parameter == nullptr) return false;
  dB = parameter->dB;
  return true;
}

float AudioMixer::GroupGain(AudioMixerGroup group) const {
  // Master has no exposed parameter of its own, so it passes its inputs through unchanged.
  float gain = 1.0f;
  for (const Parameter& parameter : _parameters)
    if (parameter.group == group) gain *= DecibelsToGain(parameter.dB);
  return gain;
}

float AudioMixer::DecibelsToGain(float dB) {
  // -20 dB gives 0.1, but at -80 dB the formula would give 0.0001, so true silence needs its own
  // case.
  if (dB <= kSilenceDb) return 0.0f;
  return std::pow(10.0f, dB / 20.0f);
}

AudioMixer::Parameter* AudioMixer::Find(const std::string& name) {
  for (Parameter& parameter : _parameters)
    if (name == parameter.name) return &parameter;
  return nullptr;
}

const AudioMixer::Parameter* AudioMixer::Find(const std::string& name) const {
  return const_cast<AudioMixer*>(this)->Find(name);
}

}  // namespace Kiln
