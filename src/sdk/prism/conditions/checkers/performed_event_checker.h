#pragma once

#include <cstdint>
#include <string>

#include "sdk/prism/conditions/checkers/base_condition_checker.h"

namespace KestrelSdk::Prism {
class DocumentElement;
}

namespace KestrelSdk::Prism::Conditions::Checkers {

// Tests how many times the user tracked an event: "not_set" fits when the event was never
// tracked, an operator compares the counter with the count.
class PerformedEventChecker : public BaseConditionChecker {
 public:
  // Reads "id", "name", "count" and "condition".
  explicit PerformedEventChecker(const DocumentElement& data);

  bool IsFit(const IConditionContext& context) const override;

 private:
  int32_t _id;
  std::string _eventName;
  int32_t _eventCountValue;
  std::string _condition;
};

}  // namespace KestrelSdk::Prism::Conditions::Checkers
