#pragma once

#include <vector>

#include "platform/vendor/haptics/haptic_type.h"

namespace Kiln::Haptics {

// Stand-in for the haptics package. A desktop has no vibration motor, so playing a pattern writes
// it to the log ("[info] Haptic: light impact") and records it, where tests read it back.
// A value outside the enumeration plays nothing and is reported as a warning.
class HapticFeedback {
 public:
  static void Play(HapticType type);

  // The patterns played since the last Reset, oldest first.
  static const std::vector<HapticType>& Played();
  static void Reset();
};

}  // namespace Kiln::Haptics
