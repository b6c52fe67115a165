/*
 * Drives coroutines that await HTTP requests through a real local server and a frame loop stepped
 * by hand. A test starts a Task that awaits SendAsync, then runs frames; the loop's HTTP hook
 * polls the client, which completes the request and lets the coroutine go on. The tests then check
 * results, object lifetimes, and what happens when either the client or the awaiting task is
 * destroyed while a transfer is still open.
 */
#include "platform/http/http_awaitable.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/async/awaitables.h"
#include "platform/async/task_scheduler.h"
#include "support/local_http_server.h"

using namespace Kiln;

namespace {

constexpr int kMaxFrames = 10000;  // with 1 ms sleeps: a bound of a few seconds, never reached

// The frame loop with its scheduler, polling an HTTP client the test may destroy.
class HttpAwaitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _server.Server().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("hello there", "text/plain");
    });
    _server.Server().Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
      _server.Stall(std::chrono::seconds(10));
      res.set_content("late", "text/plain");
    });
    _server.Start();
    // The guard matters because a test may empty the optional; polling through an empty one would
    // be undefined behaviour.
    _loop.AddHook(Kiln::FrameHooks::kHttpPoll, [this] {
      if (_client) _client->Poll();
    });
  }

  // Simulated time moves by a sixtieth of a second, while the real sleep gives the server's
  // threads and the sockets time to make progress between polls.
  void Frame() {
    _clock.Advance(1.0 / 60.0);
    _loop.RunFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The condition is tested before each frame, so one that already holds runs no frame. It is
  // evaluated once more for the return value and must therefore stay true once it has become true.
  template <typename Done>
  bool RunUntil(Done done) {
    for (int i = 0; i < kMaxFrames && !done(); ++i) Frame();
    return done();
  }

  HttpRequest Get(const std::string& path) {
    HttpRequest request;
    request.url = _server.Url(path);
    return request;
  }

  // Members are destroyed in reverse order, so the client goes before the scheduler, the loop and
  // the clock they refer to, and the server goes last.
  TestSupport::LocalHttpServer _server;
  SteppedClock _clock;
  FrameLoop _loop{_clock};
  TaskScheduler _scheduler{_loop};
  std::optional<HttpClient> _client{std::in_place};
};

// Counts live copies, to catch a temporary or capture built or destroyed once too often.
struct Tracked {
  static inline int live = 0;
  static inline bool destroyedTwice = false;
  Tracked() { ++live; }
  Tracked(const Tracked&) { ++live; }
  Tracked(Tracked&&) noexcept { ++live; }
  // Once the flag is set, the short circuit stops further decrements, so a later construction
  // cannot hide the failure.
  ~Tracked() { destroyedTwice = destroyedTwice || --live < 0; }
};

TEST_F(HttpAwaitTest, BracedTemporariesAndCapturingLambdasAwaitedInline) {
  Tracked::live = 0;
  auto fetch = [](HttpClient& client, std::string url, std::vector<std::string>& out) -> Task<void> {
    // The braced request is a temporary of the co_await expression, so it has to live in the
    // coroutine frame across the suspension and be destroyed there once.
    HttpResponse response = co_await SendAsync(client, HttpRequest{"GET", url, {{"X-Custom", "1"}}, "", 5000});
    out.push_back(response.body);
    auto label = std::make_shared<std::string>("a label long enough to live on the heap");
    int checks = 0;
    // The predicate holds on its third check, so the task stays suspended over several checks
    // while the closure owns the label and a Tracked. The reference to checks stays valid because
    // that local lives in the coroutine frame.
    co_await WaitUntil([label, tracked = Tracked(), &checks] { return ++checks == 3; });
    out.push_back(*label);
  };
  std::vector<std::string> seen;
  {
    // The inner scope destroys the task, and its frame with it, before the live count is compared
    // with zero.
    Task<void> task = fetch(*_client, _server.Url("/hello"), seen);
    ASSERT_TRUE(RunUntil([&] { return task.IsCompleted(); }));
    EXPECT_FALSE(task.IsFaulted());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"hello there", "a label long enough to live on the heap"}));
  EXPECT_EQ(Tracked::live, 0);
  EXPECT_FALSE(Tracked::destroyedTwice);
}

TEST_F(HttpAwaitTest, DestroyingTheClientFailsTheAwaitingTaskAtOnce) {
  std::string error;
  auto fetch = [](HttpClient& client, HttpRequest request, std::string& out) -> Task<void> {
    try {
      co_await SendAsync(client, std::move(request));
      out = "completed";
    } catch (const std::runtime_error& e) {
      out = e.what();
    }
  };
  Task<void> task = fetch(*_client, Get("/stall"), error);
  for (int i = 0; i < 20; ++i) Frame();
  ASSERT_FALSE(task.IsCompleted());
  _client.reset();
  // No frame runs after the reset, so the coroutine must have caught the error and finished by the
  // time the client was gone.
  EXPECT_TRUE(task.IsCompleted());
  EXPECT_EQ(error, "HTTP request aborted before it completed: GET " + _server.Url("/stall"));
}

// Whichever task goes, the request goes with it rather than running on to its time-out.
TEST_F(HttpAwaitTest, DestroyingTheAwaitingTaskAbortsTheTransfer) {
  struct Case {
    std::string name;
    bool nested;  // the request's task is awaited by another, which is the one destroyed
  };
  for (const Case& c : {Case{"request task", false}, Case{"task awaiting it", true}}) {
    SCOPED_TRACE(c.name);
    // The inner task is a parameter, so the outer coroutine's frame owns it and destroying the
    // outer task destroys both.
    auto outer = [](Task<HttpResponse> inner) -> Task<void> { co_await inner; };
    std::optional<Task<void>> nested;
    std::optional<Task<HttpResponse>> direct;
    if (c.nested) nested = outer(SendAsync(*_client, Get("/stall")));
    else direct = SendAsync(*_client, Get("/stall"));
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(_client->PendingCount(), 1u);
    nested.reset();
    direct.reset();
    // Checked without another frame: the request must leave the client as the task is destroyed,
    // not at a later poll.
    EXPECT_EQ(_client->PendingCount(), 0u);
  }
  // The client goes on working.
  Task<HttpResponse> next = SendAsync(*_client, Get("/hello"));
  ASSERT_TRUE(RunUntil([&] { return next.IsCompleted(); }));
  EXPECT_EQ(next.Result().body, "hello there");
}

}  // namespace
