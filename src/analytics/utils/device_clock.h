#pragma once

#include <chrono>
#include <memory>

namespace Corvel::Analytics::Utils {

// The device's wall clock and time zone, as the session sees them.
class IDeviceClock {
 public:
  virtual ~IDeviceClock() = default;
  // The current instant.
  virtual std::chrono::sys_time<std::chrono::milliseconds> Now() const = 0;
  // The device's offset from UTC at `instant` (east of UTC positive).
  virtual std::chrono::seconds UtcOffset(std::chrono::sys_time<std::chrono::milliseconds> instant) const = 0;
};

// The system's clock and the process's time zone (TZ, or the system's zone).
class SystemDeviceClock final : public IDeviceClock {
 public:
  std::chrono::sys_time<std::chrono::milliseconds> Now() const override;
  std::chrono::seconds UtcOffset(std::chrono::sys_time<std::chrono::milliseconds> instant) const override;
};

}  // namespace Corvel::Analytics::Utils
