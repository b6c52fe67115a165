/*
 * Drives the whole uploader against a local collector: tracked events and user properties wait in
 * the stored queues, a timed loop posts each queue as a job of its own, and accepted records
 * leave. Stepped time moves only when a test advances it, while answers arrive in real time during
 * zero-time frames, so the pause between passes can be checked closely. Settings are copied when
 * the core is configured, so a test changes them before it starts the SDK. The first pass runs as
 * soon as the SDK starts, and later ones follow a pause that depends on the failures in a row.
 */
#include "sdk/siphon/siphon.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

#include "sdk/siphon/siphon_storage.h"
#include "collector_fixture.h"
#include "support/self_signed_certificate.h"
#include "support/temp_dir.h"

namespace {

using KestrelSdk::Core::Kestrel;
using KestrelSdk::Core::Utils::Json;
using KestrelSdk::Siphon::Siphon;
using KestrelSdk::Siphon::SiphonStorage;
using SiphonTest::Answer;

class SiphonUploadTest : public SiphonTest::CollectorFixture {
 protected:
  std::vector<std::string> QueuedEventNames() {
    std::vector<std::string> names;
    for (const auto& [key, event] : SiphonStorage::Events()) names.push_back(event.Name);
    return names;
  }
  // The events of every request to the events path, by name.
  std::vector<std::string> PostedEventNames() {
    // A record sent again after a failure appears once per request, so a repeated name shows a
    // repeated upload.
    std::vector<std::string> names;
    for (const auto& request : RequestsTo(kEvents)) {
      const Json body = Json::parse(request.body);
      for (const auto& event : body["events"]) names.push_back(event["event_name"]);
    }
    return names;
  }
  // Starts the collector with `name` queued and its pass's request held by the collector: true
  // once that request has arrived.
  bool HoldThePassInFlight(const char* name) {
    // Has to come before the start, which copies the settings; the shorter default of 2000 ms
    // could end the request while the test still holds it.
    settings.requestTimeoutMs = kHeldTimeoutMs;
    StartSiphon();
    SetAnswer(kEvents, Answer::Held);
    Siphon::TrackEvent(name, nullptr);
    // The 4000 ms pause that follows the first pass, plus one 10 ms frame.
    AdvanceMs(4010);
    return PumpUntil([&] { return RequestsTo(kEvents).size() == 1u; });
  }
  void ExpectTokenNeverLogged() {
    for (const auto& line : logs.Lines()) EXPECT_EQ(line.find(kToken), std::string::npos) << line;
  }
};

TEST_F(SiphonUploadTest, WithoutTheCoreNothingStartsAndTrackedDataIsDroppedWithOneWarning) {
  Siphon::Initialize();
  EXPECT_TRUE(logs.Contains("[error] Siphon require KestrelSdk initialization"));
  EXPECT_FALSE(Siphon::IsInitialized());
  Siphon::TrackEvent("lost", nullptr);
  Siphon::SetUserProperty("lost", 1);
  int warnings = 0;
  for (const auto& line : logs.Lines()) warnings += line.rfind("[warning] Siphon is not initialized", 0) == 0;
  EXPECT_EQ(warnings, 1);
  AdvanceMs(5000);
  EXPECT_TRUE(Requests().empty());
}

TEST_F(SiphonUploadTest, RequestsAreSentByteForByteWithTheBearerToken) {
  StartSiphon();
  // Every start reports "__last_session__" in its first pass.
  auto first = RequestsTo(kUserProps);
  ASSERT_EQ(first.size(), 1u);
  Json lastSession = Json::parse(first[0].body)["user_properties"]["__last_session__"];
  EXPECT_TRUE(lastSession.is_number_integer());
  EXPECT_NEAR(static_cast<double>(lastSession.get<int64_t>()), static_cast<double>(Siphon::GetTimestamp()), 60000.0);
  EXPECT_TRUE(RequestsTo(kEvents).empty());
  ClearRequests();

  Siphon::TrackEvent("level_won", Json{{"level", 3}, {"stars", 2.5}});
  Siphon::TrackEvent("no_params");
  Siphon::SetUserProperty("session_number", 1);
  // Replaces the value queued by the line before: the body below holds session_number once, with
  // 2.
  Siphon::SetUserProperty("session_number", 2);
  std::vector<int64_t> times;
  // Read before the pass, because the accepted records leave the queue and take their times with
  // them.
  for (const auto& [key, event] : SiphonStorage::Events()) times.push_back(event.Timestamp);
  const std::string idfm = Kestrel::DeviceProps().GetIDFM();
  const std::string head = R"({"platform":"Debian GNU/Linux","idfa":"","idfv":"0123456789abcdef0123456789abcdef","idfm":")" +
                           idfm + R"(","appsflyer_uid":"")";

  AdvanceMs(4010);
  ASSERT_TRUE(PassDone());
  auto events = RequestsTo(kEvents);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].body, head + R"(,"app_version":"2.3.4","os_version":"12","events":[)" +
                                R"({"event_name":"level_won","event_params":{"level":3,"stars":2.5},"event_time_ms":)" +
                                std::to_string(times[0]) + R"(},{"event_name":"no_params","event_params":null,"event_time_ms":)" +
                                std::to_string(times[1]) + "}]}");
  EXPECT_EQ(events[0].authorization, std::string("Bearer ") + kToken);
  EXPECT_EQ(events[0].contentType, "application/json");
  EXPECT_EQ(events[0].accept, "application/json");
  auto props = RequestsTo(kUserProps);
  ASSERT_EQ(props.size(), 1u);
  // The queued property comes first, then the ones the SDK adds. The device facts' locale EN is
  // sent as en, and the city and country come from the fixture's geo answer.
  EXPECT_EQ(props[0].body, head + R"(,"user_properties":{"session_number":2,"__app_version__":"2.3.4",)" +
                               R"("__device_type__":"phone","__device_vendor__":"Acme","__device_country__":"US",)" +
                               R"("__device_locale__":"en","__os_version__":"12","__geo_city__":"Berlin",)" +
                               R"("__geo_country__":"DE"}})");
  EXPECT_TRUE(SiphonStorage::Events().Empty());
  EXPECT_TRUE(SiphonStorage::UserProps().Empty());
  // The SDK's own store counted and set them too.
  EXPECT_EQ(Kestrel::UserProps().EventCounters().at("level_won"), 1);
  EXPECT_EQ(Kestrel::UserProps().UserProperties()["session_number"], 2);
  // The removal is written with the same 500 ms delay as a push.
  AdvanceMs(600);
  EXPECT_EQ(Stored("SIPHON/ED"), "{}");
  EXPECT_EQ(Stored("SIPHON/UP"), "{}");
}

TEST_F(SiphonUploadTest, AFailedJobKeepsItsRecordsWhileTheOtherJobsRecordsLeave) {
  struct Case {
    const char* what;
    Answer answer;
    bool accepted;
    const char* logPart;
  };
  const Case cases[] = {
      {"accepted", Answer::Accept, true, nullptr},
      {"accepted with an empty body", Answer::AcceptEmpty, true, nullptr},
      {"4xx", Answer::Reject4xx, false, "answered HTTP status 401"},
      {"5xx", Answer::Fail5xx, false, "answered HTTP status 502"},
      {"stalled past the time-out", Answer::Stall, false, "failed: Timeout"},
      {"connection reset", Answer::Reset, false, "failed:"},
      {"garbage body", Answer::Garbage, false, "answered a body that is not JSON"},
  };
  StartSiphon();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetAnswer(kEvents, c.answer);
    logs.Clear();
    // The delivery at the end of each case brings the counter back to 0, so each case waits 4010
    // ms here and a failed one ends at 1.
    const int errorsBefore = Siphon::CollectingErrorsCounter();
    Siphon::TrackEvent("e", nullptr);
    Siphon::SetUserProperty("p", 1);
    AdvanceMs(Siphon::PauseAfterPassMs(errorsBefore) + 10);
    ASSERT_TRUE(PassDone());
    EXPECT_TRUE(SiphonStorage::UserProps().Empty());
    EXPECT_EQ(SiphonStorage::Events().Empty(), c.accepted);
    EXPECT_EQ(Siphon::CollectingErrorsCounter(), c.accepted ? 0 : errorsBefore + 1);
    if (c.logPart) {
      bool logged = false;
      for (const auto& line : logs.Lines()) {
        logged = logged || (line.rfind("[info] POST " + server.Url(kEvents), 0) == 0 && line.find(c.logPart) != std::string::npos);
      }
      EXPECT_TRUE(logged);
    }
    // Let the queue go before the next case.
    SetAnswer(kEvents, Answer::Accept);
    // After a failure the counter is 1 and the pause 8000 ms; after an accepted pass it is 4000
    // ms. The pause is asked for again because waiting only 4010 ms would miss the pass that
    // follows a failure.
    AdvanceMs(Siphon::PauseAfterPassMs(Siphon::CollectingErrorsCounter()) + 10);
    ASSERT_TRUE(PassDone());
    EXPECT_TRUE(SiphonStorage::Events().Empty());
  }
  ExpectTokenNeverLogged();
}

TEST_F(SiphonUploadTest, AFailedUserPropertyJobFailsThePassWhileTheEventsLeave) {
  StartSiphon();
  SetAnswer(kUserProps, Answer::Fail5xx);
  Siphon::TrackEvent("e", nullptr);
  Siphon::SetUserProperty("p", 1);
  AdvanceMs(Siphon::PauseAfterPassMs(0) + 10);
  ASSERT_TRUE(PassDone());
  EXPECT_TRUE(SiphonStorage::Events().Empty());
  EXPECT_FALSE(SiphonStorage::UserProps().Empty());
  // Counts passes, not jobs: one failed job is enough to fail the pass, and it adds 1 even though
  // the events were accepted.
  EXPECT_EQ(Siphon::CollectingErrorsCounter(), 1);
}

TEST_F(SiphonUploadTest, ThePauseGrowsWithEveryFailedPassUpTo24SecondsAndASuccessResetsIt) {
  StartSiphon();
  SetAnswer(kEvents, Answer::Fail5xx);
  Siphon::TrackEvent("stuck", nullptr);
  // With n failures in a row the pause is 4000 * (n + 1) ms, capped at 24000: n = 2 gives 12000, n
  // = 5 reaches the cap and n = 7 stays there.
  const int expectedPauses[] = {4000, 8000, 12000, 16000, 20000, 24000, 24000, 24000};
  for (int pause : expectedPauses) {
    SCOPED_TRACE(pause);
    const size_t before = RequestsTo(kEvents).size();
    // Stops 100 ms short of the pass; the later step of 110 ms ends 10 ms past it. The waits in
    // between use zero-time frames, which leave the pause as it was.
    AdvanceMs(pause - 100);
    EXPECT_EQ(engine->Http().PendingCount(), 0u);
    // Nothing was sent early either: a request made during the pause would be answered by now.
    ASSERT_TRUE(PassDone());
    EXPECT_EQ(RequestsTo(kEvents).size(), before);
    AdvanceMs(110);
    ASSERT_TRUE(PassDone());
    EXPECT_EQ(RequestsTo(kEvents).size(), before + 1);
  }
  EXPECT_EQ(Siphon::CollectingErrorsCounter(), 8);
  SetAnswer(kEvents, Answer::Accept);
  AdvanceMs(24010);
  ASSERT_TRUE(PassDone());
  EXPECT_EQ(Siphon::CollectingErrorsCounter(), 0);
  // A pass without records sends nothing and succeeds; the pause is back to 4000 ms.
  Siphon::TrackEvent("next", nullptr);
  const size_t before = RequestsTo(kEvents).size();
  AdvanceMs(3900);
  EXPECT_EQ(engine->Http().PendingCount(), 0u);
  AdvanceMs(110);
  ASSERT_TRUE(PassDone());
  EXPECT_EQ(RequestsTo(kEvents).size(), before + 1);
}

TEST_F(SiphonUploadTest, OnlyWhatWasPostedLeavesTheQueueWhenEventsArriveDuringTheRequest) {
  settings.requestTimeoutMs = kHeldTimeoutMs;
  StartSiphon();
  SetAnswer(kEvents, Answer::Held);
  Siphon::TrackEvent("before", nullptr);
  AdvanceMs(4010);
  ASSERT_GT(engine->Http().PendingCount(), 0u);
  // Joins the queue after the request body was made, so the answer to that request must not remove
  // it; emptying the whole queue on success would lose it unsent.
  Siphon::TrackEvent("during", nullptr);
  ReleaseHeld();
  ASSERT_TRUE(PassDone());
  EXPECT_EQ(QueuedEventNames(), std::vector<std::string>{"during"});
  AdvanceMs(4010);
  ASSERT_TRUE(PassDone());
  EXPECT_EQ(PostedEventNames(), (std::vector<std::string>{"before", "during"}));
  EXPECT_TRUE(SiphonStorage::Events().Empty());
}

TEST_F(SiphonUploadTest, QueuesLeftByOneProcessAreSentByTheNextAndAShutdownKeepsTheLastChanges) {
  StartSiphon();
  SetAnswer(kEvents, Answer::Fail5xx);
  Siphon::TrackEvent("old", nullptr);
  AdvanceMs(4010);
  ASSERT_TRUE(PassDone());
  // Tracked just before the end of the run: only the shutdown's flush can keep it.
  Siphon::TrackEvent("last", nullptr);
  Restart();
  SetAnswer(kEvents, Answer::Accept);
  // The collector outlives the restart and still has the failed request with "old", which would
  // put that name in the list twice.
  ClearRequests();
  StartSiphon();
  EXPECT_EQ(PostedEventNames(), (std::vector<std::string>{"old", "last"}));
  EXPECT_TRUE(SiphonStorage::Events().Empty());
}

TEST_F(SiphonUploadTest, AShutdownDuringARequestLeavesTheNextRunsQueueAlone) {
  ASSERT_TRUE(HoldThePassInFlight("in_flight"));
  ASSERT_GT(engine->Http().PendingCount(), 0u);
  Siphon::Shutdown();
  // The next run loads the record again and fails to send it; the old request is then accepted,
  // but the old pass no longer removes anything.
  SetAnswer(kEvents, Answer::Fail5xx);
  // The held handler chose its answer when the request arrived, so the new setting reaches only
  // the next run's request.
  ReleaseHeld();
  StartSiphon();
  // The old run's held request and the new run's first pass, which posts the reloaded record at
  // once and gets 502.
  EXPECT_EQ(RequestsTo(kEvents).size(), 2u);
  EXPECT_EQ(QueuedEventNames(), std::vector<std::string>{"in_flight"});
  EXPECT_EQ(Siphon::CollectingErrorsCounter(), 1);
}

// The quit's drain waits for the pass in flight: its accepted records leave the queue and the
// queue is written at once. No pass starts after the drain began, however long the run goes on.
TEST_F(SiphonUploadTest, TheDrainWaitsForThePassInFlightAndStartsNoOther) {
  ASSERT_TRUE(HoldThePassInFlight("in_flight"));
  // Queued while the pass is in flight, so it is not part of that request and has to remain after
  // the drain.
  Siphon::TrackEvent("after", nullptr);
  Kiln::Task<void> drain = Siphon::Drain();
  Settle(5);
  EXPECT_FALSE(drain.IsCompleted());
  ReleaseHeld();
  ASSERT_TRUE(PumpUntil([&] { return drain.IsCompleted(); }));
  EXPECT_EQ(QueuedEventNames(), std::vector<std::string>{"after"});
  // No stepped time has passed since the record was tracked, so the delayed write cannot have
  // stored this; the drain did.
  const Json stored = Json::parse(Stored("SIPHON/ED"));
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored.begin().value()["Name"], "after");
  AdvanceMs(30000);
  Settle(30);
  EXPECT_EQ(RequestsTo(kEvents).size(), 1u);
  EXPECT_TRUE(Siphon::Drain().IsCompleted()) << "nothing in flight: done at once";
}

TEST_F(SiphonUploadTest, APassDestroyedWhileItsRequestWaitsLeavesLaterPassesWorking) {
  settings.requestTimeoutMs = kHeldTimeoutMs;
  StartSiphon();
  SetAnswer(kEvents, Answer::Held);
  Siphon::TrackEvent("abandoned", nullptr);
  {
    // Runs a pass by hand, owned by this scope and not by the loop; destroying the unfinished task
    // at the end of the scope also drops its request.
    Kiln::Task<void> pass = Siphon::CollectData();
    ASSERT_TRUE(PumpUntil([&] { return RequestsTo(kEvents).size() == 1u; }));
    ASSERT_FALSE(pass.IsCompleted());
  }
  EXPECT_EQ(engine->Http().PendingCount(), 0u);  // the request went with its pass
  ReleaseHeld();
  EXPECT_EQ(QueuedEventNames(), std::vector<std::string>{"abandoned"});
  SetAnswer(kEvents, Answer::Accept);
  // No stepped time went by during the pass made by hand, so the loop is still in its first pause
  // and sends the record when that ends.
  AdvanceMs(4010);
  ASSERT_TRUE(PassDone());
  EXPECT_EQ(RequestsTo(kEvents).size(), 2u);
  EXPECT_TRUE(SiphonStorage::Events().Empty());
}

TEST_F(SiphonUploadTest, AnAddressThatWouldCarryTheTokenInTheClearIsRefusedAndTheQueuesAreKept) {
  settings.siphonBaseUrl = "http://collector.example.com";
  StartKestrel();
  Siphon::Initialize();
  EXPECT_TRUE(Siphon::IsInitialized());
  int errors = 0;
  for (const auto& line : logs.Lines()) errors += line.rfind("[error] Setting \"siphonBaseUrl\"", 0) == 0;
  EXPECT_EQ(errors, 1);
  Siphon::TrackEvent("kept", nullptr);
  // Spans more than the longest pause, so a pass that tried the address would show; the storage
  // goes on writing meanwhile.
  AdvanceMs(30000);
  EXPECT_EQ(engine->Http().PendingCount(), 0u);
  EXPECT_TRUE(Requests().empty());
  EXPECT_EQ(QueuedEventNames(), std::vector<std::string>{"kept"});
  EXPECT_NE(Stored("SIPHON/ED").find("\"kept\""), std::string::npos);
  ExpectTokenNeverLogged();
}

// The collector's answers redirect elsewhere: to plain HTTP, or to another HTTPS origin.
TEST_F(SiphonUploadTest, ARedirectOffTheCollectorsOriginIsAFailedUploadAndNothingIsSentThere) {
  TestSupport::TempDir dir;
  const TestSupport::SelfSignedCertificate certificate(dir.Path());
  // Both the collector and the secure target use this certificate. Without trust in it the upload
  // would fail at the TLS handshake and the redirect would not be reached.
  engine.TrustOnly(certificate.certificatePath);
  std::atomic<int> arrivals = 0;
  TestSupport::LocalHttpServer plainTarget;
  TestSupport::LocalHttpServer secureTarget(certificate);
  for (TestSupport::LocalHttpServer* target : {&plainTarget, &secureTarget}) {
    target->Server().Post(R"(/collector/.*)", [&](const httplib::Request&, httplib::Response& res) {
      ++arrivals;
      res.set_content("{}", "application/json");
    });
    target->Start();
  }
  std::vector<std::string> tracked;
  for (TestSupport::LocalHttpServer* target : {&plainTarget, &secureTarget}) {
    SCOPED_TRACE(target->Url(""));
    logs.Clear();
    TestSupport::LocalHttpServer collector(certificate);
    collector.Server().Post(R"(/collector/.*)", [&](const httplib::Request& req, httplib::Response& res) {
      // A 307 keeps the method and the body, so a client that followed it would POST to the target
      // and raise the count.
      res.set_redirect(target->Url(req.path), 307);
    });
    collector.Start();
    settings.siphonBaseUrl = collector.Url("");
    StartSiphon();
    tracked.push_back("to " + target->Url(""));
    Siphon::TrackEvent(tracked.back(), nullptr);
    AdvanceMs(Siphon::PauseAfterPassMs(Siphon::CollectingErrorsCounter()) + 10);
    ASSERT_TRUE(PassDone());

    // The queues stay, across runs as well.
    EXPECT_EQ(arrivals, 0);
    EXPECT_EQ(QueuedEventNames(), tracked);
    EXPECT_FALSE(SiphonStorage::UserProps().Empty());
    // The first pass fails on the user properties and the second on both jobs, yet each pass adds
    // just 1.
    EXPECT_EQ(Siphon::CollectingErrorsCounter(), 2);
    const std::string refused = " failed: redirect to " + target->Url("/collector/");
    int infos = 0;
    int errors = 0;
    for (const auto& line : logs.Lines()) {
      infos += line.rfind("[info] POST " + collector.Url("/collector/"), 0) == 0 && line.find(refused) != std::string::npos;
      if (line.rfind("[error]", 0) == 0) {
        ++errors;
        EXPECT_EQ(line.rfind("[error] Setting \"siphonBaseUrl\": POST " + collector.Url("/collector/"), 0), 0u) << line;
        EXPECT_NE(line.find(": redirect to " + target->Url("/collector/")), std::string::npos) << line;
      }
    }
    // Each failed job: the first pass has the user properties (and the events left by the run
    // before), the second both jobs.
    const int firstPassJobs = tracked.size() > 1 ? 2 : 1;
    // That makes 1 + 2 = 3 lines in the first run and 2 + 2 = 4 in the second. The error is logged
    // once a run, however many jobs fail.
    EXPECT_EQ(infos, firstPassJobs + 2);
    EXPECT_EQ(errors, 1);
    ExpectTokenNeverLogged();
    // Ends the run before the collector of this round is destroyed, and lets the next round
    // configure its own address; the queues carry over through the preferences.
    EndSdk();
  }
}

TEST_F(SiphonUploadTest, ASecondInitializeOnlyWarnsAndRunsNoSecondLoop) {
  StartSiphon();
  Siphon::Initialize();
  EXPECT_TRUE(logs.Contains("[warning] Siphon already initialized"));
  Siphon::TrackEvent("once", nullptr);
  AdvanceMs(4010);
  ASSERT_TRUE(PassDone());
  Siphon::TrackEvent("twice", nullptr);
  AdvanceMs(4010);
  ASSERT_TRUE(PassDone());
  EXPECT_EQ(RequestsTo(kEvents).size(), 2u);
  // Just the first pass's request: the properties the SDK adds go along with queued ones and cause
  // no request alone.
  EXPECT_EQ(RequestsTo(kUserProps).size(), 1u);
}

TEST_F(SiphonUploadTest, EventParametersMustBeAnObjectOrNothing) {
  StartSiphon();
  // Thrown by the call itself, before the record is queued. Null passes, as the other tests show.
  EXPECT_THROW(Siphon::TrackEvent("odd", Json::array({1, 2})), std::invalid_argument);
  EXPECT_THROW(Siphon::TrackEvent("odd", 5), std::invalid_argument);
  EXPECT_TRUE(SiphonStorage::Events().Empty());
}

TEST_F(SiphonUploadTest, TextThatIsNotUtf8IsRepairedInsteadOfStoppingWritesAndUploads) {
  StartSiphon();
  Siphon::TrackEvent("bad\xff", Json{{"name", "caf\xe9"}});
  Siphon::SetUserProperty("bad\xfe", "x");
  Kestrel::FlushPending();
  // The lone byte ff becomes U+FFFD, which is ef bf bd in UTF-8.
  EXPECT_NE(Stored("SIPHON/ED").find("\"bad\xef\xbf\xbd\""), std::string::npos);
  AdvanceMs(4010);
  ASSERT_TRUE(PassDone());
  EXPECT_TRUE(SiphonStorage::Events().Empty());
  EXPECT_TRUE(SiphonStorage::UserProps().Empty());
  EXPECT_EQ(PostedEventNames(), std::vector<std::string>{"bad\xef\xbf\xbd"});
}

TEST_F(SiphonUploadTest, FlushPendingWritesBothQueuesAtOnce) {
  StartSiphon();
  SetAnswer(kEvents, Answer::Fail5xx);
  Siphon::TrackEvent("paused", nullptr);
  Siphon::SetUserProperty("mood", "sleepy");
  // One call on the core writes the collector's queues and the core's own store; no stepped time
  // has passed that could have written them.
  Kestrel::FlushPending();
  EXPECT_NE(Stored("SIPHON/ED").find("\"paused\""), std::string::npos);
  EXPECT_NE(Stored("SIPHON/UP").find("\"sleepy\""), std::string::npos);
  EXPECT_NE(Stored("USER_PROPERTIES").find("\"sleepy\""), std::string::npos);
  EXPECT_NE(Stored("EVENT_COUNTERS").find("\"paused\""), std::string::npos);
}

}  // namespace
