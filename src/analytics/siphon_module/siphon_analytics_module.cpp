/*
 * Passes events and user properties to Siphon as JSON values, without turning them into text. The
 * collector starts before the module registers, so it is initialized before the hub learns of the
 * module.
 */
#include "analytics/siphon_module/siphon_analytics_module.h"

#include "analytics/analytics.h"
#include "sdk/siphon/siphon.h"

namespace Corvel::Analytics::SiphonModule {

using KestrelSdk::Siphon::Siphon;

void SiphonAnalyticsModule::Initialize() {
  Siphon::Initialize();
  Analytics::RegisterAnalyticsModule(shared_from_this());
}

void SiphonAnalyticsModule::Shutdown() { Siphon::Shutdown(); }

void SiphonAnalyticsModule::SetUserProperty(const std::string& name, const Value& value) {
  Siphon::SetUserProperty(name, value);
}

void SiphonAnalyticsModule::TrackEvent(const std::string& category, const std::string& action,
                                       const ValueMapRef& parameters, const ConstValueMapRef&) {
  // A null map is sent as JSON null, an empty one as {}.
  Siphon::TrackEvent(category + "_" + action, parameters ? Value(*parameters) : Value());
}

}  // namespace Corvel::Analytics::SiphonModule
