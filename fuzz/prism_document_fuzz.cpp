// Feeds arbitrary bytes to the Prism document path: JSON parsing, building, condition and
// experiment resolution, and reading every value back. The text is read as Prism reads fetched and
// cached documents. A document may be refused only with a PrismDocumentError (or, before it
// reaches Prism, a JSON parse error); anything else that escapes, and every crash or hang, is a
// finding.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/random.h"
#include "platform/json/json_reader.h"
#include "sdk/prism/conditions/condition_facts.h"
#include "sdk/prism/document_error.h"
#include "sdk/prism/document_resolution.h"
#include "sdk/prism/prism_config.h"
#include "sdk/prism/resolvers/experiments/experiment_assignments.h"

namespace {

using KestrelSdk::Prism::Json;

const KestrelSdk::Prism::Conditions::ConditionFacts& Facts() {
  static const auto facts = [] {
    KestrelSdk::Prism::Conditions::ConditionFacts f;
    f.SetDeviceProperty("app_version", "1.10.0");
    f.SetDeviceProperty("device_type", "phone");
    f.SetDeviceProperty("device_vendor", "Samsung");
    f.SetDeviceProperty("os", "android");
    f.SetDeviceProperty("os_version", "13");
    f.SetDeviceProperty("idfa", "");
    f.SetDeviceProperty("geo_city", std::nullopt);
    f.SetUserProperty("level", 12);
    f.SetUserProperty("ratio", 0.5);
    f.SetUserProperty("payer", true);
    f.SetUserProperty("nothing", nullptr);
    f.SetUserProperty("cohort", Json::array({"a", 1}));
    f.SetUserProperty("client_version", "2.3 beta");
    f.SetEventCounter("level_won", 3);
    return f;
  }();
  return facts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Json document;
  try {
    document = Kiln::ParseJson<Json>(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const Json::exception&) {
    return 0;
  }

  // The same input always meets the same stored assignments and the same draws.
  const size_t hash = std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(data), size));
  KestrelSdk::Prism::Resolvers::Experiments::ExperimentAssignments storage(hash % 2 == 0);
  storage.SaveVariant(1, 1);
  storage.SaveVariant(2, 2);
  storage.SetSkippedExperiment(3, true);
  Kiln::Random::Seed(hash);

  try {
    KestrelSdk::Prism::DocumentResolution resolution = KestrelSdk::Prism::ResolveDocument(document, Facts(), storage);
    std::vector<std::string> keys;
    for (const auto& parameter : resolution.parameters) keys.push_back(parameter.Key());
    const KestrelSdk::Prism::PrismConfig config(std::move(resolution.parameters));
    for (const std::string& key : keys) {
      const auto value = config.GetValue(key);
      (void)value.StringValue();
      (void)value.LongValue();
    }
  } catch (const KestrelSdk::Prism::PrismDocumentError&) {
  }
  return 0;
}
