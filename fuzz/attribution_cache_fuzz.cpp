// Feeds arbitrary bytes to the reader of the cached install attribution ("AF_ATTRIBUTION_CACHE").
// A text may be refused only with std::invalid_argument; an attribution read from it must
// survive what the AppsFlyer module does with it (print it to the log, copy its entries into
// user properties). Every crash, hang or other escaping error is a finding.
#include <stdexcept>

#include "analytics/apps_flyer_module/apps_flyer_attribution_handler.h"
#include "fuzz_support.h"

using Corvel::Analytics::Value;
using Corvel::Analytics::ValueMap;
using Corvel::Analytics::AppsFlyerModule::AppsFlyerAttributionHandler;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const ValueMap attribution = AppsFlyerAttributionHandler::ReadCache(FuzzSupport::Text(data, size));
    (void)Value(attribution).dump(-1, ' ', false, Value::error_handler_t::replace);
    ValueMap userProps;
    for (const auto& [name, value] : attribution) userProps[name] = value;
  } catch (const std::invalid_argument&) {
  }
  return 0;
}
