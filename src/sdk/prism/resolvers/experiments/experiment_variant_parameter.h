#pragma once

#include <string>

#include "sdk/prism/parameters/parameter_variant.h"

namespace KestrelSdk::Prism::Resolvers::Experiments {

// One override of an experiment variant: the parameter `Key` takes `Value`, or its document
// default again when UseDefaultValue is set.
struct ExperimentVariantParameter {
  // Reads "key", "value" (no value when missing) and "use_default_value".
  explicit ExperimentVariantParameter(const DocumentElement& data);

  std::string Key;
  Parameters::ParameterVariant Value;
  bool UseDefaultValue;
};

}  // namespace KestrelSdk::Prism::Resolvers::Experiments
