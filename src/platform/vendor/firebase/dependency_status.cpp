/*
 * Maps dependency statuses to the text used for them. The switch has no default case, so a
 * compiler that warns about unhandled enumerators can point out a status added without a name.
 */
#include "platform/vendor/firebase/dependency_status.h"

namespace Kiln::Firebase {

std::string DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavilableMissing: return "UnavilableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  // Reached by a value outside the enumeration, such as 8, which gives "8".
  return std::to_string(static_cast<int>(status));
}

}  // namespace Kiln::Firebase
