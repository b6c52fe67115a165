#pragma once

namespace Services::Ads {

// The advertising service as the bootstrap sequence holds it: given to it, none of its operations
// called there.
class IAdsService {
 public:
  virtual ~IAdsService() = default;
};

}  // namespace Services::Ads
