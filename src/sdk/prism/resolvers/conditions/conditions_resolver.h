#pragma once

#include <vector>

#include "sdk/prism/parameters/parameter.h"
#include "sdk/prism/resolvers/conditions/condition.h"

namespace KestrelSdk::Prism::Resolvers::Conditions {

// Gives each parameter the value of the first fitting condition, by priority, for which the
// parameter has a value.
class ConditionsResolver {
 public:
  // One condition per element of the document's "conditions" array, sorted by ascending
  // priority; conditions of equal priority keep their document order.
  explicit ConditionsResolver(const DocumentElement& conditionsData);

  void ResolveConditions(std::vector<Parameters::Parameter>& parameters,
                         const KestrelSdk::Prism::Conditions::IConditionContext& context) const;

 private:
  std::vector<Condition> _conditions;
};

}  // namespace KestrelSdk::Prism::Resolvers::Conditions
