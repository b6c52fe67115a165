#pragma once

#include <string>

#include "platform/async/task.h"

namespace Services::Offers::Appliers {

// Applies one feature of a received offer.
class IFeatureApplier {
 public:
  virtual ~IFeatureApplier() = default;
  // The feature's preset value.
  virtual void SetValue(const std::string& value) = 0;
  virtual Kiln::Task<void> Apply() = 0;
};

}  // namespace Services::Offers::Appliers
