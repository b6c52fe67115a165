#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/prism/parameters/parameter.h"
#include "sdk/prism/resolvers/experiments/experiment_variant_parameter.h"

namespace KestrelSdk::Prism::Resolvers::Experiments {

// One arm of an experiment: the share of entering users it takes and the overrides it applies.
class ExperimentVariant {
 public:
  // Reads "id", "name", "percentage" (present; null for an equal share of the rest) and
  // "parameters".
  explicit ExperimentVariant(const DocumentElement& data);

  int32_t Id() const { return _id; }
  const std::string& Name() const { return _name; }
  // 0 means an equal share of what the variants with a percentage leave over.
  float Percentage() const { return _percentage; }
  const std::vector<ExperimentVariantParameter>& Parameters() const { return _parameters; }

  // Applies each override, in order, to the first parameter of its key; overrides of keys that
  // no parameter has change nothing.
  void Apply(std::vector<KestrelSdk::Prism::Parameters::Parameter>& parameters) const;

 private:
  int32_t _id;
  std::string _name;
  float _percentage = 0;
  std::vector<ExperimentVariantParameter> _parameters;
};

}  // namespace KestrelSdk::Prism::Resolvers::Experiments
