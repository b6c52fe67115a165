/*
 * Builds Prism documents as JSON from nested parts, so a test spells out just what it varies, and
 * supplies the other inputs of a resolution: the facts of a device and a scripted source of random
 * numbers. Segments go into conditions and experiments, variant parameters into variants, variants
 * into experiments, and DocumentData joins the lists under the top-level keys. The builders keep
 * no state and return a fresh value, which a test may edit or strip of a member before use.
 * ScriptedDraws does hold state: draws are queued first, consumed through its function and checked
 * for leftovers at the end.
 */
#pragma once

#include <deque>
#include <string>
#include <utility>
#include <vector>
#include <cstddef>
#include <optional>

#include <gtest/gtest.h>

#include "sdk/prism/conditions/condition_facts.h"
#include "sdk/prism/prism_json.h"
#include "sdk/prism/resolvers/experiments/experiments_resolver.h"

namespace PrismTest {

using KestrelSdk::Prism::Json;

// Small builders of Prism document parts, complete unless a test removes a member.
// Arrays are taken as vectors: a braced list of one JSON value would be that value, not an array.
inline Json SegmentData(const std::string& type, const std::string& option, const std::string& condition,
                        std::vector<Json> values) {
  return {{"id", 1}, {"type", type}, {"value", std::move(values)}, {"option", option}, {"condition", condition}};
}

// A segment whose "value" is null.
inline Json SegmentData(const std::string& type, const std::string& option, const std::string& condition,
                        std::nullptr_t) {
  return {{"id", 1}, {"type", type}, {"value", nullptr}, {"option", option}, {"condition", condition}};
}

inline Json PerformedEventData(const std::string& name, const std::string& condition, int count) {
  return {{"id", 1}, {"name", name}, {"count", count}, {"condition", condition}};
}

inline Json ConditionData(int id, int priority, std::vector<Json> segments = {}, std::vector<Json> performedEvents = {}) {
  return {{"id", id},
          {"name", "condition " + std::to_string(id)},
          {"priority", priority},
          {"segments", std::move(segments)},
          {"performed_events", std::move(performedEvents)}};
}

// A parameter with its default and its values by condition id: {{1, "a"}, {2, "b"}}.
inline Json ParameterData(const std::string& key, Json value, std::vector<std::pair<int, Json>> byCondition = {}) {
  // Starts as an array so that a parameter without condition values carries [] and not null. The
  // values keep the order of byCondition, which lets a test list them in another order than the
  // one in which the conditions are tried.
  Json conditions = Json::array();
  for (auto& [id, conditionValue] : byCondition) conditions.push_back({{"value", conditionValue}, {"condition_id", id}});
  return {{"id", 1}, {"key", key}, {"value", std::move(value)}, {"description", ""}, {"conditions", conditions}};
}

// The value is written even when useDefaultValue is set, so a test can show that the flag wins
// over it.
inline Json VariantParameterData(const std::string& key, Json value, bool useDefaultValue = false) {
  return {{"key", key}, {"value", std::move(value)}, {"use_default_value", useDefaultValue}};
}

// The percentage is JSON and not a number so that a test can pass nullptr for a variant without a
// share of its own.
inline Json VariantData(int id, Json percentage, std::vector<Json> parameters) {
  return {{"id", id}, {"name", "variant " + std::to_string(id)}, {"percentage", std::move(percentage)},
          {"parameters", std::move(parameters)}};
}

// The defaults describe an experiment open to any user: running, not limited to new users and
// without audience segments. What remains is the entry draw against the percentage, given as 50
// for half of the users.
inline Json ExperimentData(int id, float percentage, std::vector<Json> variants, const std::string& status = "running",
                           bool newUsersOnly = false, std::vector<Json> segments = {}) {
  return {{"id", id},
          {"name", "experiment " + std::to_string(id)},
          {"description", ""},
          {"status", status},
          {"new_users_only", newUsersOnly},
          {"percentage", percentage},
          {"variants", std::move(variants)},
          {"segments", std::move(segments)},
          {"performed_events", Json::array()}};
}

inline Json DocumentData(std::vector<Json> parameters, std::vector<Json> conditions = {}, std::vector<Json> experiments = {}) {
  return {{"remote_config", {{"parameters", std::move(parameters)}, {"conditions", std::move(conditions)}}},
          {"experiments", std::move(experiments)}};
}

// The thirteen device properties of a phone whose geo lookup failed.
inline KestrelSdk::Prism::Conditions::ConditionFacts PhoneFacts() {
  KestrelSdk::Prism::Conditions::ConditionFacts facts;
  for (auto [name, value] : std::vector<std::pair<std::string, std::optional<std::string>>>{
           {"app_version", "1.10.0"}, {"device_type", "phone"}, {"device_vendor", "Samsung"}, {"os", "android"},
           {"os_version", "13"}, {"idfa", ""}, {"idfv", "device-1"}, {"idfm", "install-1"}, {"afid", ""},
           {"device_country", "US"}, {"device_locale", "en"}, {"geo_city", std::nullopt},
           {"geo_country", std::nullopt}}) {
    // An empty string and nullopt are passed on as different things: "idfa" is known to be empty,
    // while "geo_city" has no value.
    facts.SetDeviceProperty(name, value);
  }
  return facts;
}

// Draws handed out in order; each names the range it expects to be drawn from.
class ScriptedDraws {
 public:
  ScriptedDraws& Then(float min, float max, float value) {
    _draws.push_back({min, max, value});
    return *this;
  }
  // The returned function points back to this object and eats its queue, so the object must stay
  // in place for as long as the function is used.
  KestrelSdk::Prism::Resolvers::Experiments::RandomRange Source() {
    return [this](float min, float max) {
      if (_draws.empty()) {
        ADD_FAILURE() << "unexpected draw in [" << min << ", " << max << "]";
        // The failure is recorded without stopping the code under test, which goes on with a
        // number inside its range.
        return min;
      }
      const Draw draw = _draws.front();
      _draws.pop_front();
      // Exact comparison of floats works here because bounds such as 0, 1 and 100 have exact float
      // values. A mismatch is reported, yet the scripted value is still returned.
      EXPECT_EQ(min, draw.min);
      EXPECT_EQ(max, draw.max);
      return draw.value;
    };
  }
  bool AllUsed() const { return _draws.empty(); }

 private:
  struct Draw {
    float min, max, value;
  };
  std::deque<Draw> _draws;
};

}  // namespace PrismTest
