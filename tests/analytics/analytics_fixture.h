#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "analytics/analytics.h"
#include "analytics/utils/device_clock.h"
#include "analytics/utils/session.h"
#include "analytics/utils/storage.h"
#include "support/log_capture.h"
#include "support/test_engine.h"

namespace AnalyticsTest {

using namespace std::chrono;
using Corvel::Analytics::Value;
using Corvel::Analytics::ValueMap;
using Corvel::Analytics::ValueMapRef;

// A device clock and zone the test sets: the local date-time it reads and its offset from UTC.
class TestDeviceClock final : public Corvel::Analytics::Utils::IDeviceClock {
 public:
  void SetLocal(local_time<milliseconds> local, minutes offset) {
    _offset = offset;
    _now = sys_time<milliseconds>(local.time_since_epoch() - offset);
  }
  sys_time<milliseconds> Now() const override { return _now; }
  seconds UtcOffset(sys_time<milliseconds>) const override { return _offset; }

 private:
  sys_time<milliseconds> _now{};
  seconds _offset{0};
};

// A module that writes what reaches it, in order, into a shared list:
// "prop <name>=<JSON value>" and "event <category>/<action> <JSON parameters>".
class RecordingModule : public Corvel::Analytics::Modules::IUserPropsTracker,
                        public Corvel::Analytics::Modules::IEventsTracker {
 public:
  explicit RecordingModule(std::shared_ptr<std::vector<std::string>> log, std::string name = "")
      : _log(std::move(log)), _name(std::move(name)) {}
  void SetUserProperty(const std::string& name, const Value& value) override {
    _log->push_back(Prefix() + "prop " + name + "=" + value.dump());
  }
  void TrackEvent(const std::string& category, const std::string& action, const ValueMapRef& parameters,
                  const Corvel::Analytics::ConstValueMapRef&) override {
    _log->push_back(Prefix() + "event " + category + "/" + action + " " +
                    (parameters ? Value(*parameters).dump() : std::string("null")));
    lastParameters = parameters;
  }
  ValueMapRef lastParameters;

 private:
  std::string Prefix() const { return _name.empty() ? "" : _name + ": "; }
  std::shared_ptr<std::vector<std::string>> _log;
  std::string _name;
};

// An engine with a fresh data folder whose store the hub keeps its values in, the device clock
// under the test's control, and the hub's run ended after each test.
class AnalyticsFixture : public ::testing::Test {
 protected:
  AnalyticsFixture() {
    Kiln::Log::ClearUnhandledErrors();
    Corvel::Analytics::Utils::Session::SetClock(clock);
    Corvel::Analytics::Utils::Storage::SetPreferenceStore(&engine->Prefs());
  }
  ~AnalyticsFixture() override {
    Corvel::Analytics::Analytics::Shutdown();
    Corvel::Analytics::Utils::Storage::SetPreferenceStore(nullptr);
    Corvel::Analytics::Utils::Session::SetClock(nullptr);
  }

  // One launch: the hub's run starts anew with a recording module, at `local` in zone `offset`.
  void Launch(local_time<milliseconds> local, minutes offset = 0min) {
    Corvel::Analytics::Analytics::Shutdown();
    calls->clear();
    clock->SetLocal(local, offset);
    Corvel::Analytics::Analytics::RegisterAnalyticsModule(std::make_shared<RecordingModule>(calls));
    Corvel::Analytics::Analytics::Initialize();
  }
  int StoredSessionNumber() { return engine->Prefs().GetInt("@CV_ANALYTICS/SESSION_NUMBER", -99); }
  std::string StoredCohortDate() { return engine->Prefs().GetString("@CV_ANALYTICS/COHORT_DATE", "<none>"); }

  TestSupport::LogCapture log;
  TestSupport::TestEngine engine;
  std::shared_ptr<TestDeviceClock> clock = std::make_shared<TestDeviceClock>();
  std::shared_ptr<std::vector<std::string>> calls = std::make_shared<std::vector<std::string>>();
};

inline int64_t UnixMs(sys_time<milliseconds> instant) { return instant.time_since_epoch().count(); }

}  // namespace AnalyticsTest
