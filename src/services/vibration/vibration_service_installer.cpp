/*
 * Registers one shared vibration service, so availability set by one user holds for the others
 * too.
 */
#include "services/vibration/vibration_service_installer.h"

#include "services/vibration/vibration_service.h"

namespace Services::Vibration {

void VibrationServiceInstaller::Install(Kiln::Container& container) {
  container.Bind<VibrationService>().As<IVibrationService>().AsSingle();
}

}  // namespace Services::Vibration
