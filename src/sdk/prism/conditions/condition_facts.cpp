/*
 * Keeps device properties in an insertion-ordered list searched from the front, and user
 * properties and event counters in maps by name; lookups answer from these as they stand.
 */
#include "sdk/prism/conditions/condition_facts.h"

#include <algorithm>

namespace KestrelSdk::Prism::Conditions {

void ConditionFacts::SetDeviceProperty(const std::string& name, std::optional<std::string> value) {
  const auto it = std::find_if(_deviceProperties.begin(), _deviceProperties.end(),
                               [&](const auto& property) { return property.first == name; });
  // Overwriting in place keeps each name listed once. A nullopt value still lists the property,
  // only without a value.
  if (it == _deviceProperties.end()) {
    _deviceProperties.emplace_back(name, std::move(value));
  } else {
    it->second = std::move(value);
  }
}

std::optional<Json> ConditionFacts::FindUserProperty(const std::string& name) const {
  const auto it = _userProperties.find(name);
  if (it == _userProperties.end()) return std::nullopt;
  return it->second;
}

std::optional<int32_t> ConditionFacts::FindEventCounter(const std::string& name) const {
  const auto it = _eventCounters.find(name);
  if (it == _eventCounters.end()) return std::nullopt;
  return it->second;
}

}  // namespace KestrelSdk::Prism::Conditions
