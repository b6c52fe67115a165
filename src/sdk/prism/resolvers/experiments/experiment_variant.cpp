/*
 * Builds a variant from its document element and later writes its overrides into the caller's
 * parameter list in place.
 */
#include "sdk/prism/resolvers/experiments/experiment_variant.h"

#include <algorithm>

#include "sdk/prism/document_element.h"

namespace KestrelSdk::Prism::Resolvers::Experiments {

ExperimentVariant::ExperimentVariant(const DocumentElement& data)
    : _id(data.Member("id").Int()), _name(data.Member("name").String()) {
  const DocumentElement percentage = data.Member("percentage");
  // A null keeps _percentage at 0, so a null and an explicit 0 both get the equal share in
  // ChooseVariant.
  if (!percentage.Value().is_null()) _percentage = percentage.Float();
  for (const DocumentElement& parameter : data.Member("parameters").Array()) _parameters.emplace_back(parameter);
}

void ExperimentVariant::Apply(std::vector<KestrelSdk::Prism::Parameters::Parameter>& parameters) const {
  for (const ExperimentVariantParameter& change : _parameters) {
    const auto parameter =
        std::find_if(parameters.begin(), parameters.end(),
                     [&](const KestrelSdk::Prism::Parameters::Parameter& p) { return p.Key() == change.Key; });
    if (parameter == parameters.end()) continue;
    // The default comes from the parameter found, not from the override, whose Value is ignored
    // when UseDefaultValue is set.
    parameter->SelectValueVariant(change.UseDefaultValue ? parameter->DefaultValue() : change.Value);
  }
}

}  // namespace KestrelSdk::Prism::Resolvers::Experiments
