#include "services/vibration/vibration_service.h"

#include "platform/vendor/haptics/haptic_feedback.h"

namespace Services::Vibration {

void VibrationService::Vibrate(Platform::Haptics::HapticType hapticType) {
  if (_isAvailable) Platform::Haptics::HapticFeedback::Play(hapticType);
}

}  // namespace Services::Vibration
