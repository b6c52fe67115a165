/*
 * Keeps the offers read at the last Bootstrap and carries a request through lookup, a rewarded ad
 * where the type asks for one, and the features. Both kinds of offer end in ReceiveFeatures, which
 * gets one applier per feature from the factory. Receiving leaves the list unchanged, so the same
 * identifier can be received again.
 */
#include "services/offers/offers_service.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "platform/async/awaitables.h"
#include "platform/core/log.h"
#include "services/offers/offers_reader.h"

namespace Services::Offers {

OffersService::OffersService(std::shared_ptr<Ads::IAdsService> adsService,
                             std::shared_ptr<Ads::IRemoteConfigSource> remoteConfigService,
                             std::shared_ptr<Appliers::FeaturesAppliersFactory> featuresAppliersFactory)
    : _adsService(std::move(adsService)),
      _remoteConfigService(std::move(remoteConfigService)),
      _featuresAppliersFactory(std::move(featuresAppliersFactory)) {}

void OffersService::ParseRemoteConfigValues() {
  // Filled locally and moved in after the try: when reading throws, this is still empty, and the
  // assignment drops the offers of an earlier call too.
  std::vector<Offer> offers;
  try {
    offers = ReadOffers(_remoteConfigService->GetValue(kOffersKey).StringValue());
  } catch (const std::exception& error) {
    Kiln::Log::Error(std::string("Offers cannot be read, none are available: ") + error.what());
  }
  _offers = std::move(offers);
}

Kiln::Task<bool> OffersService::TryReceiveOffer(std::string offerId) {
  // When identifiers repeat, the first in the remote array's order wins.
  auto found = std::find_if(_offers.begin(), _offers.end(), [&](const Offer& offer) { return offer.id == offerId; });
  if (found == _offers.end()) {
    Kiln::Log::Error("Offer " + offerId + " not found");
    co_return false;
  }
  Offer offer = *found;
  switch (offer.type) {
    case OfferType::Free:
      co_await ReceiveFeatures(std::move(offer));
      co_return true;
    case OfferType::Ads:
      co_return co_await TryReceiveOfferByAds(std::move(offer));
  }
  // Reached for a type number without an enumerator, such as 3: the offer is refused and no
  // feature applied.
  co_return false;
}

// False when the ad reports no success, before any feature is touched; a failure in applying them
// comes out as an exception instead.
Kiln::Task<bool> OffersService::TryReceiveOfferByAds(Offer offer) {
  if (!co_await _adsService->TryShowRewarded()) co_return false;
  co_await ReceiveFeatures(std::move(offer));
  co_return true;
}

Kiln::Task<void> OffersService::ReceiveFeatures(Offer offer) {
  // This is a coroutine, so the exception reaches the caller through the awaited task.
  if (!offer.features) throw std::runtime_error("Offer " + offer.id + " has no features to receive");
  // Every application is started before any is awaited; the appliers live until all are done.
  std::vector<std::shared_ptr<Appliers::IFeatureApplier>> appliers;
  std::vector<Kiln::Task<void>> applications;
  for (const Feature& feature : *offer.features) {
    // A feature whose type has no applier is skipped, and the others still apply.
    if (auto applier = _featuresAppliersFactory->Create(feature)) {
      // Apply is called first because the move on the next line leaves `applier` null.
      applications.push_back(applier->Apply());
      appliers.push_back(std::move(applier));
    }
  }
  co_await Kiln::WhenAll(std::move(applications));
}

}  // namespace Services::Offers
