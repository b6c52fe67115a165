#pragma once

#include <cstdint>

#include "sdk/prism/parameters/parameter_variant.h"

namespace KestrelSdk::Prism::Parameters {

// The value a parameter takes when the condition with id ConditionId fits.
struct ParameterValueByCondition {
  // Reads "value" (no value when missing) and "condition_id".
  explicit ParameterValueByCondition(const DocumentElement& data);

  ParameterVariant Value;
  int32_t ConditionId;
};

}  // namespace KestrelSdk::Prism::Parameters
