#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/vendor/outbox/outbox.h"

namespace Kiln::Firebase {

// One event parameter: a name with a 64-bit integer, a double or a string value.
struct Parameter {
  std::string name;
  std::variant<int64_t, double, std::string> value;
  bool operator==(const Parameter&) const = default;
};

// Stand-in for Firebase Analytics. Nothing leaves this device: every call it receives is
// recorded, with what it was given, in "outbox/firebase_analytics.jsonl" of the data folder, as
// the line {"call": <operation>, ...its arguments}; event parameters are written as one object
// whose members keep their kinds (integer, fraction, string).
class FirebaseAnalytics {
 public:
  static constexpr const char* kOutboxFileName = "firebase_analytics.jsonl";

  static void SetUserProperty(const std::string& name, const std::string& value);
  static void LogEvent(const std::string& name, const std::vector<Parameter>& parameters);

  static Outbox& Calls();
  // Writes what is held and forgets the calls' file (a new engine, in tests).
  static void Reset();
};

}  // namespace Kiln::Firebase
