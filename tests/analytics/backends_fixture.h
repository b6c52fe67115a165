#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "analytics_fixture.h"
#include "platform/vendor/amplitude/amplitude_client.h"
#include "platform/vendor/apps_flyer/apps_flyer.h"
#include "platform/vendor/firebase/firebase_analytics.h"

namespace AnalyticsTest {

// The lines of an outbox, written out first.
inline std::vector<Value> OutboxLines(Kiln::Outbox& outbox) {
  outbox.Flush();
  std::vector<Value> lines;
  std::ifstream in(outbox.File());
  for (std::string line; std::getline(in, line);) lines.push_back(Value::parse(line));
  return lines;
}

// Forgets the stand-ins' state before and after each test.
class BackendsFixture : public AnalyticsFixture {
 protected:
  BackendsFixture() { ResetStandIns(); }
  ~BackendsFixture() override {
    // The run ends before the reset, so that anything sent during shutdown is wiped too. The base
    // destructor also calls Shutdown, but it runs only after this body.
    Corvel::Analytics::Analytics::Shutdown();
    ResetStandIns();
  }
  static void ResetStandIns() {
    Kiln::Amplitude::AmplitudeClient::Reset();
    Kiln::AppsFlyer::AppsFlyer::Reset();
    Kiln::Firebase::FirebaseAnalytics::Reset();
  }
  std::vector<Value> AmplitudeCalls() { return OutboxLines(Kiln::Amplitude::AmplitudeClient::Instance().Calls()); }
  std::vector<Value> AppsFlyerCalls() { return OutboxLines(Kiln::AppsFlyer::AppsFlyer::Calls()); }
  std::vector<Value> FirebaseCalls() { return OutboxLines(Kiln::Firebase::FirebaseAnalytics::Calls()); }
};

}  // namespace AnalyticsTest
