#pragma once

#include <cstdint>

namespace KestrelSdk::Prism::Resolvers::Experiments {

// What the experiment pass reads and writes of the user's standing in experiments, kept on the
// device across launches by the Prism storage.
class IExperimentsStorage {
 public:
  virtual ~IExperimentsStorage() = default;
  // Whether the user was excluded from the experiment for good; false when nothing is stored.
  virtual bool IsExperimentSkipped(int32_t experimentId) const = 0;
  // The id of the variant the user was assigned to; 0 when none is stored.
  virtual int32_t GetSavedVariantId(int32_t experimentId) const = 0;
  virtual void SetSkippedExperiment(int32_t experimentId, bool isSkipped) = 0;
  // True only during the launch on which the Prism storage was first set up on this device.
  virtual bool IsFirstLaunch() const = 0;
};

}  // namespace KestrelSdk::Prism::Resolvers::Experiments
