#pragma once

#include <optional>
#include <string>
#include <utility>

namespace Kiln::AdvertisingId {

// What the advertising-id service reports: the user's resettable advertising id and whether
// the user asked to limit ad tracking.
class AdvertisingIdInfo {
 public:
  AdvertisingIdInfo(std::string id, bool limitAdTrackingEnabled)
      : _id(std::move(id)), _limitAdTrackingEnabled(limitAdTrackingEnabled) {}
  const std::string& GetId() const { return _id; }
  bool IsLimitAdTrackingEnabled() const { return _limitAdTrackingEnabled; }

 private:
  std::string _id;
  bool _limitAdTrackingEnabled;
};

// Stand-in for the mobile advertising-id client. A desktop has no advertising-id service, so the
// lookup reports no id (an empty one, tracking limited) unless a test tells it otherwise.
class AdvertisingIdClient {
 public:
  // Blocks on a real device; answers at once here. Throws std::runtime_error when a test made
  // it fail.
  static AdvertisingIdInfo GetAdvertisingIdInfo();

  // Test controls: the id the next lookups report, or the error they throw.
  static void SetTestId(std::string id);
  static void SetTestError(std::string message);
  // Back to reporting no id.
  static void Reset();
  // Lookups made since the last Reset.
  static int LookupCount();
};

}  // namespace Kiln::AdvertisingId
