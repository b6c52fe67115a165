#pragma once

#include <memory>
#include <string>

#include "analytics/modules/analytics_modules.h"

namespace Corvel::Analytics::SiphonModule {

// Forwards events, named category_action, and user properties to the Siphon event collector.
class SiphonAnalyticsModule final : public Modules::IUserIdTracker,
                                    public Modules::IUserPropsTracker,
                                    public Modules::IScreensTracker,
                                    public Modules::IEventsTracker,
                                    public std::enable_shared_from_this<SiphonAnalyticsModule> {
 public:
  // Starts the collector (the SDK core must be up), then registers with the hub. The module must
  // be owned by a shared pointer.
  void Initialize();
  // Ends the collector's run: its loop stops and its queues are written.
  void Shutdown();

  void SetUserProperty(const std::string& name, const Value& value) override;
  // `options` are not used.
  void TrackEvent(const std::string& category, const std::string& action, const ValueMapRef& parameters,
                  const ConstValueMapRef& options) override;
};

}  // namespace Corvel::Analytics::SiphonModule
