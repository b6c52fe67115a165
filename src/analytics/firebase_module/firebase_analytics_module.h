#pragma once

#include <memory>
#include <string>
#include <vector>

#include "analytics/modules/analytics_modules.h"
#include "platform/vendor/firebase/firebase_analytics.h"

namespace Corvel::Analytics::FirebaseModule {

// Feeds Firebase Analytics: events named category_action with typed parameters, user properties
// as texts. The Firebase application itself is started by the application's bootstrap.
class FirebaseAnalyticsModule final : public Modules::IUserIdTracker,
                                      public Modules::IUserPropsTracker,
                                      public Modules::IScreensTracker,
                                      public Modules::IEventsTracker,
                                      public std::enable_shared_from_this<FirebaseAnalyticsModule> {
 public:
  // Registers with the hub. The module must be owned by a shared pointer.
  void Initialize();

  // The value in its plain text form.
  void SetUserProperty(const std::string& name, const Value& value) override;
  void TrackEvent(const std::string& category, const std::string& action, const ValueMapRef& parameters,
                  const ConstValueMapRef& options) override;

  // One parameter per entry, in map order: integers as integers (an unsigned one past the signed
  // 64-bit range as its decimal text), fractions as doubles, strings as strings, anything else
  // as its plain text form.
  static std::vector<Kiln::Firebase::Parameter> ObjDicToParamsArray(const ValueMap& parameters);
};

}  // namespace Corvel::Analytics::FirebaseModule
