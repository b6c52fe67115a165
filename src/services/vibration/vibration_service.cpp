/*
 * Gates haptic playback on one flag: a request made while it is off is dropped.
 */
#include "services/vibration/vibration_service.h"

#include "platform/vendor/haptics/haptic_feedback.h"

namespace Services::Vibration {

void VibrationService::Vibrate(Kiln::Haptics::HapticType hapticType) {
  if (_isAvailable) Kiln::Haptics::HapticFeedback::Play(hapticType);
}

}  // namespace Services::Vibration
