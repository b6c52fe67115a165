#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include "analytics/utils/device_clock.h"

namespace Corvel::Analytics::Utils {

// Counts the launches of the installation, keeps the cohort date of the first one and works out
// the retention day of later ones, reporting the session events and cohort properties through
// the hub. Process-wide; main thread only.
//
// The retention day is the whole days from the cohort instant's UTC calendar date to today's
// local calendar date, so it depends on the device's zone: a device east of UTC that first
// launched just after local midnight starts with a cohort date one day before its local date.
class Session {
 public:
  static constexpr const char* kSessionNumber = "SESSION_NUMBER";
  static constexpr const char* kCohortDate = "COHORT_DATE";

  using LocalDateTime = std::chrono::local_time<std::chrono::milliseconds>;
  using UtcDateTime = std::chrono::sys_time<std::chrono::milliseconds>;

  // Counts this launch and sends its session events: on the first launch the cohort event and
  // properties, on every launch "session"/"started"; then stores the session number. A later
  // launch whose stored cohort date is missing or not a number warns once, counts retention day
  // 0 and stores now as the new cohort date.
  static void Initialize();
  // 0 until Initialize.
  static int GetSessionNumber();
  static int GetRetentionDay();

  // The stored cohort instant; nullopt when it is missing or not a decimal integer.
  static std::optional<UtcDateTime> GetStoredCohortDate();
  // Stores the local date-time `now`, taken with the device's current offset from UTC, as
  // decimal Unix milliseconds.
  static void SetStoredCohortDate(LocalDateTime now);
  // The ISO 8601 week (1 to 53) the date falls in.
  static int GetIso8601WeekOfYear(std::chrono::year_month_day date);

  // The device's clock and zone; null restores the system's.
  static void SetClock(std::shared_ptr<const IDeviceClock> clock);
  // Forgets the session of this run (the hub's run ends).
  static void Shutdown();

 private:
  static LocalDateTime LocalNow();
  static void SendFirstLaunch(LocalDateTime now);
  static int RetentionDay(LocalDateTime now);
};

}  // namespace Corvel::Analytics::Utils
