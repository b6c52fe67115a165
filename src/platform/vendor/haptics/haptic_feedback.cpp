/*
 * Records playable patterns in one static list and logs them.
 */
#include "platform/vendor/haptics/haptic_feedback.h"

#include "platform/core/log.h"

namespace Kiln::Haptics {

namespace {

std::vector<HapticType>& PlayedPatterns() {
  static std::vector<HapticType> played;
  return played;
}

}  // namespace

void HapticFeedback::Play(HapticType type) {
  // None is the upper bound and inside the range, so it is recorded and logged like the others; 10
  // is refused and named "pattern 10".
  if (static_cast<int>(type) < static_cast<int>(HapticType::Selection) ||
      static_cast<int>(type) > static_cast<int>(HapticType::None)) {
    Log::Warning("Haptic " + HapticTypeName(type) + " is not a known pattern; nothing played");
    return;
  }
  PlayedPatterns().push_back(type);
  Log::Info("Haptic: " + HapticTypeName(type));
}

// Refers to the live list: later plays show up in it and Reset empties it.
const std::vector<HapticType>& HapticFeedback::Played() { return PlayedPatterns(); }

void HapticFeedback::Reset() { PlayedPatterns().clear(); }

}  // namespace Kiln::Haptics
