#pragma once

#include <memory>
#include <string>

#include "analytics/modules/analytics_modules.h"
#include "platform/vendor/amplitude/amplitude_client.h"

namespace Corvel::Analytics::AmplitudeModule {

// Feeds the Amplitude SDK: events named category_action with their parameters, and user
// properties one at a time. An event whose options hold "optional" = true is skipped.
class AmplitudeAnalyticsModule final : public Modules::IUserIdTracker,
                                       public Modules::IUserPropsTracker,
                                       public Modules::IEventsTracker,
                                       public std::enable_shared_from_this<AmplitudeAnalyticsModule> {
 public:
  // Starts the SDK's shared client with `apiKey` (automatic session events on, the advertising
  // id as device id), then registers with the hub. The module must be owned by a shared pointer.
  void Initialize(const std::string& apiKey);

  void SetUserProperty(const std::string& name, const Value& value) override;
  void TrackEvent(const std::string& category, const std::string& action, const ValueMapRef& parameters,
                  const ConstValueMapRef& options) override;

 private:
  // Throws std::logic_error before Initialize.
  Kiln::Amplitude::AmplitudeClient& Client() const;

  Kiln::Amplitude::AmplitudeClient* _instance = nullptr;
};

}  // namespace Corvel::Analytics::AmplitudeModule
