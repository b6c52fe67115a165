/*
 * Checks how an analytics session numbers launches, dates the cohort and counts retention days, by
 * launching at chosen local times and comparing what a recording module received and what the
 * preferences hold. Preferences outlive a Launch within a test while the recorded calls do not, so
 * a second Launch acts as the app's next start. The cohort is stored as a UTC instant but reported
 * as a local date, and many expected values turn on that difference. The last suite reads the real
 * system clock and changes the process's TZ.
 */
#include <cstdlib>
#include <ctime>
#include <limits>
#include <stdexcept>

#include "analytics_fixture.h"

namespace {

using namespace AnalyticsTest;
using Corvel::Analytics::Analytics;
using Corvel::Analytics::Utils::Session;

class SessionTest : public AnalyticsFixture {};

TEST_F(SessionTest, AFirstLaunchSendsTheSessionNumberTheCohortAndTheSessionStartInThisOrder) {
  const local_time<milliseconds> now = local_days{2024y / March / 5} + 14h + 7min;
  Launch(now);
  // The stamps are JSON strings, whereas the first session_number property is a number. Whole
  // lines are compared, so the value types and the order of the keys are checked as well.
  const std::string stamps = R"("session_number":"1","retention_day":"0")";
  // 5 March 2024 is day 31 + 29 + 5 = 65 of a leap year.
  const std::string cohort = R"("cohort_day":65,"cohort_week":10,"cohort_month":3,"cohort_year":2024,)"
                             R"("cohort_date":"2024-03-05",)";
  const std::vector<std::string> expected = {
      "prop session_number=1",
      "event session/first {" + cohort + stamps + "}",
      "prop cohort_day=65",
      "prop cohort_week=10",
      "prop cohort_month=3",
      "prop cohort_year=2024",
      R"(prop cohort_date="2024-03-05")",
      R"(prop session_number="1")",
      R"(prop retention_day="0")",
      "event session/started {" + stamps + "}",
  };
  EXPECT_EQ(*calls, expected);
  EXPECT_EQ(StoredSessionNumber(), 1);
  // The cohort date is stored as decimal Unix milliseconds, not as the readable date that the
  // events carry.
  EXPECT_EQ(StoredCohortDate(), std::to_string(UnixMs(clock->Now())));
  EXPECT_EQ(Session::GetSessionNumber(), 1);
  EXPECT_EQ(Session::GetRetentionDay(), 0);
}

TEST_F(SessionTest, ASecondLaunchSendsOnlyTheSessionStartWithSessionNumberTwo) {
  Launch(local_days{2024y / March / 5} + 9h);
  const std::string cohort = StoredCohortDate();
  // Launch clears the recorded calls, so the expected list holds the second launch alone. The
  // stored number 1 survives and becomes 2.
  Launch(local_days{2024y / March / 5} + 18h);
  const std::vector<std::string> expected = {
      "prop session_number=2",
      R"(event session/started {"session_number":"2","retention_day":"0"})",
  };
  EXPECT_EQ(*calls, expected);
  EXPECT_EQ(StoredSessionNumber(), 2);
  EXPECT_EQ(StoredCohortDate(), cohort);
}

// The retention day counts from the cohort instant's UTC date to today's local date.
struct RetentionCase {
  const char* name;
  minutes offset;
  local_time<milliseconds> firstLaunch;
  local_time<milliseconds> laterLaunch;
  // Negative when today's local date lies before the cohort's UTC date.
  int retentionDay;
};

class RetentionDayTest : public SessionTest, public ::testing::WithParamInterface<RetentionCase> {};

TEST_P(RetentionDayTest, CountsFromTheCohortsUtcDateToTodaysLocalDate) {
  const RetentionCase& c = GetParam();
  // This launch only stores the cohort instant; its calls are dropped by the next one.
  Launch(c.firstLaunch, c.offset);
  Launch(c.laterLaunch, c.offset);
  EXPECT_EQ(Session::GetRetentionDay(), c.retentionDay);
  // Fatal on a mismatch, because back() on an empty list is undefined.
  ASSERT_EQ(calls->size(), 2u);
  EXPECT_EQ(calls->back(), R"(event session/started {"session_number":"2","retention_day":")" +
                               std::to_string(c.retentionDay) + R"("})");
}

const local_days kMarch10{2024y / March / 10};
// With an offset of +180 minutes, a first launch at 00:30 on 10 March is stored as 21:30 UTC on 9
// March, so later that same local day already counts as day 1. With -300 minutes, 21:00 on 10
// March is stored as 02:00 UTC on 11 March, so 23:30 that evening gives -1.
INSTANTIATE_TEST_SUITE_P(
    Zones, RetentionDayTest,
    ::testing::Values(
        RetentionCase{"UtcSameDay", 0min, kMarch10 + 8h, kMarch10 + 23h, 0},
        RetentionCase{"UtcAcrossMidnight", 0min, kMarch10 + 23h + 59min, kMarch10 + 24h + 1min, 1},
        // East of UTC, just after local midnight: the UTC date is still the day before.
        RetentionCase{"EastAfterMidnightSameDay", 180min, kMarch10 + 30min, kMarch10 + 20h, 1},
        RetentionCase{"EastAfterMidnightNextDay", 180min, kMarch10 + 30min, kMarch10 + 24h + 9h, 2},
        RetentionCase{"EastAfternoonSameDay", 180min, kMarch10 + 15h, kMarch10 + 23h, 0},
        // West of UTC, in the evening: the UTC date is already the next day.
        RetentionCase{"WestEveningSameDay", -300min, kMarch10 + 21h, kMarch10 + 23h + 30min, -1},
        RetentionCase{"WestEveningNextDay", -300min, kMarch10 + 21h, kMarch10 + 24h + 7h, 0},
        RetentionCase{"WestAcrossMidnight", -300min, kMarch10 + 23h + 59min, kMarch10 + 24h + 1min, 0},
        // The clock set back before the first launch.
        RetentionCase{"ClockSetBack", 0min, kMarch10 + 12h, kMarch10 - 24h + 12h, -1},
        RetentionCase{"ClockSetBackThreeDays", 60min, kMarch10 + 12h, kMarch10 - 72h + 12h, -3},
        // Across the turn of a year whose ISO week 1 starts in December.
        RetentionCase{"EastIntoIsoWeekOne", 120min, local_days{2024y / December / 30} + 1h,
                      local_days{2025y / January / 1} + 10h, 3},
        RetentionCase{"WestAcrossNewYear", -480min, local_days{2024y / December / 31} + 20h,
                      local_days{2025y / January / 1} + 1h, 0}),
    [](const ::testing::TestParamInfo<RetentionCase>& info) { return std::string(info.param.name); });

// The cohort values are those of the local date of the first launch; the year is its calendar
// year even where the ISO week belongs to the next or the last one.
struct CohortCase {
  const char* name;
  minutes offset;
  local_time<milliseconds> firstLaunch;
  // The day is that of the year, 1 to 366, and the week is the ISO 8601 week.
  int day, week, month, year;
  const char* date;
  // Whole days from the epoch to the UTC date of the stored instant.
  sys_days utcDate;
};

class CohortTest : public SessionTest, public ::testing::WithParamInterface<CohortCase> {};

TEST_P(CohortTest, TheFirstLaunchsLocalDateGivesTheCohortValues) {
  const CohortCase& c = GetParam();
  Launch(c.firstLaunch, c.offset);
  ASSERT_GE(calls->size(), 2u);
  // Entry 0 is the session_number property and entry 1 the session/first event. Cutting off the
  // event's name leaves its JSON parameters, which are then compared key by key.
  const Value first = Value::parse((*calls)[1].substr(std::string("event session/first ").size()));
  EXPECT_EQ(first["cohort_day"], c.day);
  EXPECT_EQ(first["cohort_week"], c.week);
  EXPECT_EQ(first["cohort_month"], c.month);
  EXPECT_EQ(first["cohort_year"], c.year);
  EXPECT_EQ(first["cohort_date"], c.date);
  const int64_t stored = std::stoll(StoredCohortDate());
  EXPECT_EQ(stored, UnixMs(clock->Now()));
  // Flooring to days drops the time of day. In the EastAfterMidnight case 00:30 at +180 minutes is
  // 21:30 UTC the day before, so the stored date is 9 March while cohort_date says 10 March.
  EXPECT_EQ(floor<days>(sys_time<milliseconds>(milliseconds(stored))), c.utcDate);
}

// 30 December 2024 is a Monday whose week has its Thursday in 2025, hence week 1 with cohort year
// 2024. 1 January 2021 is a Friday, still in week 53 of 2020, yet its cohort year is 2021.
INSTANTIATE_TEST_SUITE_P(
    Dates, CohortTest,
    ::testing::Values(
        CohortCase{"IsoWeekOneInDecember", 0min, local_days{2024y / December / 30} + 10h, 365, 1, 12, 2024,
                   "2024-12-30", sys_days{2024y / December / 30}},
        CohortCase{"EastJustIntoIsoWeekOne", 120min, local_days{2024y / December / 30} + 1h, 365, 1, 12, 2024,
                   "2024-12-30", sys_days{2024y / December / 29}},
        CohortCase{"WestStillInWeek52", -480min, local_days{2024y / December / 29} + 20h, 364, 52, 12, 2024,
                   "2024-12-29", sys_days{2024y / December / 30}},
        CohortCase{"NewYearsDayInWeek53", 0min, local_days{2021y / January / 1} + 12h, 1, 53, 1, 2021,
                   "2021-01-01", sys_days{2021y / January / 1}},
        CohortCase{"LeapYearsLastDay", 0min, local_days{2024y / December / 31} + 12h, 366, 1, 12, 2024,
                   "2024-12-31", sys_days{2024y / December / 31}},
        CohortCase{"EastAfterMidnight", 180min, local_days{2024y / March / 10} + 30min, 70, 10, 3, 2024,
                   "2024-03-10", sys_days{2024y / March / 9}}),
    [](const ::testing::TestParamInfo<CohortCase>& info) { return std::string(info.param.name); });

TEST(IsoWeekTest, WeeksOfTheYearFollowIso8601) {
  struct Case {
    year_month_day date;
    int week;
  };
  // A week belongs to the year that holds its Thursday, so the dates cluster around New Year,
  // where week and calendar year can disagree. 1 January 2023, a Sunday, closes week 52 of 2022.
  const std::vector<Case> cases = {
      {2024y / December / 30, 1}, {2021y / January / 1, 53}, {2021y / January / 4, 1},  {2021y / January / 3, 53},
      {2020y / December / 31, 53}, {2026y / January / 1, 1},  {2027y / January / 1, 53}, {2024y / January / 1, 1},
      {2023y / January / 1, 52},  {2015y / December / 31, 53}, {2024y / June / 15, 24}, {2008y / December / 29, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Session::GetIso8601WeekOfYear(c.date), c.week)
        << static_cast<int>(c.date.year()) << "-" << static_cast<unsigned>(c.date.month()) << "-"
        << static_cast<unsigned>(c.date.day());
  }
}

TEST_F(SessionTest, ACohortDateMissingOrNotANumberOnALaterLaunchCountsDayZeroFromANewCohortDate) {
  // A lenient parser would accept some of these: std::stoll reads "12x" as 12 and skips the blank
  // in " 17". The row of nines exceeds the 64-bit range.
  for (const char* stored : {"<missing>", "", "not a number", "12x", "99999999999999999999", " 17"}) {
    // Each pass starts from empty preferences, since the previous launch stored a valid cohort
    // date and session number 5.
    engine->Prefs().DeleteAll();
    // A stored number above zero makes this a later launch, which would normally find a cohort
    // date.
    engine->Prefs().SetInt("@CV_ANALYTICS/SESSION_NUMBER", 4);
    if (std::string(stored) != "<missing>") engine->Prefs().SetString("@CV_ANALYTICS/COHORT_DATE", stored);
    log.Clear();
    Launch(local_days{2024y / May / 2} + 10h, 120min);
    EXPECT_EQ(Session::GetSessionNumber(), 5) << stored;
    EXPECT_EQ(Session::GetRetentionDay(), 0) << stored;
    EXPECT_EQ(calls->back(), R"(event session/started {"session_number":"5","retention_day":"0"})") << stored;
    EXPECT_EQ(StoredCohortDate(), std::to_string(UnixMs(clock->Now()))) << stored;
    int warnings = 0;
    for (const std::string& line : log.Lines()) {
      if (line.starts_with("[warning] ")) {
        ++warnings;
        EXPECT_NE(line.find("\"@CV_ANALYTICS/COHORT_DATE\""), std::string::npos) << line;
      }
    }
    // Exactly one warning per launch, and the check above requires it to name the key.
    EXPECT_EQ(warnings, 1) << stored;
  }
  // The next launch counts from the new cohort date.
  log.Clear();
  // The last pass stored 2 May, 08:00 UTC, so 4 May is day 2. An empty log shows that the replaced
  // date was read without complaint.
  Launch(local_days{2024y / May / 4} + 10h, 120min);
  EXPECT_EQ(Session::GetRetentionDay(), 2);
  EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(SessionTest, TheLargestStoredSessionNumberStaysThere) {
  // One more launch would overflow a 32-bit integer, so the number must stay at its maximum.
  engine->Prefs().SetInt("@CV_ANALYTICS/SESSION_NUMBER", std::numeric_limits<int32_t>::max());
  // Zero is the epoch itself, 1 January 1970, which makes 3 January day 2.
  engine->Prefs().SetString("@CV_ANALYTICS/COHORT_DATE", "0");
  Launch(local_days{1970y / January / 3} + 1h);
  EXPECT_EQ(Session::GetSessionNumber(), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(Session::GetRetentionDay(), 2);
  EXPECT_EQ(StoredSessionNumber(), std::numeric_limits<int32_t>::max());
}

TEST_F(SessionTest, BeforeInitializeEventsAreStampedZeroAndZero) {
  // Registers the module directly because Launch would also call Initialize. The zeros expected
  // below also need earlier tests in the process to have left no session state behind.
  Analytics::RegisterAnalyticsModule(std::make_shared<RecordingModule>(calls));
  Analytics::TrackEvent("level", "start");
  EXPECT_EQ(*calls, std::vector<std::string>{R"(event level/start {"session_number":"0","retention_day":"0"})"});
}

TEST_F(SessionTest, WithoutAPreferenceStoreTheSessionFailsBeforeItSendsAnything) {
  // Takes away the store that the fixture's constructor set.
  Corvel::Analytics::Utils::Storage::SetPreferenceStore(nullptr);
  Analytics::RegisterAnalyticsModule(std::make_shared<RecordingModule>(calls));
  EXPECT_THROW(Analytics::Initialize(), std::logic_error);
  // Not even the session_number property, normally the first call, may go out before the failure.
  EXPECT_TRUE(calls->empty());
  EXPECT_EQ(Session::GetSessionNumber(), 0);
}

TEST_F(SessionTest, TheStoredCohortDateIsTheInstantAsUtc) {
  clock->SetLocal(local_days{2024y / March / 10} + 1h, 180min);
  // The setter takes a local time and converts it with the clock's offset: 01:00 minus three hours
  // is 22:00 UTC the day before.
  Session::SetStoredCohortDate(local_days{2024y / March / 10} + 1h);
  EXPECT_EQ(Session::GetStoredCohortDate(), sys_days{2024y / March / 9} + 22h);
  // Minus one day in milliseconds: instants before the epoch are valid, unlike the text below,
  // which reads as no date.
  engine->Prefs().SetString("@CV_ANALYTICS/COHORT_DATE", "-86400000");
  EXPECT_EQ(Session::GetStoredCohortDate(), sys_days{1969y / December / 31});
  engine->Prefs().SetString("@CV_ANALYTICS/COHORT_DATE", "soon");
  EXPECT_EQ(Session::GetStoredCohortDate(), std::nullopt);
}

}  // namespace

namespace {

// The system's zone is the process's TZ, read through localtime_r.
TEST(SystemDeviceClockTest, TheOffsetIsTheZonesAtThatInstant) {
  const char* previous = std::getenv("TZ");
  // Copied because setenv may invalidate the string getenv returned. Afterwards the pointer serves
  // only to tell whether TZ was set at all.
  const std::string saved = previous ? previous : "";
  struct Case {
    const char* zone;
    std::chrono::sys_days day;
    std::chrono::minutes offset;
  };
  using namespace std::chrono;
  // In a TZ string the sign is reversed: JST-9 lies nine hours ahead of UTC, +540 minutes. The
  // EST5EDT zone appears twice because its offset depends on the date, -300 in January and -240 in
  // July.
  const std::vector<Case> cases = {
      {"UTC0", sys_days{2024y / January / 15}, 0min},
      {"JST-9", sys_days{2024y / January / 15}, 540min},
      {"EST5EDT,M3.2.0,M11.1.0", sys_days{2024y / January / 15}, -300min},
      {"EST5EDT,M3.2.0,M11.1.0", sys_days{2024y / July / 15}, -240min},
      {"IST-5:30", sys_days{2024y / July / 15}, 330min},
  };
  Corvel::Analytics::Utils::SystemDeviceClock clock;
  for (const Case& c : cases) {
    setenv("TZ", c.zone, 1);
    // localtime_r need not reread TZ by itself, so the change is applied explicitly.
    tzset();
    // A non-fatal check, so that a mismatch still lets the test reach the code that restores TZ.
    EXPECT_EQ(clock.UtcOffset(c.day + 12h), c.offset) << c.zone;
  }
  if (previous) {
    setenv("TZ", saved.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  // Applies the restored zone, so that later tests in this process do not run in the last case's
  // zone.
  tzset();
  // Floored to the clock's own millisecond precision. Otherwise a start at 10.7 ms could compare
  // as later than a reading of 10 ms taken just after it.
  const auto before = floor<milliseconds>(system_clock::now());
  const auto now = clock.Now();
  EXPECT_LE(before, now);
  EXPECT_LE(now, system_clock::now());
}

}  // namespace
