/*
 * Looks ids up with find, so asking about an unknown experiment adds no entry: it counts as not
 * skipped, and its saved variant is 0.
 */
#include "sdk/prism/resolvers/experiments/experiment_assignments.h"

namespace KestrelSdk::Prism::Resolvers::Experiments {

bool ExperimentAssignments::IsExperimentSkipped(int32_t experimentId) const {
  const auto it = _skippedExperiments.find(experimentId);
  return it != _skippedExperiments.end() && it->second;
}

int32_t ExperimentAssignments::GetSavedVariantId(int32_t experimentId) const {
  const auto it = _savedVariants.find(experimentId);
  return it == _savedVariants.end() ? 0 : it->second;
}

}  // namespace KestrelSdk::Prism::Resolvers::Experiments
