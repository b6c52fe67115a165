/*
 * Picks an applier by the feature's type and resolves its service at each call, not at
 * construction. A type number outside the enumeration matches no case, so the result stays null
 * and callers must check for it.
 */
#include "services/offers/appliers/features_appliers_factory.h"

#include "services/offers/appliers/no_ads_applier.h"

namespace Services::Offers::Appliers {

std::shared_ptr<IFeatureApplier> FeaturesAppliersFactory::Create(const Feature& feature) {
  std::shared_ptr<IFeatureApplier> applier;
  switch (feature.type) {
    case FeatureType::NoAds:
      applier = std::make_shared<NoAdsApplier>(_diContainer.Resolve<Ads::IAdsService>());
      break;
  }
  if (applier) applier->SetValue(feature.Value());
  return applier;
}

}  // namespace Services::Offers::Appliers
