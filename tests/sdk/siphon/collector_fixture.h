#pragma once

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "sdk/sdk_fixture.h"
#include "sdk/siphon/siphon.h"

namespace SiphonTest {

// How the collector answers a path.
// Held accepts once the test lets the held answers go (ReleaseHeld), so that a request stays in
// flight for as long as the test needs, however fast or slow the machine.
enum class Answer { Accept, AcceptEmpty, Held, Reject4xx, Fail5xx, Stall, Reset, Garbage };

// The SDK against a Siphon collector on 127.0.0.1 that records every request it gets.
class CollectorFixture : public SdkTest::SdkFixture {
 protected:
  static constexpr const char* kEvents = "/collector/event";
  static constexpr const char* kUserProps = "/collector/user-property";
  // The request time-out of tests that hold answers: longer than any test holds one.
  static constexpr int kHeldTimeoutMs = 60000;

  struct Received {
    std::string path, body, authorization, contentType, accept;
  };

  void Serve(httplib::Server& http) override {
    SdkFixture::Serve(http);
    for (const char* path : {kEvents, kUserProps}) {
      http.Post(path, [this, path](const httplib::Request& req, httplib::Response& res) {
        Answer answer;
        {
          std::lock_guard<std::mutex> lock(_mutex);
          _received.push_back({path, req.body, req.get_header_value("Authorization"),
                               req.get_header_value("Content-Type"), req.get_header_value("Accept")});
          answer = _answers.count(path) ? _answers[path] : Answer::Accept;
        }
        switch (answer) {
          case Answer::Accept: res.set_content(R"({"status":"ok"})", "application/json"); break;
          case Answer::AcceptEmpty: break;
          case Answer::Held:
            // Stalls in short steps, each cut short once the server stops.
            for (int step = 0; step < 6000 && !_released; ++step) server.Stall(std::chrono::milliseconds(10));
            res.set_content("{}", "application/json");
            break;
          case Answer::Reject4xx: res.status = 401; res.set_content(R"({"error":"bad token"})", "application/json"); break;
          case Answer::Fail5xx: res.status = 502; break;
          case Answer::Stall:
            server.Stall(std::chrono::seconds(5));
            res.set_content("{}", "application/json");
            break;
          case Answer::Reset:
            res.set_content_provider(100, "application/json", [](size_t, size_t, httplib::DataSink&) { return false; });
            break;
          case Answer::Garbage: res.set_content("<html>maintenance</html>", "text/html"); break;
        }
      });
    }
  }
  void EndSdk() override {
    KestrelSdk::Siphon::Siphon::Shutdown();
    SdkFixture::EndSdk();
  }

  void SetAnswer(const std::string& path, Answer answer) {
    std::lock_guard<std::mutex> lock(_mutex);
    _answers[path] = answer;
  }
  std::vector<Received> Requests() {
    std::lock_guard<std::mutex> lock(_mutex);
    return _received;
  }
  std::vector<Received> RequestsTo(const std::string& path) {
    std::vector<Received> found;
    for (auto& request : Requests()) {
      if (request.path == path) found.push_back(request);
    }
    return found;
  }
  // Lets every held answer go, and those of later requests at once.
  void ReleaseHeld() { _released = true; }
  void ClearRequests() {
    std::lock_guard<std::mutex> lock(_mutex);
    _received.clear();
  }

  // The core and the collector up; the first pass (made at once) has finished.
  void StartSiphon() {
    StartKestrel();
    KestrelSdk::Siphon::Siphon::Initialize();
    ASSERT_TRUE(PumpUntil([&] { return engine->Http().PendingCount() == 0; }));
    FinishAnswered();
  }
  // Waits for the requests of a pass to be answered.
  bool PassDone() {
    bool done = PumpUntil([&] { return engine->Http().PendingCount() == 0; });
    FinishAnswered();
    return done;
  }
  // A few zero-time frames, in which the tasks that the answers resumed run to their end.
  void FinishAnswered() {
    for (int i = 0; i < 5; ++i) engine->RunFrame(0.0);
  }

 private:
  std::mutex _mutex;
  std::vector<Received> _received;
  std::map<std::string, Answer> _answers;
  std::atomic<bool> _released{false};
};

}  // namespace SiphonTest
