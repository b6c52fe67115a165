#pragma once

#include <string>

namespace Kiln::Haptics {

// The haptics package's patterns, in the package's order.
enum class HapticType : int {
  Selection = 0,
  Success,
  Warning,
  Failure,
  LightImpact,
  MediumImpact,
  HeavyImpact,
  RigidImpact,
  SoftImpact,
  None,
};

// "selection", "light impact", ...; "pattern N" for a value outside the enumeration.
std::string HapticTypeName(HapticType type);

}  // namespace Kiln::Haptics
