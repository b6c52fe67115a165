#pragma once

#include <optional>

namespace Kiln::Facebook {

// Stand-in for the Facebook SDK's two calls the game makes: whether the SDK is initialized and
// its advertiser-tracking switch. Nothing in this build starts the SDK, so it reports not
// initialized until Initialize is called (tests do); the switch keeps the last value set.
class FacebookSdk {
 public:
  void Initialize() { _initialized = true; }
  bool IsInitialized() const { return _initialized; }
  void SetAdvertiserTrackingEnabled(bool enabled) { _advertiserTracking = enabled; }
  // None until the switch was set.
  std::optional<bool> AdvertiserTrackingEnabled() const { return _advertiserTracking; }

 private:
  bool _initialized = false;
  std::optional<bool> _advertiserTracking;
};

}  // namespace Kiln::Facebook
