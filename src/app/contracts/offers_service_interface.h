#pragma once

namespace Services::Offers {

// The offers service as the bootstrap sequence holds it: given to it, none of its operations
// called there.
class IOffersService {
 public:
  virtual ~IOffersService() = default;
};

}  // namespace Services::Offers
