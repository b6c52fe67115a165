#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sdk/prism/conditions/checkers/base_condition_checker.h"
#include "sdk/prism/prism_json.h"

namespace KestrelSdk::Prism {
class DocumentElement;
}

namespace KestrelSdk::Prism::Conditions::Checkers {

// Tests one device or user property (user properties replace device properties of the same
// name) against a list of values: "set" / "not_set" ask whether the property exists, other
// operators compare its value as a "numeric", "string" or "version" value.
class SegmentChecker : public BaseConditionChecker {
 public:
  // Reads "id", "type", "value" (an array of texts, numbers and booleans, or null for no values),
  // "option" and "condition".
  explicit SegmentChecker(const DocumentElement& data);

  bool IsFit(const IConditionContext& context) const override;

 private:
  bool TestValue(const Json& value) const;

  int32_t _id;
  std::string _valueType;
  std::optional<std::vector<Json>> _values;
  std::string _option;
  std::string _condition;
};

}  // namespace KestrelSdk::Prism::Conditions::Checkers
