#pragma once

#include "platform/vendor/haptics/haptic_type.h"

namespace Services::Vibration {

// Haptic patterns, played only while vibration is allowed.
class IVibrationService {
 public:
  virtual ~IVibrationService() = default;
  virtual bool IsAvailable() const = 0;
  // Plays the pattern on the device when IsAvailable; otherwise does nothing.
  virtual void Vibrate(Kiln::Haptics::HapticType hapticType) = 0;
  virtual void SetVibrationAvailability(bool isAvailable) = 0;
};

}  // namespace Services::Vibration
