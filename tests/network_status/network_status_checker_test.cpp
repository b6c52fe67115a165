/*
 * Runs the network status checker against a local HTTP server and checks its status, its
 * notifications, the spacing of its probes and what happens when it is stopped or destroyed. The
 * server's answer and the reachability report are switched by each test; a probe's result reaches
 * the checker while engine frames run, so tests start something, run frames until a condition
 * holds and then compare. Waiting for an answer takes real time, while the interval between probes
 * is passed by advancing the engine's clock. The request counters show whether a probe was sent at
 * all.
 */
#include "network_status/network_status_checker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "support/local_http_server.h"
#include "support/log_capture.h"
#include "support/run_frames_until.h"
#include "support/test_engine.h"

namespace {

using Corvel::NetworkStatus::NetworkStatusChecker;
using Corvel::NetworkStatus::NetworkStatusPlatform;
using namespace std::chrono_literals;

// A probe server whose answer the test chooses: a status, a stall, or a dropped connection.
class ProbeServer {
 public:
  enum class Answer { Ok, NotFound, ServerError, Stall, Close, RedirectToMissing };

  ProbeServer() {
    _server.Server().Get("/status", [this](const httplib::Request&, httplib::Response& res) {
      // Counted on arrival, before the answer is chosen, so stalled and dropped requests are
      // included and a count of 1 does not mean that the client has its answer.
      ++_requests;
      switch (_answer.load()) {
        case Answer::Ok: res.set_content("{}", "application/json"); break;
        case Answer::NotFound: res.status = 404; break;
        case Answer::ServerError: res.status = 500; break;
        // Three seconds outlast the one-second time-out that the tests give the checker.
        case Answer::Stall: _server.Stall(3s); break;
        case Answer::Close: throw std::runtime_error("connection dropped");
        case Answer::RedirectToMissing: res.set_redirect("/missing", 302); break;
      }
    });
    _server.Server().Get("/missing", [this](const httplib::Request&, httplib::Response& res) {
      ++_missingRequests;
      res.status = 404;
    });
    // The handlers are registered before the server starts, so no request can arrive without one.
    _server.Start();
  }
  // The handler uses the members below, which die before the server.
  ~ProbeServer() { _server.Stop(); }
  void Set(Answer answer) { _answer = answer; }
  std::string Url() const { return _server.Url("/status"); }
  int Requests() const { return _requests; }
  int MissingRequests() const { return _missingRequests; }
  // A test may stop the server early and the destructor stops it again, so the server's Stop has
  // to accept a second call.
  void Stop() { _server.Stop(); }

 private:
  TestSupport::LocalHttpServer _server;
  // Atomic because the handler runs on a server thread while the test sets the answer and reads
  // the counters.
  std::atomic<Answer> _answer{Answer::Ok};
  std::atomic<int> _requests{0};
  std::atomic<int> _missingRequests{0};
};

class NetworkStatusCheckerTest : public ::testing::Test {
 protected:
  // The reachability callback reads the fixture's field at each call, so a test can change the
  // network under a running checker. It captures the fixture, which must therefore outlive the
  // checker.
  std::unique_ptr<NetworkStatusChecker> MakeChecker(std::string url, int timeout = 1, int interval = 7) {
    return std::make_unique<NetworkStatusChecker>(
        timeout, interval, NetworkStatusPlatform{&engine->Http(), std::move(url), [this] { return reachable; }});
  }

  void RunUntil(const std::function<bool()>& done) { TestSupport::RunFramesUntil(*engine, done); }

  bool Probe(NetworkStatusChecker& checker, int timeout = -1) {
    Kiln::Task<bool> test = checker.TestActualConnection(timeout);
    RunUntil([&] { return test.IsCompleted(); });
    EXPECT_TRUE(test.IsCompleted());
    // The result is read only from a completed task; if the wait ended without one, the check
    // above fails and this returns false.
    return test.IsCompleted() && test.Result();
  }

  // Records what the listener heard.
  NetworkStatusChecker::StatusChangeListener Recorder() {
    // Each call makes a new listener. Removal takes the same pointer that was added, so a test
    // that wants to remove a listener must keep its own.
    return std::make_shared<std::function<void(bool)>>([this](bool status) { heard.push_back(status); });
  }

  TestSupport::TestEngine engine;
  ProbeServer server;
  bool reachable = true;
  std::vector<bool> heard;
};

TEST_F(NetworkStatusCheckerTest, TheStatusBeforeAnyProbeIsThePlatformsReachabilityReport) {
  EXPECT_TRUE(MakeChecker(server.Url())->IsConnected());
  reachable = false;
  EXPECT_FALSE(MakeChecker(server.Url())->IsConnected());
  // Creating a checker and asking for its status sends nothing; the answer comes from the
  // reachability callback.
  EXPECT_EQ(server.Requests(), 0);
}

TEST_F(NetworkStatusCheckerTest, OnlyAnAnswerBelow400IsConnected) {
  struct Case {
    const char* name;
    ProbeServer::Answer answer;
    bool connected;
  };
  const Case cases[] = {
      {"200", ProbeServer::Answer::Ok, true},
      {"404", ProbeServer::Answer::NotFound, false},
      {"500", ProbeServer::Answer::ServerError, false},
      {"stalled past the time-out", ProbeServer::Answer::Stall, false},
      {"connection closed", ProbeServer::Answer::Close, false},
      // Not followed: the redirect's own status decides.
      {"302 to a missing page", ProbeServer::Answer::RedirectToMissing, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.Set(c.answer);
    // A new checker for each case starts again from connected; reusing one would carry the last
    // status over, and a second failure in a row would not count as a change.
    auto checker = MakeChecker(server.Url());
    heard.clear();
    checker->AddStatusChangeListener(Recorder());
    EXPECT_EQ(Probe(*checker), c.connected);
    EXPECT_EQ(checker->IsConnected(), c.connected);
    // The status started as connected: only a failure is a change.
    EXPECT_EQ(heard, c.connected ? std::vector<bool>{} : std::vector<bool>{false});
  }
  // A followed redirect would have reached the missing page and turned the 302 case into a 404.
  EXPECT_EQ(server.MissingRequests(), 0);
}

TEST_F(NetworkStatusCheckerTest, AServerThatIsNotListeningIsNotConnected) {
  // The address is taken while the server is running, so the probe goes to a port that was valid
  // and has since closed.
  const std::string url = server.Url();
  server.Stop();
  auto checker = MakeChecker(url);
  EXPECT_FALSE(Probe(*checker));
  EXPECT_FALSE(checker->IsConnected());
}

TEST_F(NetworkStatusCheckerTest, ListenersHearChangesOnlyInTheOrderTheyWereAdded) {
  auto checker = MakeChecker(server.Url());
  std::vector<std::string> calls;
  auto first = std::make_shared<std::function<void(bool)>>([&](bool s) { calls.push_back(std::string("first ") + (s ? "on" : "off")); });
  auto second = std::make_shared<std::function<void(bool)>>([&](bool s) { calls.push_back(std::string("second ") + (s ? "on" : "off")); });
  checker->AddStatusChangeListener(first);
  checker->AddStatusChangeListener(second);
  server.Set(ProbeServer::Answer::NotFound);
  Probe(*checker);
  Probe(*checker);  // the same result again: nobody hears it
  checker->RemoveStatusChangeListener(first);
  server.Set(ProbeServer::Answer::Ok);
  Probe(*checker);
  // The first 404 turns the status off and both listeners hear it; the second changes nothing;
  // after the removal, the 200 turns it on and only the second listener is left to hear.
  EXPECT_EQ(calls, (std::vector<std::string>{"first off", "second off", "second on"}));
}

TEST_F(NetworkStatusCheckerTest, AListenerRemovedOrDestroyedByAnEarlierOneDuringAChangeIsNotCalled) {
  // The first listener removes the second and destroys the checker, then the owner of the
  // second listener goes: nothing may reach it any more.
  auto checker = MakeChecker(server.Url());
  auto owner = std::make_unique<std::vector<bool>>();
  // The listener holds a plain pointer into owner, so a call after owner.reset() would write to
  // freed memory. The test depends on the checker skipping it.
  NetworkStatusChecker::StatusChangeListener second =
      std::make_shared<std::function<void(bool)>>([seen = owner.get()](bool s) { seen->push_back(s); });
  auto first = std::make_shared<std::function<void(bool)>>([&](bool s) {
    heard.push_back(s);
    checker->RemoveStatusChangeListener(second);
    // Destroys the checker from inside its own notification, so the code that is calling listeners
    // must not use the checker's members once this returns.
    checker.reset();
    owner.reset();
  });
  checker->AddStatusChangeListener(first);
  checker->AddStatusChangeListener(second);
  server.Set(ProbeServer::Answer::NotFound);
  Kiln::Task<bool> test = checker->TestActualConnection(-1);
  RunUntil([&] { return test.IsCompleted(); });
  ASSERT_TRUE(test.IsCompleted());
  // The task still completes with the probe's result, although its checker no longer exists.
  EXPECT_FALSE(test.Result());
  EXPECT_EQ(heard, std::vector<bool>{false});
}

TEST_F(NetworkStatusCheckerTest, AListenerThatThrowsIsLoggedOnceWhileTheOthersHearTheChangeAndTheLoopsGoOn) {
  auto checker = MakeChecker(server.Url(), /*timeout=*/1, /*interval=*/1);
  checker->AddStatusChangeListener(std::make_shared<std::function<void(bool)>>([](bool) {
    throw std::runtime_error("listener failed");
  }));
  checker->AddStatusChangeListener(Recorder());
  TestSupport::LogCapture log;
  server.Set(ProbeServer::Answer::NotFound);
  checker->Start();
  RunUntil([&] { return heard.size() == 1; });
  EXPECT_EQ(heard, std::vector<bool>{false});
  // The throwing listener was added first, so the recorder hearing the change shows that the
  // exception did not end the notification.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find("listener failed"), std::string::npos) << log.Lines()[0];
  // The probe loop still runs and the reachability loop still watches.
  server.Set(ProbeServer::Answer::Ok);
  RunUntil([&] { return heard.size() == 2; });
  reachable = false;
  // No probe is needed to notice the loss: the reachability loop sees it as frames run.
  engine->RunFrame();
  engine->RunFrame();
  EXPECT_EQ(heard, (std::vector<bool>{false, true, false}));
  // One line for each of the three changes, off, on and off, since the failing listener is called
  // and throws each time.
  EXPECT_EQ(log.Lines().size(), 3u);
  checker->Stop();
}

TEST_F(NetworkStatusCheckerTest, LosingEveryNetworkTurnsTheStatusOffWithinOneFrameAndOnlyAProbeTurnsItBack) {
  auto checker = MakeChecker(server.Url(), /*timeout=*/1, /*interval=*/2);
  checker->AddStatusChangeListener(Recorder());
  checker->Start();
  // The first probe has answered before the network goes.
  RunUntil([&] { return server.Requests() == 1 && engine->Http().PendingCount() == 0; });
  // Gives the checker a frame to take in the answer before the network goes, as a connected result
  // handled later could turn the status back on.
  engine->RunFrame();
  reachable = false;
  engine->RunFrame();
  EXPECT_FALSE(checker->IsConnected());
  EXPECT_EQ(heard, std::vector<bool>{false});
  // The network is back, but the status waits for the next probe, one interval after the first.
  reachable = true;
  // One second is short of the two-second interval; the 1.1 seconds added below bring the total to
  // 2.1 and let the second probe go out.
  engine->Advance(1.0);
  EXPECT_FALSE(checker->IsConnected());
  engine->Advance(1.1);
  RunUntil([&] { return checker->IsConnected(); });
  EXPECT_TRUE(checker->IsConnected());
  EXPECT_EQ(server.Requests(), 2);
  EXPECT_EQ(heard, (std::vector<bool>{false, true}));
  checker->Stop();
}

TEST_F(NetworkStatusCheckerTest, ProbesOfTheLoopNeverOverlapAndAreAnIntervalApart) {
  server.Set(ProbeServer::Answer::Stall);
  auto checker = MakeChecker(server.Url(), /*timeout=*/1, /*interval=*/7);
  checker->Start();
  // The stalled probe ends by its one-second time-out, which is what turns the status off.
  RunUntil([&] { return !checker->IsConnected(); });
  EXPECT_FALSE(checker->IsConnected());
  server.Set(ProbeServer::Answer::Ok);
  // 6.9 seconds stay short of the interval of 7, so the count must still be 1; 0.2 more make 7.1
  // and the next probe is sent.
  engine->Advance(6.9);
  EXPECT_EQ(server.Requests(), 1);
  engine->Advance(0.2);
  RunUntil([&] { return checker->IsConnected(); });
  EXPECT_EQ(server.Requests(), 2);
  checker->Stop();
}

TEST_F(NetworkStatusCheckerTest, AOneOffTestOverlappingAPeriodicProbeEachUpdateTheStatusOnce) {
  server.Set(ProbeServer::Answer::NotFound);
  auto checker = MakeChecker(server.Url(), /*timeout=*/1, /*interval=*/7);
  checker->AddStatusChangeListener(Recorder());
  checker->Start();  // the loop's probe is now in flight
  Kiln::Task<bool> oneOff = checker->TestActualConnection(-1);
  // Waits for both probes to reach the server as well as for the status, because either answer
  // alone is enough to turn the status off.
  RunUntil([&] { return oneOff.IsCompleted() && server.Requests() == 2 && !checker->IsConnected(); });
  engine->RunFrame();
  EXPECT_FALSE(oneOff.Result());
  // Both probes fail, but the later result finds the status already off, so the listener hears one
  // change.
  EXPECT_EQ(heard, std::vector<bool>{false});
  checker->Stop();
}

TEST_F(NetworkStatusCheckerTest, AStoppedLoopEndsAfterItsWaitAndSendsNoMoreProbes) {
  auto checker = MakeChecker(server.Url(), /*timeout=*/1, /*interval=*/1);
  checker->Start();
  RunUntil([&] { return server.Requests() == 1; });
  checker->Stop();
  // Five seconds cover several one-second intervals, so a loop that had kept going would have
  // raised the count.
  engine->Advance(5.0);
  EXPECT_EQ(server.Requests(), 1);
}

TEST_F(NetworkStatusCheckerTest, ACheckerDestroyedWithAProbeInFlightCallsNobody) {
  server.Set(ProbeServer::Answer::NotFound);
  auto checker = MakeChecker(server.Url());
  checker->AddStatusChangeListener(Recorder());
  checker->Start();
  // The request is already on its way and still reaches the server, so its answer comes back to a
  // checker that no longer exists.
  checker.reset();
  RunUntil([&] { return server.Requests() >= 1 && engine->Http().PendingCount() == 0; });
  // Ten seconds exceed the seven-second interval, which would also expose a probe loop that had
  // outlived the checker.
  engine->Advance(10.0);
  EXPECT_TRUE(heard.empty());
}

TEST_F(NetworkStatusCheckerTest, AnUnusableProbeUrlIsNamedOnceAndEveryProbeIsNotConnected) {
  // Among the addresses are one without a scheme, one with a scheme other than http or https, one
  // with no host and one with a space after the slashes.
  for (const std::string url : {"", "status.example/status", "ftp://example.com/status", "https://", "https:// x"}) {
    SCOPED_TRACE(url);
    TestSupport::LogCapture log;
    auto checker = MakeChecker(url);
    EXPECT_FALSE(Probe(*checker));
    EXPECT_FALSE(Probe(*checker));
    // Two probes leave a single line, so the warning is given once per checker and not once per
    // probe. The log capture and the checker are both new on each pass, which keeps the count
    // separate for each address.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0], "[warning] Setting probeUrl \"" + url +
                                  "\" is not an http(s) address: the connection is reported as not connected");
  }
  EXPECT_EQ(server.Requests(), 0);
}

}  // namespace
