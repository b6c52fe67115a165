/*
 * Writes analytics calls as JSON records to one outbox, created on first use and replaced by
 * Reset.
 */
#include "platform/vendor/firebase/firebase_analytics.h"

#include <memory>

namespace Kiln::Firebase {
namespace {

std::unique_ptr<Outbox>& Slot() {
  static std::unique_ptr<Outbox> outbox = std::make_unique<Outbox>(FirebaseAnalytics::kOutboxFileName);
  return outbox;
}

}  // namespace

void FirebaseAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
  Calls().Record({{"call", "setUserProperty"}, {"name", name}, {"value", value}});
}

void FirebaseAnalytics::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
  // Starts as an object so that an event without parameters is written with {} rather than null.
  nlohmann::ordered_json values = nlohmann::ordered_json::object();
  for (const Parameter& parameter : parameters) {
    // The visitor assigns the held type itself, so 3 stays an integer and 3.0 a fraction. A
    // repeated name keeps its first position and takes the last value.
    std::visit([&](const auto& value) { values[parameter.name] = value; }, parameter.value);
  }
  Calls().Record({{"call", "logEvent"}, {"name", name}, {"parameters", std::move(values)}});
}

Outbox& FirebaseAnalytics::Calls() { return *Slot(); }

void FirebaseAnalytics::Reset() {
  Slot()->Flush();
  Slot() = std::make_unique<Outbox>(kOutboxFileName);
}

}  // namespace Kiln::Firebase
