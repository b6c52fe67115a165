#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "sdk/prism/resolvers/experiments/experiment.h"
#include "sdk/prism/resolvers/experiments/experiments_storage.h"

namespace KestrelSdk::Prism::Resolvers::Experiments {

// A uniform random float in [min, max], both ends included.
using RandomRange = std::function<float(float min, float max)>;

// An assignment made by one experiment pass.
struct VariantAssignment {
  int32_t experimentId;
  int32_t variantId;
  bool operator==(const VariantAssignment&) const = default;
};
// The assignments of one pass, in the order they were made.
using SelectedVariants = std::vector<VariantAssignment>;

// Applies the variants of the experiments the user belongs to, and draws users not assigned yet
// into a variant or out of the experiment for good.
class ExperimentsResolver {
 public:
  // One experiment per element of the document's top-level "experiments" array, in order.
  explicit ExperimentsResolver(const DocumentElement& experimentsData);

  // Returns the assignments made in this pass (restored ones are not listed again). An
  // experiment id entered twice in one pass is a PrismDocumentError.
  SelectedVariants ResolveExperiments(std::vector<KestrelSdk::Prism::Parameters::Parameter>& parameters,
                                      const KestrelSdk::Prism::Conditions::IConditionContext& context,
                                      IExperimentsStorage& storage, const RandomRange& random) const;

 private:
  static const ExperimentVariant& ChooseVariant(const Experiment& experiment, const RandomRange& random);

  std::vector<Experiment> _experiments;
};

}  // namespace KestrelSdk::Prism::Resolvers::Experiments
