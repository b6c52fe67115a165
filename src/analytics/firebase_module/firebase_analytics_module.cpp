/*
 * Translates hub events and user properties into Firebase calls and keeps no state of its own.
 * TrackEvent joins the event name and passes the map through ObjDicToParamsArray, where the JSON
 * kind of each value picks the parameter type. User properties bypass that step and go out as
 * text.
 */
#include "analytics/firebase_module/firebase_analytics_module.h"

#include <cstdint>
#include <limits>

#include "analytics/analytics.h"

namespace Corvel::Analytics::FirebaseModule {
namespace {

Kiln::Firebase::Parameter ToParameter(const std::string& name, const Value& value) {
  switch (value.type()) {
    case Value::value_t::number_integer: return {name, value.get<int64_t>()};
    // Parsed non-negative integers are stored as unsigned, so 5 arrives here and still goes out as
    // an integer. 9223372036854775807 is the largest that does; 9223372036854775808 does not fit
    // int64_t and goes out as text.
    case Value::value_t::number_unsigned:
      if (value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
        return {name, value.get<int64_t>()};
      }
      return {name, PlainText(value)};
    case Value::value_t::number_float: return {name, value.get<double>()};
    case Value::value_t::string: return {name, value.get<std::string>()};
    default: return {name, PlainText(value)};
  }
}

}  // namespace

void FirebaseAnalyticsModule::Initialize() { Analytics::RegisterAnalyticsModule(shared_from_this()); }

void FirebaseAnalyticsModule::SetUserProperty(const std::string& name, const Value& value) {
  Kiln::Firebase::FirebaseAnalytics::SetUserProperty(name, PlainText(value));
}

void FirebaseAnalyticsModule::TrackEvent(const std::string& category, const std::string& action,
                                         const ValueMapRef& parameters, const ConstValueMapRef&) {
  // A null map still logs the event, with an empty parameter list.
  Kiln::Firebase::FirebaseAnalytics::LogEvent(category + "_" + action,
                                              parameters ? ObjDicToParamsArray(*parameters)
                                                         : std::vector<Kiln::Firebase::Parameter>{});
}

std::vector<Kiln::Firebase::Parameter> FirebaseAnalyticsModule::ObjDicToParamsArray(const ValueMap& parameters) {
  std::vector<Kiln::Firebase::Parameter> result;
  result.reserve(parameters.size());
  for (const auto& [name, value] : parameters) result.push_back(ToParameter(name, value));
  return result;
}

}  // namespace Corvel::Analytics::FirebaseModule
