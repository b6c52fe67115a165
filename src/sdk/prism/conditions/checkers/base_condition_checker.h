#pragma once

#include <string>
#include <vector>

#include "sdk/prism/conditions/condition_context.h"

namespace KestrelSdk::Prism::Conditions::Checkers {

// An audience rule of a condition or an experiment, with the comparisons the rules share.
// Operators are "<", "<=", ">", ">=", "=", "!=" (and "contains", "not_contains" for texts); an
// empty or unknown operator never fits.
class BaseConditionChecker {
 public:
  virtual ~BaseConditionChecker() = default;

  virtual bool IsFit(const IConditionContext& context) const = 0;

  // 32-bit float comparisons; the ordering operators look at the first value only.
  static bool TestNumeric(float propValue, const std::string& condition, const std::vector<float>& conditionValues);
  // Case-insensitive (ASCII) equality and containment.
  static bool TestString(const std::string& propValue, const std::string& condition,
                         const std::vector<std::string>& conditionValues);
  // Versions of three integer components compared major first; the ordering operators look at
  // the first value only. A version with a component beyond 32 bits fits no operator.
  static bool TestVersion(const std::string& propValue, const std::string& condition,
                          const std::vector<std::string>& conditionValues);
  // "major.minor.build" from the first run of up to three dot-separated numbers in the text
  // ("1.2" → "1.2.0", "beta3" → "3.0.0", "1.2.3.4" → "1.2.3", "1." → "1.0.0"); "0.0.0" when there
  // is none. One pass over the whole text.
  static std::string GetCorrectVersionString(const std::string& versionString);

 protected:
  BaseConditionChecker() = default;
  BaseConditionChecker(const BaseConditionChecker&) = default;
  BaseConditionChecker& operator=(const BaseConditionChecker&) = default;
};

}  // namespace KestrelSdk::Prism::Conditions::Checkers
