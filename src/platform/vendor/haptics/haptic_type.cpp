/*
 * Looks up pattern names by enumerator value.
 */
#include "platform/vendor/haptics/haptic_type.h"

#include <array>

namespace Kiln::Haptics {

std::string HapticTypeName(HapticType type) {
  // The order must follow the enumeration: LightImpact is 4 and finds "light impact" at index 4. A
  // new enumerator needs its name at the same place.
  static constexpr std::array<const char*, 10> kNames = {
      "selection",     "success",      "warning",      "failure",     "light impact",
      "medium impact", "heavy impact", "rigid impact", "soft impact", "none"};
  const int index = static_cast<int>(type);
  if (index < 0 || index >= static_cast<int>(kNames.size())) return "pattern " + std::to_string(index);
  return kNames[static_cast<size_t>(index)];
}

}  // namespace Kiln::Haptics
