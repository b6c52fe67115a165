#pragma once

#include <memory>
#include <string>

#include "analytics/apps_flyer_module/apps_flyer_attribution_handler.h"
#include "analytics/modules/analytics_modules.h"
#include "platform/async/task.h"

namespace Corvel::Analytics::AppsFlyerModule {

// Feeds the AppsFlyer SDK with in-app events named category_action, their values as texts, and
// turns the install attribution into the user properties "af_status", "af_media_source",
// "af_campaign" and "af_campaign_id". Takes no user properties.
class AppsFlyerAnalyticsModule final : public Modules::IUserIdTracker,
                                       public Modules::IScreensTracker,
                                       public Modules::IEventsTracker,
                                       public std::enable_shared_from_this<AppsFlyerAnalyticsModule> {
 public:
  static constexpr const char* kObjectName = "AppsFlyerObject";

  // Sets up the attribution handler, starts the SDK with the keys, then registers with the hub.
  // The module must be owned by a shared pointer.
  void Initialize(const std::string& appId, const std::string& devKey);
  // Finds the object "AppsFlyerObject", or creates it, and attaches a new attribution handler.
  void SetupAppsFlyerObject();

  void SetUserId(const std::string& userId);
  void TrackScreenView(const std::string& screenName);
  void TrackEvent(const std::string& category, const std::string& action, const ValueMapRef& parameters,
                  const ConstValueMapRef& options) override;

  // Waits up to `timeout` seconds for the attribution, logs it ("ATTRIBUTION: <JSON>") and sends
  // what it holds of it as user properties. Throws std::logic_error when the handler is gone.
  Kiln::Task<void> FillAttribution(float timeout);

  // Null before SetupAppsFlyerObject and once its object is destroyed.
  AppsFlyerAttributionHandler* AttributionHandler() const;

 private:
  AppsFlyerAttributionHandler* _afAttributionHandler = nullptr;
  std::weak_ptr<const void> _handlerLifetime;
};

}  // namespace Corvel::Analytics::AppsFlyerModule
