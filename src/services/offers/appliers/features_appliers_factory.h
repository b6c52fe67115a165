#pragma once

#include <memory>

#include "platform/di/container.h"
#include "services/offers/appliers/feature_applier_interface.h"
#include "services/offers/feature.h"

namespace Services::Offers::Appliers {

// Makes the applier of a feature with the services it needs, taken from the container.
class FeaturesAppliersFactory {
 public:
  explicit FeaturesAppliersFactory(Kiln::Container& diContainer) : _diContainer(diContainer) {}

  // The applier, given the feature's preset value; none for a kind without one.
  std::shared_ptr<IFeatureApplier> Create(const Feature& feature);

 private:
  Kiln::Container& _diContainer;
};

}  // namespace Services::Offers::Appliers
