#pragma once

#include <optional>
#include <string>

#include "platform/async/task.h"
#include "sdk/core/utils/json_web_request_wrapper.h"

namespace KestrelSdk::Core::DeviceProperties::Providers {

// The country code and city of the device's public IP address, from the geo-IP service's JSON
// endpoint (members "countryCode" and "city").
class GeoPropsProvider {
 public:
  // The values an answer gives; absent when the member is missing or null.
  struct GeoValues {
    std::optional<std::string> country;
    std::optional<std::string> city;
  };
  // `endpoint` is the full URL of the JSON endpoint; the lookup fails after `timeoutMs`.
  GeoPropsProvider(Kiln::HttpClient& http, std::string endpoint, long timeoutMs);

  // Never fails: a failed lookup is logged and leaves both values absent. The provider must live
  // until the task has finished.
  Kiln::Task<void> CollectProps();

  // "countryCode" and "city" of an answer: a string as it is, another value as its compact JSON
  // text. Throws std::runtime_error when the answer nests deeper than
  // Kiln::kMaxJsonNesting levels: the geo service is plain HTTP, and anyone on the way can answer.
  static GeoValues ReadAnswer(const Utils::Json& answer);

  const std::optional<std::string>& Country() const { return _country; }
  const std::optional<std::string>& City() const { return _city; }

 private:
  std::optional<std::string> _country;
  std::optional<std::string> _city;
  Utils::JsonWebRequestWrapper _requestWrapper;
};

}  // namespace KestrelSdk::Core::DeviceProperties::Providers
