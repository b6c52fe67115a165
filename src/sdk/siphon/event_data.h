#pragma once

#include <cstdint>
#include <string>

#include "sdk/core/utils/json.h"

namespace KestrelSdk::Siphon {

// One tracked event.
struct EventData {
  std::string Name;
  // An object, or null for an event without parameters.
  Core::Utils::Json Params;
  // Unix milliseconds at which the event was tracked.
  int64_t Timestamp = 0;
};

}  // namespace KestrelSdk::Siphon
