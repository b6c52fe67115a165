#pragma once

#include <string>

#include "sdk/core/utils/json.h"

namespace KestrelSdk::Siphon {

// One user-property change.
struct UserPropData {
  std::string Name;
  Core::Utils::Json Value;
};

}  // namespace KestrelSdk::Siphon
