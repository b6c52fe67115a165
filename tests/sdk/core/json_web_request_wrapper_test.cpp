/*
 * Sends JSON requests through the wrapper to local servers and checks both ends: what arrived at
 * the server and what the returned task holds. Handlers run on server threads and note the request
 * under a mutex, while the test thread pumps the engine until the task completes. Outcome turns a
 * finished task into a value or an error text, so success and failure can be compared in tables.
 * Redirect rules, header rules and the lifetimes of wrapper, task and request have tests of their
 * own.
 */
#include "sdk/core/utils/json_web_request_wrapper.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>

#include "sdk/core/utils/json_request_error.h"
#include "sdk/sdk_fixture.h"
#include "support/self_signed_certificate.h"
#include "support/temp_dir.h"

namespace {

using KestrelSdk::Core::Utils::Json;
using KestrelSdk::Core::Utils::JsonRequestError;
using KestrelSdk::Core::Utils::JsonWebRequestWrapper;

// A service that reports what it received and answers as each path says.
class JsonWebRequestWrapperTest : public SdkTest::SdkFixture {
 protected:
  struct Seen {
    std::string method, target, body, contentType, accept, custom;
  };

  void Serve(httplib::Server& http) override {
    auto record = [this](const httplib::Request& req) {
      // Runs on a server thread while the test may be reading, hence the lock here and in
      // LastSeen.
      std::lock_guard<std::mutex> lock(_mutex);
      _seen = Seen{req.method, req.target, req.body, req.get_header_value("Content-Type"),
                   req.get_header_value("Accept"), req.get_header_value("X-Custom")};
    };
    auto reply = [record](const char* body) {
      return [record, body](const httplib::Request& req, httplib::Response& res) {
        record(req);
        res.set_content(body, "application/json");
      };
    };
    http.Get("/svc", reply(R"({"at":"base"})"));
    http.Get("/svc/config", reply(R"({"a":1})"));
    http.Post("/svc/echo", [record](const httplib::Request& req, httplib::Response& res) {
      record(req);
      res.set_content(req.body, "application/json");
    });
    http.Get("/svc/empty", reply(""));
    http.Post("/svc/empty", reply(""));
    http.Get("/svc/garbage", reply("<html>busy</html>"));
    http.Post("/svc/garbage", reply("{\"cut"));
    http.Get("/svc/array", reply("[1,2]"));
    http.Get("/svc/missing", [record](const httplib::Request& req, httplib::Response& res) {
      record(req);
      res.status = 404;
      res.set_content(R"({"error":"nope"})", "application/json");
    });
    http.Post("/svc/broken", [](const httplib::Request&, httplib::Response& res) {
      res.status = 503;
      res.set_content("{}", "application/json");
    });
    http.Get("/svc/stall", [this](const httplib::Request&, httplib::Response& res) {
      ++_stalls;
      server.Stall(std::chrono::seconds(5));
      res.set_content("{}", "application/json");
    });
    http.Get("/svc/reset", [](const httplib::Request&, httplib::Response& res) {
      // Announces 100 bytes and then delivers none: the false return makes the server drop the
      // connection in the middle of the answer.
      res.set_content_provider(100, "application/json", [](size_t, size_t, httplib::DataSink&) { return false; });
    });
  }

  std::unique_ptr<JsonWebRequestWrapper> Wrapper() {
    auto wrapper = std::make_unique<JsonWebRequestWrapper>(engine->Http());
    // 300 ms is far below the 5 seconds of the stalling path, so that path ends in a time-out.
    wrapper->SetBaseUrl(server.Url("/svc"), "svcUrl").SetTimeoutMs(300);
    return wrapper;
  }

  // Waits for the task; its value, or the message of its error.
  template <class T>
  std::pair<std::optional<Json>, std::string> Outcome(Kiln::Task<T>& task) {
    // The engine has to be pumped for the task to complete; waiting without pumping would not get
    // there.
    EXPECT_TRUE(PumpUntil([&] { return task.IsCompleted(); }));
    try {
      // Result throws the error of a failed task, so a pair holds either a value with empty text
      // or no value with a message.
      return {task.Result(), ""};
    } catch (const std::exception& error) {
      return {std::nullopt, error.what()};
    }
  }
  Seen LastSeen() {
    std::lock_guard<std::mutex> lock(_mutex);
    return _seen;
  }

  // Counted on a server thread and polled by the test thread, so it is atomic.
  std::atomic<int> _stalls{0};  // requests the stalling path has received

 private:
  std::mutex _mutex;
  Seen _seen;
};

TEST_F(JsonWebRequestWrapperTest, GetAppendsPathAndQueryToTheBaseUrlAsTheyAre) {
  auto wrapper = Wrapper();
  struct Case {
    std::string url;
    Json query;
    std::string target;
  };
  // A null query and an empty object both add no question mark. Values go in without
  // percent-encoding: "x&y=z" stays as it is, so a caller must encode such characters beforehand.
  const Case cases[] = {
      {"/config", nullptr, "/svc/config"},
      {"/config", Json::object(), "/svc/config"},
      {"/config", Json{{"a", 1}, {"b", "x"}}, "/svc/config?a=1&b=x"},
      {"/config", Json{{"q", "x&y=z"}, {"n", 2.5}, {"t", true}}, "/svc/config?q=x&y=z&n=2.5&t=true"},
      {"", nullptr, "/svc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    auto task = wrapper->Get(c.url, c.query);
    auto [answer, error] = Outcome(task);
    EXPECT_EQ(error, "");
    EXPECT_EQ(LastSeen().method, "GET");
    EXPECT_EQ(LastSeen().target, c.target);
  }
}

TEST_F(JsonWebRequestWrapperTest, PostSendsCompactUtf8JsonWithTheHeadersInOrder) {
  auto wrapper = Wrapper();
  wrapper->AddHeader("X-Custom", "yes");
  // The wrapper starts with Content-Type and Accept, and added headers follow them.
  EXPECT_EQ(wrapper->Headers(), (std::vector<std::pair<std::string, std::string>>{
                                    {"Content-Type", "application/json"}, {"Accept", "application/json"}, {"X-Custom", "yes"}}));
  const Json data = {{"name", "Zoë"}, {"list", {1, 2}}, {"nested", {{"b", nullptr}}}};
  auto task = wrapper->Post("/echo", data);
  auto [answer, error] = Outcome(task);
  ASSERT_EQ(error, "");
  EXPECT_EQ(*answer, data);
  const Seen seen = LastSeen();
  // The letter ë travels as its two UTF-8 bytes c3 ab rather than as an escape, members keep their
  // order, and a null member is sent, not dropped.
  EXPECT_EQ(seen.body, "{\"name\":\"Zo\xc3\xab\",\"list\":[1,2],\"nested\":{\"b\":null}}");
  EXPECT_EQ(seen.contentType, "application/json");
  EXPECT_EQ(seen.accept, "application/json");
  EXPECT_EQ(seen.custom, "yes");
}

TEST_F(JsonWebRequestWrapperTest, AHeaderNameCanBeAddedOnlyOnce) {
  auto wrapper = Wrapper();
  wrapper->AddHeader("Authorization", "Bearer a");
  EXPECT_THROW(wrapper->AddHeader("Authorization", "Bearer b"), std::invalid_argument);
  // The headers present from the start count as taken too, so Accept cannot be replaced this way.
  EXPECT_THROW(wrapper->AddHeader("Accept", "text/plain"), std::invalid_argument);
  // The two initial headers plus the first Authorization; the refused calls left nothing behind.
  EXPECT_EQ(wrapper->Headers().size(), 3u);
}

// Every way a request can go wrong fails the task with a message naming the request.
TEST_F(JsonWebRequestWrapperTest, FailuresCarryTheirCauseAndAnEmptyPostAnswerIsAnEmptyObject) {
  auto wrapper = Wrapper();
  struct Case {
    const char* what;
    bool post;
    const char* path;
    // No value means that the task must fail.
    std::optional<Json> answer;
    const char* errorPart;
  };
  // The same empty body is judged by method: POST yields an empty object, GET fails as not JSON.
  // An array is valid JSON but still refused, because answers must be objects.
  const Case cases[] = {
      {"empty POST answer", true, "/empty", Json::object(), ""},
      {"empty GET answer", false, "/empty", std::nullopt, "not JSON"},
      {"GET answer not JSON", false, "/garbage", std::nullopt, "not JSON"},
      {"POST answer cut off", true, "/garbage", std::nullopt, "not JSON"},
      {"GET answer an array", false, "/array", std::nullopt, "not an object"},
      {"404", false, "/missing", std::nullopt, "HTTP status 404"},
      {"503", true, "/broken", std::nullopt, "HTTP status 503"},
      {"stalled past the time-out", false, "/stall", std::nullopt, "failed: Timeout"},
      {"connection reset", false, "/reset", std::nullopt, "failed:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto task = c.post ? wrapper->Post(c.path, Json{{"x", 1}}) : wrapper->Get(c.path);
    auto [answer, error] = Outcome(task);
    EXPECT_EQ(answer, c.answer);
    // An empty errorPart is found in any text, so for the succeeding case the comparison above is
    // the real check.
    EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    if (!c.answer) EXPECT_NE(error.find(server.Url(std::string("/svc") + c.path)), std::string::npos) << error;
  }
  // The wrapper is a temporary that is gone after this statement, while its request is still to be
  // finished.
  auto refused = JsonWebRequestWrapper(engine->Http()).SetBaseUrl("http://127.0.0.1:1", "svcUrl").Get("/x");
  EXPECT_NE(Outcome(refused).second.find("GET http://127.0.0.1:1/x failed: "), std::string::npos);
}

TEST_F(JsonWebRequestWrapperTest, RedirectsStayOnHttpsAndTokenRequestsOnTheirHostAndTheFirstRefusalNamesTheSetting) {
  TestSupport::TempDir dir;
  const TestSupport::SelfSignedCertificate certificate(dir.Path());
  // Without trust in this certificate the HTTPS case would fail in the handshake and not reach the
  // redirect.
  engine.TrustOnly(certificate.certificatePath);
  std::atomic<int> arrivals = 0;
  TestSupport::LocalHttpServer target;
  target.Server().Get("/landing", [&](const httplib::Request&, httplib::Response& res) {
    ++arrivals;
    res.set_content(R"({"landed":true})", "application/json");
  });
  target.Start();
  const std::string landing = target.Url("/landing");
  TestSupport::LocalHttpServer plain;
  TestSupport::LocalHttpServer secure(certificate);
  for (TestSupport::LocalHttpServer* service : {&plain, &secure}) {
    // Status 307 keeps the request method, so a followed redirect arrives at the GET route of the
    // target.
    service->Server().Get("/away", [&](const httplib::Request&, httplib::Response& res) { res.set_redirect(landing, 307); });
    service->Start();
  }
  struct Case {
    const char* what;
    std::string baseUrl;
    bool token;
    bool followed;
  };
  const Case cases[] = {
      {"plain HTTP without the token: anywhere", plain.Url(""), false, true},
      {"with the token: not to another host", plain.Url(""), true, false},
      {"HTTPS: not to plain HTTP", secure.Url(""), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    logs.Clear();
    arrivals = 0;
    JsonWebRequestWrapper wrapper(engine->Http());
    wrapper.SetBaseUrl(c.baseUrl, "svcUrl");
    // The Authorization header is what makes the wrapper treat its requests as carrying a token.
    if (c.token) wrapper.AddHeader("Authorization", "Bearer t");
    // The second round separates the two reports: both tasks must fail with the full message, but
    // the log gets its error line from the first refusal alone.
    for (int i = 0; i < 2; ++i) {
      auto task = wrapper.Get("/away");
      auto [answer, error] = Outcome(task);
      if (c.followed) {
        EXPECT_EQ(answer, (Json{{"landed", true}}));
      } else {
        // rfind with position 0 matches at the start or not at all, which makes it a prefix test;
        // the reason that follows is left open.
        EXPECT_EQ(error.rfind("GET " + c.baseUrl + "/away failed: redirect to " + landing + " refused: ", 0), 0u) << error;
      }
    }
    // A refused redirect must not reach the target at all, so failing after the request was sent
    // would not be enough.
    EXPECT_EQ(arrivals, c.followed ? 2 : 0);
    int errors = 0;
    for (const auto& line : logs.Lines()) {
      if (line.rfind("[error] ", 0) != 0) continue;
      ++errors;
      EXPECT_EQ(line.rfind("[error] Setting \"svcUrl\": GET " + c.baseUrl + "/away: redirect to " + landing + " refused: ", 0),
                0u)
          << line;
    }
    EXPECT_EQ(errors, c.followed ? 0 : 1);
  }
}

TEST_F(JsonWebRequestWrapperTest, TheErrorCarriesTheStatus) {
  auto task = Wrapper()->Get("/missing");
  ASSERT_TRUE(PumpUntil([&] { return task.IsCompleted(); }));
  // Caught by type instead of with EXPECT_THROW, because the status has to be read from the error.
  try {
    task.Result();
    FAIL() << "no error";
  } catch (const JsonRequestError& error) {
    EXPECT_EQ(error.Status(), 404);
  }
}

TEST_F(JsonWebRequestWrapperTest, ARequestOutlivesItsWrapperAndADestroyedTaskWithdrawsItsRequest) {
  auto wrapper = Wrapper();
  auto task = wrapper->Get("/config");
  // Destroyed before the task is pumped, so the request must not depend on the wrapper any more.
  wrapper.reset();
  auto [answer, error] = Outcome(task);
  EXPECT_EQ(answer, (Json{{"a", 1}}));

  {
    auto patient = Wrapper();
    // Longer than the 5 second stall, so a time-out cannot be what clears the pending request.
    patient->SetTimeoutMs(60000);
    auto stalled = patient->Get("/stall");
    patient.reset();
    ASSERT_TRUE(PumpUntil([&] { return _stalls == 1; }));  // the server has it
    // The server holds the request, and the task is still in scope. Leaving the block destroys the
    // task, which alone has to bring the count to 0.
    EXPECT_EQ(engine->Http().PendingCount(), 1u);
  }
  EXPECT_EQ(engine->Http().PendingCount(), 0u);
  Settle(20);
}

}  // namespace
