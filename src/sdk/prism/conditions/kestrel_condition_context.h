#pragma once

#include "sdk/prism/conditions/condition_context.h"

namespace KestrelSdk::Prism::Conditions {

// The condition context of the running SDK: the device and user properties and the event
// counters held by Kestrel. User properties and counters are read afresh at every call; the
// device properties are collected once for the context's life (one activation, during which
// nothing can change them), as collecting them reads stored ids, and an activation tests
// hundreds of segments.
class KestrelConditionContext : public IConditionContext {
 public:
  DeviceProperties GetDeviceProperties() const override;
  std::optional<Json> FindUserProperty(const std::string& name) const override;
  std::optional<int32_t> FindEventCounter(const std::string& name) const override;

 private:
  mutable std::optional<DeviceProperties> _deviceProperties;
};

}  // namespace KestrelSdk::Prism::Conditions
