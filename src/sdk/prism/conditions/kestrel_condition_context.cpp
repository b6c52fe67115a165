/*
 * Answers condition lookups from the state held by Kestrel. The device dictionary is turned into a
 * list on the first request and kept in the context, while the two Find methods go back to Kestrel
 * each time.
 */
#include "sdk/prism/conditions/kestrel_condition_context.h"

#include <optional>

#include "sdk/core/kestrel.h"

namespace KestrelSdk::Prism::Conditions {

using Core::Kestrel;

DeviceProperties KestrelConditionContext::GetDeviceProperties() const {
  // To see device properties that changed after the first call, a new context is needed.
  if (_deviceProperties) return *_deviceProperties;
  const Json dictionary = Kestrel::DeviceProps().GetPropsDictionary();
  DeviceProperties properties;
  for (const auto& [name, value] : dictionary.items()) {
    // Only a text counts as a value; a null or a number is listed under its name with no value.
    if (value.is_string()) {
      properties.emplace_back(name, value.get<std::string>());
    } else {
      properties.emplace_back(name, std::nullopt);
    }
  }
  _deviceProperties = properties;
  return properties;
}

std::optional<Json> KestrelConditionContext::FindUserProperty(const std::string& name) const {
  const Json& properties = Kestrel::UserProps().UserProperties();
  if (!properties.is_object()) return std::nullopt;
  const auto it = properties.find(name);
  if (it == properties.end()) return std::nullopt;
  return *it;
}

std::optional<int32_t> KestrelConditionContext::FindEventCounter(const std::string& name) const {
  const auto& counters = Kestrel::UserProps().EventCounters();
  const auto it = counters.find(name);
  if (it == counters.end()) return std::nullopt;
  return it->second;
}

}  // namespace KestrelSdk::Prism::Conditions
