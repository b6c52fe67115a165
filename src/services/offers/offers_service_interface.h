#pragma once

#include <string>

#include "platform/async/task.h"

namespace Services::Offers {

// Offers from the remote configuration, received for free or by watching a rewarded ad.
class IOffersService {
 public:
  virtual ~IOffersService() = default;
  // True when the offer was received and its features applied. Fails when the offer has no
  // feature list.
  virtual Kiln::Task<bool> TryReceiveOffer(std::string offerId) = 0;
  // Reads the offers from the remote configuration (again on a later call).
  virtual void Bootstrap() = 0;
};

}  // namespace Services::Offers
