/*
 * Makes the switch before returning, so the completed task leaves nothing to wait for.
 */
#include "services/offers/appliers/no_ads_applier.h"

namespace Services::Offers::Appliers {

Kiln::Task<void> NoAdsApplier::Apply() {
  _adsService->SetAdsEnabled(false);
  return Kiln::CompletedTask();
}

}  // namespace Services::Offers::Appliers
