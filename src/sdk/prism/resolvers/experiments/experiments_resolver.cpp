/*
 * Walks the experiments in document order and decides whether the user keeps a saved variant, is
 * drawn into one or stays out. Variants write straight into the shared parameter list, and a new
 * entry gives way when one of its keys is already claimed. New assignments are only returned to
 * the caller, whereas an exclusion goes to the storage at once.
 */
#include "sdk/prism/resolvers/experiments/experiments_resolver.h"

#include <algorithm>
#include <set>
#include <string>

#include "sdk/prism/document_element.h"
#include "sdk/prism/document_error.h"

namespace KestrelSdk::Prism::Resolvers::Experiments {
namespace {

// The pointer leads into the experiment's own variant list; null means the saved id is no longer
// in the document.
const ExperimentVariant* FindVariant(const Experiment& experiment, int32_t variantId) {
  const auto& variants = experiment.Variants();
  const auto it = std::find_if(variants.begin(), variants.end(),
                               [&](const ExperimentVariant& variant) { return variant.Id() == variantId; });
  return it == variants.end() ? nullptr : &*it;
}

}  // namespace

ExperimentsResolver::ExperimentsResolver(const DocumentElement& experimentsData) {
  for (const DocumentElement& data : experimentsData.Array()) _experiments.emplace_back(data);
}

SelectedVariants ExperimentsResolver::ResolveExperiments(
    std::vector<KestrelSdk::Prism::Parameters::Parameter>& parameters,
    const KestrelSdk::Prism::Conditions::IConditionContext& context, IExperimentsStorage& storage,
    const RandomRange& random) const {
  std::set<std::string, std::less<>> claimedKeys;
  SelectedVariants selected;
  const auto apply = [&](const ExperimentVariant& variant) {
    // Keys are claimed even when no parameter has them, and for this pass only.
    for (const ExperimentVariantParameter& parameter : variant.Parameters()) claimedKeys.insert(parameter.Key);
    variant.Apply(parameters);
  };

  for (const Experiment& experiment : _experiments) {
    if (storage.IsExperimentSkipped(experiment.Id())) continue;

    if (const int32_t savedVariantId = storage.GetSavedVariantId(experiment.Id()); savedVariantId != 0) {
      // The skipped status suspends a saved variant without erasing it; under running or
      // collecting it still applies.
      if (experiment.Status() == ExperimentStatus::skipped) continue;
      // A restored variant is applied whatever was claimed before it, and is not reported again.
      if (const ExperimentVariant* variant = FindVariant(experiment, savedVariantId)) apply(*variant);
      continue;
    }

    if (experiment.Status() != ExperimentStatus::running) continue;
    if (experiment.IsNewUsersOnly() && !storage.IsFirstLaunch()) continue;
    // An experiment without variants has nobody to take in.
    if (experiment.Variants().empty() || !experiment.IsFit(context)) continue;

    const ExperimentVariant& variant = ChooseVariant(experiment, random);
    const bool keyClaimed = std::any_of(variant.Parameters().begin(), variant.Parameters().end(),
                                        [&](const ExperimentVariantParameter& p) { return claimedKeys.contains(p.Key); });
    // The variant is drawn before the entry roll because its keys decide this check. A conflict
    // stores nothing, so a later pass can consider the user again.
    if (keyClaimed) continue;

    // At 25 percent a roll of 0.1 enters, while 0.25 or more excludes the user for good.
    if (random(0.0f, 1.0f) < experiment.Percentage() / 100.0f) {
      const bool enteredBefore = std::any_of(selected.begin(), selected.end(), [&](const VariantAssignment& entry) {
        return entry.experimentId == experiment.Id();
      });
      if (enteredBefore) {
        throw PrismDocumentError("experiments: experiment " + std::to_string(experiment.Id()) +
                                 " was entered twice in one activation");
      }
      selected.push_back({experiment.Id(), variant.Id()});
      apply(variant);
    } else {
      storage.SetSkippedExperiment(experiment.Id(), true);
    }
  }
  return selected;
}

const ExperimentVariant& ExperimentsResolver::ChooseVariant(const Experiment& experiment, const RandomRange& random) {
  const std::vector<ExperimentVariant>& variants = experiment.Variants();
  float withPercentage = 0;
  int withoutPercentage = 0;
  for (const ExperimentVariant& variant : variants) {
    if (variant.Percentage() != 0) {
      withPercentage += variant.Percentage();
    } else {
      ++withoutPercentage;
    }
  }
  // Variants without a percentage share what the others leave over (a negative share when the
  // others take more than 100).
  const float share = withoutPercentage > 0 ? (100.0f - withPercentage) / static_cast<float>(withoutPercentage) : 0.0f;
  const float draw = random(0.0f, 100.0f);
  float total = 0;
  for (const ExperimentVariant& variant : variants) {
    // With percentages 50, 0 and 0 the share is 25 and the totals run 50, 75, 100, so a draw of 60
    // takes the second variant.
    total += variant.Percentage() != 0 ? variant.Percentage() : share;
    if (draw <= total) return variant;
  }
  // Reached when the totals end below the draw: with 30 and 40 and no equal shares, a draw of 90
  // falls to the last variant.
  return variants.back();
}

}  // namespace KestrelSdk::Prism::Resolvers::Experiments
