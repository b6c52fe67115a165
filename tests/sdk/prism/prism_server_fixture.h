/*
 * Runs the SDK against a local HTTP server that plays the Prism service. Both routes share one
 * handler, which notes the request, picks the configured answer and then writes the response. A
 * test sets the document and the answers, calls StartPrism, starts a task, waits for it with
 * Finish and then looks at its error or at the recorded requests. The handler runs on server
 * threads while the test changes the same state, so a mutex guards it. Stored preferences stand
 * for a fetch made earlier.
 */
#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "sdk/prism/prism.h"
#include "sdk/prism/prism_json.h"
#include "sdk/prism/prism_storage.h"
#include "sdk/sdk_fixture.h"

namespace PrismTest {

// How the Prism service answers a path. Stall answers after the request time-out.
enum class Answer { Serve, Fail5xx, Garbage, NotAnObject, Stall, Reset };

// The SDK against a Prism service on 127.0.0.1 that serves the document it is given and
// records every request.
class PrismServerFixture : public SdkTest::SdkFixture {
 protected:
  static constexpr const char* kConfigPath = "/api/v1.0/config";
  static constexpr const char* kReportPath = "/api/v1.0/experiment-variant";
  static constexpr const char* kUnreachable = "http://127.0.0.1:9";

  struct Received {
    std::string method, path, body, authorization;
  };

  void Serve(httplib::Server& http) override {
    SdkFixture::Serve(http);
    const auto handle = [this](const httplib::Request& req, httplib::Response& res) {
      Answer answer;
      std::string document;
      {
        // Recording the request and copying the answer and document happen under one lock, so a
        // request sees one consistent state. The lock ends before the switch; held through a
        // stall, it would block the test's setters and RequestsTo for that time.
        std::lock_guard<std::mutex> lock(_mutex);
        _received.push_back({req.method, req.path, req.body, req.get_header_value("Authorization")});
        answer = req.path == kConfigPath ? _configAnswer : _reportAnswer;
        document = _document;
      }
      switch (answer) {
        // A served report has an empty body; only the config path returns the document.
        case Answer::Serve: res.set_content(req.path == kConfigPath ? document : "", "application/json"); break;
        case Answer::Fail5xx: res.status = 503; break;
        case Answer::Garbage: res.set_content("<html>maintenance</html>", "text/html"); break;
        case Answer::NotAnObject: res.set_content("[1, 2]", "application/json"); break;
        case Answer::Stall:
          server.Stall(std::chrono::seconds(5));
          res.set_content("{}", "application/json");
          break;
        case Answer::Reset:
          // Announces 100 bytes, then the provider gives up at once, so the client sees the
          // response break off before its body.
          res.set_content_provider(100, "application/json", [](size_t, size_t, httplib::DataSink&) { return false; });
          break;
      }
    };
    http.Get(kConfigPath, handle);
    http.Post(kReportPath, handle);
  }
  void EndSdk() override {
    // Prism goes down before the core it was started on, the reverse of the order in StartPrism.
    KestrelSdk::Prism::Prism::Shutdown();
    SdkFixture::EndSdk();
  }

  void SetDocument(const KestrelSdk::Prism::Json& document) { SetDocumentText(document.dump()); }
  // Takes raw text, so a test can also serve a document that is not valid JSON.
  void SetDocumentText(std::string text) {
    std::lock_guard<std::mutex> lock(_mutex);
    _document = std::move(text);
  }
  void SetConfigAnswer(Answer answer) {
    std::lock_guard<std::mutex> lock(_mutex);
    _configAnswer = answer;
  }
  void SetReportAnswer(Answer answer) {
    std::lock_guard<std::mutex> lock(_mutex);
    _reportAnswer = answer;
  }
  // Returns copies in the order of arrival, so the result stays valid while the server goes on
  // recording.
  std::vector<Received> RequestsTo(const std::string& path) {
    std::lock_guard<std::mutex> lock(_mutex);
    std::vector<Received> found;
    for (const Received& request : _received) {
      if (request.path == path) found.push_back(request);
    }
    return found;
  }

  // The core and Prism up.
  void StartPrism() {
    StartKestrel();
    KestrelSdk::Prism::Prism::Initialize();
    ASSERT_TRUE(KestrelSdk::Prism::Prism::IsInitialized());
  }
  // Runs the task to its end (HTTP answers arrive in real time).
  template <class T>
  void Finish(const Kiln::Task<T>& task) {
    // A failed ASSERT in a helper leaves only the helper. The calling test runs on unless it
    // checks for the fatal failure itself.
    ASSERT_TRUE(PumpUntil([&] { return task.IsCompleted(); }));
  }
  // The error message of a finished task that failed; empty when it did not fail.
  template <class T>
  std::string FailureOf(const Kiln::Task<T>& task) {
    return task.IsFaulted() ? Kiln::Log::Describe(task.Error()) : "";
  }

  // A stored fetch time `age` before now (negative: in the future).
  void StoreFetchAge(std::chrono::seconds age) {
    // The time is stored as decimal milliseconds since the clock's epoch. Flooring first fixes the
    // unit, since the clock's own tick differs between platforms; an age of 60 s stores a number
    // 60000 below now.
    const auto now = std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
    engine->Prefs().SetString("@KESTREL_SDK/PRISM/FT", std::to_string((now - age).time_since_epoch().count()));
  }
  void StoreCache(const KestrelSdk::Prism::Json& document, std::chrono::seconds age) {
    engine->Prefs().SetString("@KESTREL_SDK/PRISM/FC", document.dump(2));
    StoreFetchAge(age);
  }

  void ExpectTokenNeverLogged() {
    // Covers the lines logged up to this call, so it belongs after the requests of a test.
    for (const auto& line : logs.Lines()) EXPECT_EQ(line.find(kToken), std::string::npos) << line;
  }

 private:
  std::mutex _mutex;
  std::vector<Received> _received;
  // Until a test sets a document, a served config is an empty object.
  std::string _document = "{}";
  Answer _configAnswer = Answer::Serve;
  Answer _reportAnswer = Answer::Serve;
};

}  // namespace PrismTest
