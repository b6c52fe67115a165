#pragma once

#include <map>

#include "sdk/prism/conditions/condition_context.h"

namespace KestrelSdk::Prism::Conditions {

// A condition context over facts given up front: a snapshot of the device and the user taken
// before an activation, or the facts of a test.
class ConditionFacts : public IConditionContext {
 public:
  // Sets the device property `name`, keeping its place when it is listed already.
  void SetDeviceProperty(const std::string& name, std::optional<std::string> value);
  void SetUserProperty(const std::string& name, Json value) { _userProperties[name] = std::move(value); }
  void SetEventCounter(const std::string& name, int32_t count) { _eventCounters[name] = count; }

  DeviceProperties GetDeviceProperties() const override { return _deviceProperties; }
  std::optional<Json> FindUserProperty(const std::string& name) const override;
  std::optional<int32_t> FindEventCounter(const std::string& name) const override;

 private:
  DeviceProperties _deviceProperties;
  std::map<std::string, Json, std::less<>> _userProperties;
  std::map<std::string, int32_t, std::less<>> _eventCounters;
};

}  // namespace KestrelSdk::Prism::Conditions
