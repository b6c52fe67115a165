/*
 * Converts kinds of sound to names and back through one table, so both directions agree.
 */
#include "configs/audio_source_type.h"

#include <array>

namespace Services::Audio {

namespace {

// Indexed by the enumeration's value, so the order must match it: index 7 is "BallExplosion0". A
// new kind needs its name here and a larger size.
constexpr std::array<const char*, 16> kNames = {
    "WaterSplash0",   "WaterSplash1",   "WaterSplash2",   "WaterSplash3", "WaterSplash4", "WaterSplash5",
    "WaterSplash6",   "BallExplosion0", "BallExplosion1", "BallExplosion2", "BallExplosion3", "InterfaceTap",
    "Launch",         "WinJingle",      "LoseSting",      "StarPop"};

}  // namespace

std::string AudioSourceTypeName(AudioSourceType type) {
  const auto index = static_cast<int32_t>(type);
  // The value 16 is past the last name and gives "16".
  if (index < 0 || index >= static_cast<int32_t>(kNames.size())) return std::to_string(index);
  return kNames[static_cast<size_t>(index)];
}

bool ParseAudioSourceType(const std::string& name, AudioSourceType& type) {
  for (size_t i = 0; i < kNames.size(); ++i) {
    if (name == kNames[i]) {
      type = static_cast<AudioSourceType>(i);
      return true;
    }
  }
  return false;
}

}  // namespace Services::Audio
