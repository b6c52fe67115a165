#pragma once

#include "platform/di/lifecycle_hooks.h"
#include "services/vibration/vibration_service_interface.h"

namespace Services::Vibration {

// Plays haptic patterns through the haptics package while vibration is allowed (not until told).
class VibrationService : public IVibrationService, public Kiln::IInitializable {
 public:
  bool IsAvailable() const override { return _isAvailable; }
  void Vibrate(Kiln::Haptics::HapticType hapticType) override;
  void SetVibrationAvailability(bool isAvailable) override { _isAvailable = isAvailable; }

  // The haptics package needs no start-up on this platform.
  void Initialize() override {}

 private:
  bool _isAvailable = false;
};

}  // namespace Services::Vibration
