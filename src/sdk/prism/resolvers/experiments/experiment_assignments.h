#pragma once

#include <cstdint>
#include <map>

#include "sdk/prism/resolvers/experiments/experiments_storage.h"

namespace KestrelSdk::Prism::Resolvers::Experiments {

// The user's assignments and exclusions held in memory: the tables the Prism storage loads at
// start and writes back after changes.
class ExperimentAssignments : public IExperimentsStorage {
 public:
  explicit ExperimentAssignments(bool isFirstLaunch) : _isFirstLaunch(isFirstLaunch) {}

  bool IsExperimentSkipped(int32_t experimentId) const override;
  int32_t GetSavedVariantId(int32_t experimentId) const override;
  void SetSkippedExperiment(int32_t experimentId, bool isSkipped) override { _skippedExperiments[experimentId] = isSkipped; }
  bool IsFirstLaunch() const override { return _isFirstLaunch; }

  void SaveVariant(int32_t experimentId, int32_t variantId) { _savedVariants[experimentId] = variantId; }
  const std::map<int32_t, int32_t>& SavedVariants() const { return _savedVariants; }
  const std::map<int32_t, bool>& SkippedExperiments() const { return _skippedExperiments; }

 private:
  bool _isFirstLaunch;
  std::map<int32_t, int32_t> _savedVariants;
  std::map<int32_t, bool> _skippedExperiments;
};

}  // namespace KestrelSdk::Prism::Resolvers::Experiments
