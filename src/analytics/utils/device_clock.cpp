/*
 * Reads the wall time and the zone offset from the operating system, keeping no state.
 */
#include "analytics/utils/device_clock.h"

#include <ctime>

namespace Corvel::Analytics::Utils {

std::chrono::sys_time<std::chrono::milliseconds> SystemDeviceClock::Now() const {
  return std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
}

std::chrono::seconds SystemDeviceClock::UtcOffset(std::chrono::sys_time<std::chrono::milliseconds> instant) const {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(instant));
  std::tm local{};
  if (!localtime_r(&seconds, &local)) return std::chrono::seconds(0);
  // The offset includes daylight saving at that instant, so one zone can give 3600 in winter and
  // 7200 in summer.
  return std::chrono::seconds(local.tm_gmtoff);
}

}  // namespace Corvel::Analytics::Utils
