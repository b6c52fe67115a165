/*
 * Passes the hub's events and user properties on to the process's shared Amplitude client, which
 * Initialize must fetch first.
 */
#include "analytics/amplitude_module/amplitude_analytics_module.h"

#include <stdexcept>

#include "analytics/analytics.h"

namespace Corvel::Analytics::AmplitudeModule {

void AmplitudeAnalyticsModule::Initialize(const std::string& apiKey) {
  _instance = &Kiln::Amplitude::AmplitudeClient::Instance();
  _instance->TrackSessionEvents(true);
  _instance->UseAdvertisingIdForDeviceId();
  _instance->Init(apiKey);
  // Comes last, so a throw while the client starts leaves the hub without this module.
  Analytics::RegisterAnalyticsModule(shared_from_this());
}

void AmplitudeAnalyticsModule::SetUserProperty(const std::string& name, const Value& value) {
  Client().SetUserProperties(Value::object({{name, value}}));
}

void AmplitudeAnalyticsModule::TrackEvent(const std::string& category, const std::string& action,
                                          const ValueMapRef& parameters, const ConstValueMapRef& options) {
  if (options) {
    auto optional = options->find("optional");
    // The type is checked before the read, since get would throw on a non-boolean; the text "true"
    // therefore does not skip the event.
    if (optional != options->end() && optional->second.is_boolean() && optional->second.get<bool>()) return;
  }
  // Category "level" and action "won" give "level_won"; null parameters become a JSON null.
  Client().LogEvent(category + "_" + action, parameters ? Value(*parameters) : Value());
}

Kiln::Amplitude::AmplitudeClient& AmplitudeAnalyticsModule::Client() const {
  if (!_instance) throw std::logic_error("AmplitudeAnalyticsModule used before Initialize");
  return *_instance;
}

}  // namespace Corvel::Analytics::AmplitudeModule
