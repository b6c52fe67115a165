#pragma once

#include "sdk/prism/conditions/condition_context.h"

namespace KestrelSdk::Prism::Conditions {

// The condition context of the running SDK: the device and user properties and the event
// counters held by Kestrel, read afresh at every call.
class KestrelConditionContext : public IConditionContext {
 public:
  DeviceProperties GetDeviceProperties() const override;
  std::optional<Json> FindUserProperty(const std::string& name) const override;
  std::optional<int32_t> FindEventCounter(const std::string& name) const override;
};

}  // namespace KestrelSdk::Prism::Conditions
