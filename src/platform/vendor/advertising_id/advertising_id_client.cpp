/*
 * Answers advertising-identifier lookups from one process-wide set of test controls, so a test can
 * choose the identifier or an error and count the lookups.
 */
#include "platform/vendor/advertising_id/advertising_id_client.h"

#include <stdexcept>

namespace Kiln::AdvertisingId {
namespace {
struct TestControls {
  std::string id;
  std::optional<std::string> error;
  int lookups = 0;
};
TestControls& Controls() {
  static TestControls controls;
  return controls;
}
}  // namespace

AdvertisingIdInfo AdvertisingIdClient::GetAdvertisingIdInfo() {
  TestControls& controls = Controls();
  // Counted before the error is thrown, so failed lookups are included.
  ++controls.lookups;
  if (controls.error) throw std::runtime_error(*controls.error);
  return AdvertisingIdInfo(controls.id, controls.id.empty());
}

void AdvertisingIdClient::SetTestId(std::string id) {
  Controls().id = std::move(id);
  // A new identifier also ends a configured error, while the lookup count carries on until Reset.
  Controls().error.reset();
}

void AdvertisingIdClient::SetTestError(std::string message) { Controls().error = std::move(message); }

void AdvertisingIdClient::Reset() { Controls() = TestControls{}; }

int AdvertisingIdClient::LookupCount() { return Controls().lookups; }

}  // namespace Kiln::AdvertisingId
