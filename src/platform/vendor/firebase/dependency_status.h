#pragma once

#include <string>

namespace Kiln::Firebase {

// What the Firebase SDK's dependency check reports. The names are the SDK's own, its
// misspellings included ("UnavilableMissing", "UnavailableUpdaterequired"), because they are
// what ends up in the log.
enum class DependencyStatus : int {
  Available = 0,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavilableMissing,
  UnavailablePermission,
  UnavailableUpdaterequired,
  UnavailableUpdating,
  UnavailableOther,
};

std::string DependencyStatusName(DependencyStatus status);

}  // namespace Kiln::Firebase
