// Feeds arbitrary bytes to the settings file reader. A file may be refused only with a
// Configs::ConfigError; settings it accepts have a drain time of at least 0. Every crash, hang
// or other escaping error is a finding.
#include <cstdlib>

#include "app/app_settings.h"
#include "configs/config_error.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto file = FuzzSupport::WriteFile("settings.json", FuzzSupport::Text(data, size));
  try {
    const App::AppSettings settings = App::AppSettings::Load(file);
    if (!(settings.quitDrainSeconds >= 0.0)) std::abort();
  } catch (const Configs::ConfigError&) {
  }
  return 0;
}
