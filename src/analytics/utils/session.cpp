/*
 * Derives this run's session number and retention day from a stored launch counter and cohort
 * instant. Initialize reads the counter, then either creates the cohort or compares today with the
 * stored one, reports through the hub and writes the counter back. Storage needs its preference
 * store before that, or the first read throws. The results and the replaceable clock live in one
 * process-wide state that the static methods share.
 */
#include "analytics/utils/session.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include "analytics/analytics.h"
#include "analytics/utils/storage.h"
#include "platform/core/log.h"

namespace Corvel::Analytics::Utils {
namespace {

using namespace std::chrono;

struct SessionState {
  int sessionNumber = 0;
  int retentionDay = 0;
  std::shared_ptr<const IDeviceClock> clock = std::make_shared<SystemDeviceClock>();
};

SessionState& State() {
  static SessionState state;
  return state;
}

std::optional<int64_t> ParseInt64(const std::string& text) {
  int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Parsing stops at the first foreign character without an error, so the end check is what
  // rejects "12a". Empty and out-of-range texts fail as well.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string FormatDate(const year_month_day& date) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

}  // namespace

void Session::Initialize() {
  SessionState& state = State();
  // An absent counter reads as 0, which makes the first launch number 1. The 64-bit type lets
  // 2147483647 + 1 be formed before it is clamped.
  const int64_t stored = Storage::GetInt(kSessionNumber);
  // A store changed from outside may hold the largest number already; the count stays there.
  state.sessionNumber = static_cast<int>(std::min<int64_t>(stored + 1, std::numeric_limits<int32_t>::max()));
  Analytics::SetUserProperty("session_number", state.sessionNumber);
  const LocalDateTime now = LocalNow();
  // The counter alone decides what a first launch is; a cohort date already in the store is then
  // overwritten.
  if (state.sessionNumber == 1) {
    SendFirstLaunch(now);
  } else {
    state.retentionDay = RetentionDay(now);
  }
  Analytics::TrackEvent("session", "started");
  // Written last, so a run that breaks off earlier leaves the old counter and the next launch
  // takes the same number.
  Storage::SetInt(kSessionNumber, state.sessionNumber);
}

void Session::SendFirstLaunch(LocalDateTime now) {
  SetStoredCohortDate(now);
  State().retentionDay = 0;
  const local_days day = floor<days>(now);
  const year_month_day date(day);
  // The day is counted from 1 within the year: 1 February gives 31 + 1 = 32.
  auto cohort = std::make_shared<ValueMap>();
  (*cohort)["cohort_day"] = (day - local_days(date.year() / January / 1)).count() + 1;
  (*cohort)["cohort_week"] = GetIso8601WeekOfYear(date);
  (*cohort)["cohort_month"] = static_cast<int>(static_cast<unsigned>(date.month()));
  (*cohort)["cohort_year"] = static_cast<int>(date.year());
  (*cohort)["cohort_date"] = FormatDate(date);
  Analytics::TrackEvent("session", "first", cohort);
  Analytics::SetUserPropertiesBulk(*cohort);
}

int Session::RetentionDay(LocalDateTime now) {
  std::optional<UtcDateTime> cohort = GetStoredCohortDate();
  if (!cohort) {
    const std::string key = Storage::GetKey(kCohortDate);
    const std::string problem =
        Storage::HasKey(kCohortDate) ? "is not a number: \"" + Storage::GetString(kCohortDate) + "\"" : "is missing";
    Kiln::Log::Warning("Stored cohort date \"" + key + "\" " + problem +
                       "; retention day 0, with today as the new cohort date");
    SetStoredCohortDate(now);
    return 0;
  }
  // Compares calendar days, not elapsed hours: on a UTC device, a first launch at 23:00 and
  // another at 01:00 the next day give 1. A clock set back before the cohort date gives a negative
  // count.
  return static_cast<int>((floor<days>(now).time_since_epoch() - floor<days>(*cohort).time_since_epoch()).count());
}

std::optional<Session::UtcDateTime> Session::GetStoredCohortDate() {
  std::optional<int64_t> milliseconds = ParseInt64(Storage::GetString(kCohortDate));
  if (!milliseconds) return std::nullopt;
  return UtcDateTime(std::chrono::milliseconds(*milliseconds));
}

void Session::SetStoredCohortDate(LocalDateTime now) {
  const IDeviceClock& clock = *State().clock;
  // Subtracting the offset turns local time into UTC: 10:00 at two hours east is stored as 08:00.
  const UtcDateTime instant(now.time_since_epoch() - clock.UtcOffset(clock.Now()));
  Storage::SetString(kCohortDate, std::to_string(instant.time_since_epoch().count()));
}

int Session::GetIso8601WeekOfYear(year_month_day date) {
  // The week belongs to the year its Thursday falls in, and counts from that year's first one.
  const sys_days day(date);
  // The weekday difference runs from 0 for Monday to 6 for Sunday. Friday 1 January 2021 gives 4,
  // so its Thursday is 31 December 2020, 365 days after that year's start: 365 / 7 + 1 = week 53.
  const sys_days thursday = day - (weekday(day) - Monday) + days(3);
  const sys_days firstOfYear(year_month_day(thursday).year() / January / 1);
  return static_cast<int>((thursday - firstOfYear).count() / 7 + 1);
}

int Session::GetSessionNumber() { return State().sessionNumber; }

int Session::GetRetentionDay() { return State().retentionDay; }

void Session::SetClock(std::shared_ptr<const IDeviceClock> clock) {
  State().clock = clock ? std::move(clock) : std::make_shared<SystemDeviceClock>();
}

// The clock and the stored values stay, so another Initialize in the same process counts as a
// further launch.
void Session::Shutdown() {
  State().sessionNumber = 0;
  State().retentionDay = 0;
}

Session::LocalDateTime Session::LocalNow() {
  const IDeviceClock& clock = *State().clock;
  const UtcDateTime now = clock.Now();
  return LocalDateTime(now.time_since_epoch() + clock.UtcOffset(now));
}

}  // namespace Corvel::Analytics::Utils
