#pragma once

#include <vector>

#include "platform/core/random.h"
#include "sdk/prism/conditions/condition_context.h"
#include "sdk/prism/parameters/parameter.h"
#include "sdk/prism/prism_json.h"
#include "sdk/prism/resolvers/experiments/experiments_resolver.h"

namespace KestrelSdk::Prism {

// The parameters of a document with their values resolved for this user, and the experiment
// assignments made on the way (to be reported, then saved).
struct DocumentResolution {
  std::vector<Parameters::Parameter> parameters;
  Resolvers::Experiments::SelectedVariants selected;
};

// Prism's own stream of the run's random numbers: its draws come after the network answered, and
// so must never shift the numbers the game draws.
inline float PrismRandomRange(float min, float max) { return Kiln::Random::Stream("prism").Range(min, max); }

// Builds the parameters, conditions and experiments of a Prism document, then resolves the
// parameters: conditions by priority first, experiments on top. Everything is built and checked
// before anything is resolved, so a broken document (PrismDocumentError naming the member) fails
// before any exclusion is stored.
DocumentResolution ResolveDocument(const Json& document, const Conditions::IConditionContext& context,
                                   Resolvers::Experiments::IExperimentsStorage& storage,
                                   const Resolvers::Experiments::RandomRange& random = PrismRandomRange);

}  // namespace KestrelSdk::Prism
