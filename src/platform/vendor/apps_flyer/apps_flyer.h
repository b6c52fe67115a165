#pragma once

#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/vendor/outbox/outbox.h"

namespace Kiln::AppsFlyer {

// What the attribution server answers in this stand-in: organic attribution, a failure, or
// nothing at all.
enum class ConversionResult { Organic, Failure, Silent };

// Stand-in for the AppsFlyer SDK. Nothing leaves this device: every call the SDK receives (its
// queries aside) is recorded, with what it was given, in "outbox/appsflyer.jsonl" of the data
// folder, as the line {"call": <operation>, ...its arguments}. Its device id is made once per
// installation and kept in "appsflyer_device_id" of the data folder. Started, it answers like the
// SDK's attribution server after kConversionDelayMs of real time, on the component of the object
// named "AppsFlyerObject" that implements IAppsFlyerConversionData: organic conversion data by
// default; a failure, or never, when told so.
class AppsFlyer {
 public:
  static constexpr const char* kOutboxFileName = "appsflyer.jsonl";
  static constexpr const char* kDeviceIdFileName = "appsflyer_device_id";
  static constexpr const char* kCallbackObjectName = "AppsFlyerObject";
  static constexpr double kConversionDelayMs = 1500.0;
  static constexpr const char* kFailureMessage = "attribution server unreachable (the stand-in is set to fail)";

  static void InitSDK(const std::string& devKey, const std::string& appId);
  // Starts the SDK (once); its conversion data follows.
  static void StartSDK();
  static void SetCustomerUserId(const std::string& userId);
  static void SendEvent(const std::string& eventName, const std::map<std::string, std::string>& eventValues);
  // The installation's device id: the instant it was made in Unix milliseconds, "-" and 19 random
  // digits. One that cannot be kept lasts for this run, with a warning.
  static std::string GetAppsFlyerId();
  // Reads a conversion-data callback text; throws std::invalid_argument when it is not a JSON
  // object or nests deeper than kMaxJsonNesting.
  static nlohmann::ordered_json::object_t CallbackStringToDictionary(const std::string& text);

  static void SetConversionResult(ConversionResult result);
  static ConversionResult GetConversionResult();
  // "organic", "failure", "silent".
  static const char* ConversionResultName(ConversionResult result);
  // Throws std::invalid_argument for any other name.
  static ConversionResult ParseConversionResult(const std::string& name);

  static Outbox& Calls();
  // Writes what is held and forgets the SDK's state, a pending answer included; the conversion
  // result goes back to organic (a new engine, in tests).
  static void Reset();
};

}  // namespace Kiln::AppsFlyer
