#pragma once

#include <cstdint>
#include <string>

#include "sdk/prism/conditions/conditions_checker.h"

namespace KestrelSdk::Prism::Resolvers::Conditions {

// An audience rule with a priority, under whose id parameters list the values they take for the
// users it fits.
class Condition {
 public:
  // Reads "id", "name", "priority", "segments" and "performed_events".
  explicit Condition(const DocumentElement& data);

  int32_t Id() const { return _id; }
  const std::string& Name() const { return _name; }
  // Smaller priorities are tried first.
  int32_t Priority() const { return _priority; }

  bool IsFit(const KestrelSdk::Prism::Conditions::IConditionContext& context) const { return _checker.IsFit(context); }

 private:
  int32_t _id;
  std::string _name;
  int32_t _priority;
  KestrelSdk::Prism::Conditions::ConditionsChecker _checker;
};

}  // namespace KestrelSdk::Prism::Resolvers::Conditions
