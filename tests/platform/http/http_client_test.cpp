/*
 * Checks an HTTP client against real local servers, covering ordinary answers, failures, refused
 * requests, cancellation, reentrant callbacks, TLS and redirect rules. Send registers a request
 * with a callback, and the callback runs from a later Poll, so the helpers poll with short sleeps
 * until the answer has been stored. Most tests share the fixture's server and client, while those
 * that need other options or another lifetime build their own client. A failure arrives as a
 * response whose flags and error text tell a network error, an HTTP error status and a refused
 * request apart.
 */
#include "platform/http/http_client.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/local_http_server.h"
#include "support/log_capture.h"
#include "support/self_signed_certificate.h"
#include "support/temp_dir.h"

namespace {

using Kiln::HttpClient;
using Kiln::HttpRequest;
using Kiln::HttpResponse;
using Kiln::RequestId;

constexpr int kMaxPolls = 10000;  // with 1 ms sleeps: a bound of a few seconds, never reached

// Header names are compared without regard to case, and the first match wins. The placeholder for
// a missing header keeps it distinct from one that is present but empty. The four-iterator form of
// std::equal also rejects names of different length, and the unsigned char parameters keep
// std::tolower defined for bytes above 127.
std::string HeaderValue(const HttpResponse& response, const std::string& name) {
  for (const auto& [key, value] : response.headers) {
    if (std::equal(key.begin(), key.end(), name.begin(), name.end(),
                   [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); })) {
      return value;
    }
  }
  return "<none>";
}

// The method is left at the request's default. The long time-out outlasts the polling bound's
// nominal ten seconds of sleep, so a test that wants a time-out passes a shorter one.
HttpRequest Get(const std::string& url, long timeoutMs = 30000) {
  HttpRequest request;
  request.url = url;
  request.timeoutMs = timeoutMs;
  return request;
}

class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& server = _server.Server();
    server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("X-Reply", "yes");
      res.set_content("hello there", "text/plain");
    });
    server.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
    // Answers with the request's body and reports what arrived in headers of its own.
    server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      auto seen = [&](const char* name) { return req.has_header(name) ? req.get_header_value(name) : "<none>"; };
      res.set_header("X-Seen-Custom", seen("X-Custom"));
      res.set_header("X-Seen-Content-Type", seen("Content-Type"));
      res.set_header("X-Seen-Expect", seen("Expect"));
      res.set_header("X-Seen-Size", std::to_string(req.body.size()));
      res.set_content(req.body, "application/octet-stream");
    });
    server.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.status = std::stoi(req.matches[1]);
      res.set_content("failed with " + std::string(req.matches[1]), "text/plain");
    });
    server.Get(R"(/item/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content("item " + std::string(req.matches[1]), "text/plain");
    });
    // Slow enough to finish after a request sent later, yet short enough to wait for; the /stall
    // route below is for requests that must still be open when the test acts.
    server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      _server.Stall(std::chrono::milliseconds(300));
      res.set_content("slow", "text/plain");
    });
    server.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
      _server.Stall(std::chrono::seconds(10));
      res.set_content("late", "text/plain");
    });
    // Promises a body, then drops the connection without sending it.
    server.Get("/close", [](const httplib::Request&, httplib::Response& res) {
      // The provider announces 100 bytes and returns false at its first call, so the headers have
      // promised a body that never arrives.
      res.set_content_provider(100, "text/plain", [](size_t, size_t, httplib::DataSink&) { return false; });
    });
    // The routes are registered before the server starts to answer, so no request can meet a
    // half-built table.
    _server.Start();
  }

  // The condition is tested before each poll, so nothing is polled if it already holds. It is
  // evaluated again for the result, which makes a condition met by the very last poll count.
  template <typename Done>
  bool PollUntil(Done done) {
    for (int i = 0; i < kMaxPolls && !done(); ++i) {
      _client.Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }

  // The callback fills a local optional, which doubles as the signal to stop polling. If no answer
  // comes, the expectation records a failure and a default response is returned, so the caller's
  // checks still run.
  HttpResponse SendAndWait(HttpRequest request) {
    std::optional<HttpResponse> response;
    _client.Send(std::move(request), [&](const HttpResponse& r) { response = r; });
    EXPECT_TRUE(PollUntil([&] { return response.has_value(); }));
    return response.value_or(HttpResponse{});
  }

  TestSupport::LocalHttpServer _server;
  HttpClient _client;  // declared after the server: its connections close before the server stops
};

TEST_F(HttpClientTest, GetDeliversStatusBodyAndHeaders) {
  const HttpResponse response = SendAndWait(Get(_server.Url("/hello")));
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, "hello there");
  EXPECT_EQ(HeaderValue(response, "X-Reply"), "yes");
  EXPECT_EQ(HeaderValue(response, "Content-Type"), "text/plain");
  EXPECT_FALSE(response.isNetworkError);
  EXPECT_FALSE(response.isHttpError);
  EXPECT_EQ(response.error, "");
  EXPECT_EQ(_client.PendingCount(), 0u);
}

TEST_F(HttpClientTest, RedirectIsFollowedAndOnlyTheFinalHeadersKept) {
  const HttpResponse response = SendAndWait(Get(_server.Url("/moved")));
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, "hello there");
  // Location belongs to the redirect answer; finding it here would mean that headers of an earlier
  // hop had been mixed into the final response.
  EXPECT_EQ(HeaderValue(response, "Location"), "<none>");
}

TEST_F(HttpClientTest, PostSendsTheBodyAndHeadersExactlyAsGiven) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> headers;
    std::string expectedContentType;
  };
  // The length is explicit because the body holds a zero byte: 7 characters of JSON, the zero and
  // the 4 of "tail" make 12. Built from the bare literal, the string would end after 7 and the
  // test would no longer cover binary bodies.
  const std::string body = std::string("{\"a\":1}\0tail", 12);
  for (const Case& c : {Case{{{"Content-Type", "application/json"}, {"X-Custom", "abc 123"}}, "application/json"},
                        Case{{{"X-Custom", "abc 123"}}, "<none>"}}) {
    HttpRequest request = Get(_server.Url("/echo"));
    request.method = "POST";
    request.headers = c.headers;
    request.body = body;
    const HttpResponse response = SendAndWait(request);
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, body);
    EXPECT_EQ(HeaderValue(response, "X-Seen-Custom"), "abc 123");
    EXPECT_EQ(HeaderValue(response, "X-Seen-Content-Type"), c.expectedContentType);
  }
}

TEST_F(HttpClientTest, LargePostCarriesNoExpectHeader) {
  HttpRequest request = Get(_server.Url("/echo"));
  request.method = "POST";
  request.headers = {{"Content-Type", "application/octet-stream"}};
  // An HTTP client may announce a large body with "Expect: 100-continue" and hold it back for the
  // server's go-ahead. These 2 * 1024 * 1024 = 2097152 bytes are meant to be large enough to bring
  // that out, and the echoed size shows that the whole body arrived.
  request.body = std::string(2 * 1024 * 1024, 'x');
  const HttpResponse response = SendAndWait(request);
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(HeaderValue(response, "X-Seen-Expect"), "<none>");
  EXPECT_EQ(HeaderValue(response, "X-Seen-Size"), std::to_string(request.body.size()));
}

TEST_F(HttpClientTest, ErrorStatusIsAnHttpErrorWithItsBody) {
  for (long status : {404L, 500L}) {
    const HttpResponse response = SendAndWait(Get(_server.Url("/status/" + std::to_string(status))));
    EXPECT_EQ(response.status, status);
    // A 404 or 500 is still a complete answer: the HTTP flag is set, the network flag is not, and
    // the server's body is kept for the caller.
    EXPECT_TRUE(response.isHttpError);
    EXPECT_FALSE(response.isNetworkError);
    EXPECT_EQ(response.body, "failed with " + std::to_string(status));
  }
}

TEST_F(HttpClientTest, FailuresWithoutAResponseAreNetworkErrors) {
  // Starting and then stopping a server yields an address that was valid a moment ago and where
  // nothing listens any more, so the connection is refused at once.
  TestSupport::LocalHttpServer gone;
  gone.Start();
  const std::string refusedUrl = gone.Url("/hello");
  gone.Stop();

  struct Case {
    std::string url;
    long timeoutMs;
    std::string error;
  };
  // The /stall case waits 200 ms against a 10 s stall, so its own time-out ends it. In the /close
  // case the headers are sent before the connection drops, yet the checks below want status 0 and
  // an empty body: a partial answer is not passed on. The file URL shows that schemes outside HTTP
  // are turned down.
  for (const Case& c : {Case{refusedUrl, 30000, "Couldn't connect to server"},
                        Case{_server.Url("/stall"), 200, "Timeout was reached"},
                        Case{_server.Url("/close"), 30000, "Transferred a partial file"},
                        Case{"file:///etc/hostname", 30000, "Unsupported protocol"}}) {
    SCOPED_TRACE(c.url);
    const HttpResponse response = SendAndWait(Get(c.url, c.timeoutMs));
    EXPECT_TRUE(response.isNetworkError);
    EXPECT_FALSE(response.isHttpError);
    EXPECT_EQ(response.status, 0);
    EXPECT_EQ(response.body, "");
    EXPECT_EQ(response.error, c.error);
  }
}

TEST_F(HttpClientTest, InvalidRequestsAreRefusedWithAClearError) {
  HttpRequest put = Get(_server.Url("/hello"));
  put.method = "PUT";
  HttpRequest injected = Get(_server.Url("/hello"));
  // Sent as it stands, the line break would end the X-Custom line and make the rest a header of
  // its own.
  injected.headers = {{"X-Custom", "a\r\nX-Other: b"}};
  HttpRequest noTimeout = Get(_server.Url("/hello"), 0);

  struct Case {
    HttpRequest request;
    std::string errorStart;
  };
  for (const Case& c : {Case{put, "unsupported HTTP method \"PUT\""}, Case{injected, "invalid header \"X-Custom\""},
                        Case{noTimeout, "timeoutMs must be positive, got 0"}}) {
    const HttpResponse response = SendAndWait(c.request);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix
    // without scanning the rest of the message.
    EXPECT_EQ(response.error.rfind(c.errorStart, 0), 0u) << response.error;
    EXPECT_EQ(response.status, 0);
    // Neither flag is set for a refused request, because nothing was sent and no server answered;
    // the error text is the one sign of failure. Code that looks at the two flags alone would take
    // it for a success.
    EXPECT_FALSE(response.isNetworkError);
    EXPECT_FALSE(response.isHttpError);
  }
}

TEST_F(HttpClientTest, CompletionIsNeverDeliveredInsideSend) {
  HttpRequest invalid = Get(_server.Url("/hello"));
  invalid.method = "PUT";
  int delivered = 0;
  _client.Send(Get(_server.Url("/hello")), [&](const HttpResponse&) { ++delivered; });
  _client.Send(invalid, [&](const HttpResponse&) { ++delivered; });
  EXPECT_EQ(delivered, 0);
  // The invalid request counts as pending as well: its refusal is held for a later Poll instead of
  // being reported from Send, so callers can rely on one order of events for good and bad
  // requests.
  EXPECT_EQ(_client.PendingCount(), 2u);

  EXPECT_TRUE(PollUntil([&] { return delivered == 2; }));
  EXPECT_EQ(_client.PendingCount(), 0u);
}

TEST_F(HttpClientTest, WaitingForAnswersDeliversEveryAnswerInTheNextPollInTheOrderSent) {
  Kiln::HttpClientOptions options;
  options.waitForAnswers = true;
  HttpClient client(options);
  std::vector<std::string> bodies;
  // Body and error are joined so that one list can record both outcomes: an answered request adds
  // its body, a failed one its error text.
  const auto record = [&](const HttpResponse& response) { bodies.push_back(response.body + response.error); };
  client.Send(Get(_server.Url("/slow")), record);
  client.Send(Get(_server.Url("/hello")), record);
  client.Send(Get("http://127.0.0.1:9/refused"), record);
  // A single Poll has to block until all three requests are settled. The /slow answer takes at
  // least 300 ms and is ready after the other two, yet it comes first because delivery follows the
  // order of sending.
  client.Poll();
  ASSERT_EQ(bodies.size(), 3u);
  EXPECT_EQ(bodies[0], "slow");
  EXPECT_EQ(bodies[1], "hello there");
  EXPECT_NE(bodies[2], "");  // the refused connection's error
  EXPECT_EQ(client.PendingCount(), 0u);
}

TEST_F(HttpClientTest, CancelledRequestNeverCompletes) {
  bool called = false;
  const RequestId id = _client.Send(Get(_server.Url("/stall")), [&](const HttpResponse&) { called = true; });
  // These polls let the transfer get under way, so that the cancellation meets an open request;
  // the 10 s stall keeps it from completing meanwhile.
  for (int i = 0; i < 20; ++i) _client.Poll();
  _client.Cancel(id);
  EXPECT_EQ(_client.PendingCount(), 0u);
  // Cancelling an id twice, or one that was never handed out, must be harmless, since a caller
  // cannot always know whether its request is still pending.
  _client.Cancel(id);
  _client.Cancel(id + 1000);

  // The client goes on working; the cancelled callback stays silent throughout.
  EXPECT_EQ(SendAndWait(Get(_server.Url("/hello"))).status, 200);
  EXPECT_FALSE(called);
}

TEST_F(HttpClientTest, CallbacksMaySendAndCancelReentrantly) {
  HttpRequest invalid = Get(_server.Url("/hello"));
  invalid.method = "PUT";
  std::vector<std::string> events;
  RequestId stalled = _client.Send(Get(_server.Url("/stall")), [&](const HttpResponse&) { events.push_back("stalled"); });
  // The callback below captures this variable by reference because the sibling's id does not exist
  // until the later Send returns. It must be assigned before the first Poll, which is when the
  // callback reads it.
  RequestId sibling = 0;
  _client.Send(invalid, [&](const HttpResponse&) {
    events.push_back("first");
    _client.Poll();  // ignored while delivering
    _client.Cancel(sibling);
    _client.Cancel(stalled);
    _client.Send(Get(_server.Url("/hello")), [&](const HttpResponse& r) { events.push_back("follow-up " + r.body); });
  });
  sibling = _client.Send(invalid, [&](const HttpResponse&) { events.push_back("sibling"); });

  // Both refusals are ready for this one Poll. The first callback runs and cancels its sibling
  // before the sibling's turn, so that one stays silent, and the follow-up sent from inside the
  // callback has to wait for a later Poll. That leaves "first" as the single event.
  _client.Poll();
  EXPECT_EQ(events, std::vector<std::string>{"first"});
  EXPECT_TRUE(PollUntil([&] { return events.size() == 2; }));
  EXPECT_EQ(events, (std::vector<std::string>{"first", "follow-up hello there"}));
  EXPECT_EQ(_client.PendingCount(), 0u);
}

TEST_F(HttpClientTest, ManyConcurrentRequestsAllComplete) {
  constexpr int kCount = 40;
  std::vector<std::optional<HttpResponse>> responses(kCount);
  for (int i = 0; i < kCount; ++i) {
    // The index is captured by value because the loop variable has moved on by the time a callback
    // runs. The vector already has its full size, so each callback writes to its own slot whatever
    // the order of completion.
    _client.Send(Get(_server.Url("/item/" + std::to_string(i))), [&, i](const HttpResponse& r) { responses[i] = r; });
  }
  EXPECT_EQ(_client.PendingCount(), static_cast<size_t>(kCount));
  EXPECT_TRUE(PollUntil([&] { return _client.PendingCount() == 0; }));
  for (int i = 0; i < kCount; ++i) {
    ASSERT_TRUE(responses[i].has_value()) << i;
    EXPECT_EQ(responses[i]->status, 200);
    EXPECT_EQ(responses[i]->body, "item " + std::to_string(i));
  }
}

TEST_F(HttpClientTest, DestroyingTheClientAbortsPendingRequestsSilently) {
  bool called = false;
  {
    // The inner scope ends the client while one transfer is open and one refusal is still queued.
    // The flag is declared outside, so it outlives both callbacks and would record a call made
    // during destruction.
    HttpClient client;
    client.Send(Get(_server.Url("/stall")), [&](const HttpResponse&) { called = true; });
    for (int i = 0; i < 20; ++i) client.Poll();
    HttpRequest invalid = Get(_server.Url("/hello"));
    invalid.method = "PUT";
    client.Send(invalid, [&](const HttpResponse&) { called = true; });  // queued for a Poll that never comes
    EXPECT_EQ(client.PendingCount(), 2u);
  }
  EXPECT_FALSE(called);
}

}  // namespace

namespace {

// Builds a request that the client turns down for its method. Its callback is therefore due in the
// next Poll without any network wait, which lets the tests below fix the exact order of deliveries
// within one Poll.
HttpRequest Refused(const std::string& url) {
  HttpRequest request = Get(url);
  request.method = "PUT";
  return request;
}

TEST_F(HttpClientTest, AThrowingCallbackIsReportedAndDeliveryGoesOn) {
  TestSupport::LogCapture capture;
  // The list is shared beyond this test, and the comparison below is exact, so entries left by
  // earlier tests have to go first.
  Kiln::Log::ClearUnhandledErrors();
  std::vector<std::string> events;
  _client.Send(Refused(_server.Url("/hello")), [](const HttpResponse&) { throw std::runtime_error("callback failed"); });
  _client.Send(Refused(_server.Url("/hello")), [&](const HttpResponse&) { events.push_back("next"); });
  // The exception must not escape from Poll: it is recorded as an unhandled error, and the second
  // callback still gets its turn in the same Poll.
  EXPECT_NO_THROW(_client.Poll());
  EXPECT_EQ(events, std::vector<std::string>{"next"});
  EXPECT_EQ(Kiln::Log::UnhandledErrors(), std::vector<std::string>{"callback failed"});
  EXPECT_EQ(_client.PendingCount(), 0u);
}

TEST_F(HttpClientTest, ACallbackMayDestroyTheClient) {
  auto client = std::make_unique<HttpClient>();
  std::vector<std::string> events;
  client->Send(Refused(_server.Url("/hello")), [&](const HttpResponse&) {
    events.push_back("first");
    // This destroys the client while its own Poll is still running further up the stack, so Poll
    // must not touch the client's members once the callback returns. The second request, though
    // due in the same Poll, goes with the client and is never delivered.
    client.reset();
  });
  client->Send(Refused(_server.Url("/hello")), [&](const HttpResponse&) { events.push_back("second"); });
  client->Poll();
  EXPECT_EQ(client, nullptr);
  EXPECT_EQ(events, std::vector<std::string>{"first"});
}

// Sends the request and polls until its answer is there.
HttpResponse SendAndWait(HttpClient& client, HttpRequest request) {
  std::optional<HttpResponse> response;
  client.Send(std::move(request), [&](const HttpResponse& r) { response = r; });
  // The bound counts polls, so with 1 ms sleeps a lost answer ends in a failed expectation instead
  // of a hang.
  for (int i = 0; i < kMaxPolls && !response; ++i) {
    client.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(response.has_value());
  return response.value_or(HttpResponse{});
}

TEST(HttpClientTls, PeersAreVerifiedAgainstTheConfiguredCaBundle) {
  // Declared first and so destroyed last, after the server and the certificate that was created
  // from its path.
  TestSupport::TempDir dir;
  const TestSupport::SelfSignedCertificate certificate(dir.Path());
  TestSupport::LocalHttpServer server(certificate);
  server.Server().Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("secure", "text/plain"); });
  server.Start();
  struct Case {
    std::string name;
    std::string caBundlePath;
    long status;
    std::string error;
  };
  // The self-signed certificate is its own authority, so it passes only where the bundle contains
  // it. An empty path falls back to the system store, which does not know it, and a bundle that
  // cannot be read fails the request instead of falling back. Both failures give status 0, so no
  // answer is accepted from an unverified peer.
  const std::vector<Case> cases = {
      {"bundle holding the server's certificate", certificate.certificatePath.string(), 200, ""},
      {"system store", "", 0, "SSL peer certificate or SSH remote key was not OK"},
      {"missing bundle", (dir.Path() / "missing.pem").string(), 0, "Problem with the SSL CA cert (path? access rights?)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The bundle is fixed when a client is constructed, so each case needs a client of its own.
    HttpClient client(Kiln::HttpClientOptions{c.caBundlePath});
    const HttpResponse response = SendAndWait(client, Get(server.Url("/hello")));
    EXPECT_EQ(response.status, c.status);
    EXPECT_EQ(response.error, c.error);
    if (c.status == 200) EXPECT_EQ(response.body, "secure");
  }
}

// Two origins, one plain and one TLS, redirect either to a third server or within themselves. One
// client serves every case, which shows that the rule belongs to the request and not to the
// client.
TEST(HttpClientRedirects, EachRequestFollowsTheRedirectsItsRuleAllowsAndNothingReachesARefusedTarget) {
  using Kiln::Redirects;
  TestSupport::TempDir dir;
  const TestSupport::SelfSignedCertificate certificate(dir.Path());
  TestSupport::LocalHttpServer target;
  // Atomic because the handler increments it on a server thread while the test resets and reads it
  // on its own.
  std::atomic<int> landings = 0;
  target.Server().Get("/landing", [&](const httplib::Request&, httplib::Response& res) {
    ++landings;
    res.set_content("landed", "text/plain");
  });
  target.Start();
  // The handlers hold this string by reference, so it is declared before the two servers that use
  // it and is destroyed after them.
  const std::string landing = target.Url("/landing");
  TestSupport::LocalHttpServer plain;
  TestSupport::LocalHttpServer secure(certificate);
  for (TestSupport::LocalHttpServer* server : {&plain, &secure}) {
    server->Server().Get("/away", [&](const httplib::Request&, httplib::Response& res) { res.set_redirect(landing, 307); });
    server->Server().Get("/here", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/home", 307); });
    server->Server().Get("/home", [](const httplib::Request&, httplib::Response& res) { res.set_content("home", "text/plain"); });
    server->Start();
  }
  const std::string plainOrigin = plain.Url("");
  struct Case {
    std::string url;
    Redirects rule;
    long status;
    std::string body;
    std::string refused;  // the target, or "" when the rule allows what happened
    std::string because;
  };
  // The landing server is plain HTTP on another port. From the plain origin, /away keeps the
  // scheme but leaves the origin, so kSameScheme follows it and kSameOrigin refuses it. From the
  // TLS origin the scheme changes too, so kSameScheme refuses it as well, while kAny accepts even
  // this step from https to http. With kNone the 307 is the expected answer, so neither a refused
  // target nor an error is reported.
  const std::vector<Case> cases = {
      {plain.Url("/away"), Redirects::kAny, 200, "landed", "", ""},
      {plain.Url("/away"), Redirects::kSameScheme, 200, "landed", "", ""},
      {plain.Url("/away"), Redirects::kSameOrigin, 307, "", landing, "within " + plainOrigin + " only"},
      {plain.Url("/here"), Redirects::kSameOrigin, 200, "home", "", ""},
      {plain.Url("/away"), Redirects::kNone, 307, "", "", ""},
      {secure.Url("/away"), Redirects::kAny, 200, "landed", "", ""},
      {secure.Url("/away"), Redirects::kSameScheme, 307, "", landing, "to https:// addresses only"},
      {secure.Url("/away"), Redirects::kSameOrigin, 307, "", landing, "within " + secure.Url("") + " only"},
      {secure.Url("/here"), Redirects::kSameOrigin, 200, "home", "", ""},
  };
  HttpClient client(Kiln::HttpClientOptions{certificate.certificatePath.string()});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url + " rule " + std::to_string(static_cast<int>(c.rule)));
    landings = 0;
    HttpRequest request = Get(c.url);
    request.redirects = c.rule;
    const HttpResponse response = SendAndWait(client, request);
    EXPECT_EQ(response.status, c.status);
    EXPECT_EQ(response.body, c.body);
    EXPECT_EQ(response.refusedRedirect, c.refused);
    // A refused redirect sets neither flag, although it is reported in the error text: the server
    // did answer, and its 307 is handed over.
    EXPECT_FALSE(response.isNetworkError);
    EXPECT_FALSE(response.isHttpError);
    if (c.refused.empty()) {
      EXPECT_EQ(response.error, "");
    } else {
      EXPECT_EQ(response.error, "redirect to " + c.refused + " refused: the request follows redirects " + c.because);
    }
    // The status alone could not show whether the target had been contacted, so the visits are
    // counted at the target itself: 1 where the body is "landed", otherwise 0.
    EXPECT_EQ(landings, c.body == "landed" ? 1 : 0);
    // With redirects switched off, the caller still gets the Location header and can decide for
    // itself where to go.
    if (c.rule == Redirects::kNone) EXPECT_EQ(HeaderValue(response, "Location"), landing);
  }
}

}  // namespace
