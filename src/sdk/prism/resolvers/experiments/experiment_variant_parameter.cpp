/*
 * Reads one override in the member initializers; Value is read even when UseDefaultValue is set
 * and Apply will pass it over.
 */
#include "sdk/prism/resolvers/experiments/experiment_variant_parameter.h"

#include "sdk/prism/document_element.h"

namespace KestrelSdk::Prism::Resolvers::Experiments {

ExperimentVariantParameter::ExperimentVariantParameter(const DocumentElement& data)
    : Key(data.Member("key").String()),
      Value(Parameters::ParameterVariant::FromMember(data, "value")),
      UseDefaultValue(data.Member("use_default_value").Bool()) {}

}  // namespace KestrelSdk::Prism::Resolvers::Experiments
