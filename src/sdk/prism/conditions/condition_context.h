#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sdk/prism/prism_json.h"

namespace KestrelSdk::Prism::Conditions {

// The device properties in their fixed order; a property whose collection failed is listed and
// holds no value.
using DeviceProperties = std::vector<std::pair<std::string, std::optional<std::string>>>;

// What audience rules read about the device and the user: the device properties, the user
// properties and the counters of tracked events. The SDK core answers these.
class IConditionContext {
 public:
  virtual ~IConditionContext() = default;
  // Collected afresh at each call, so getters behind a property are asked each time.
  virtual DeviceProperties GetDeviceProperties() const = 0;
  // The user property `name`, or nothing when the user has no property of that name.
  virtual std::optional<Json> FindUserProperty(const std::string& name) const = 0;
  // How many times the event `name` was tracked, or nothing when it never was.
  virtual std::optional<int32_t> FindEventCounter(const std::string& name) const = 0;
};

}  // namespace KestrelSdk::Prism::Conditions
