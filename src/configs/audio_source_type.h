#pragma once

#include <cstdint>
#include <string>

namespace Services::Audio {

// The kinds of sound the game plays.
enum class AudioSourceType : int32_t {
  WaterSplash0 = 0,
  WaterSplash1 = 1,
  WaterSplash2 = 2,
  WaterSplash3 = 3,
  WaterSplash4 = 4,
  WaterSplash5 = 5,
  WaterSplash6 = 6,
  BallExplosion0 = 7,
  BallExplosion1 = 8,
  BallExplosion2 = 9,
  BallExplosion3 = 10,
  // The interface and the level's moments.
  InterfaceTap = 11,
  Launch = 12,
  WinJingle = 13,
  LoseSting = 14,
  StarPop = 15,
};

// "WaterSplash0" ... "StarPop"; the number for a value outside the enumeration.
std::string AudioSourceTypeName(AudioSourceType type);
// The kind named `name`; false (and `type` untouched) when no kind has that name.
bool ParseAudioSourceType(const std::string& name, AudioSourceType& type);

}  // namespace Services::Audio
