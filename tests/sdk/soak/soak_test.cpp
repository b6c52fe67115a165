/*
 * Runs the soak driver as a child process again and again against a local HTTP server that refuses
 * some of its posts, ending each run with a SIGTERM or SIGKILL at a random moment. All runs share
 * one data directory and one journal, so each continues the queue and the numbering of the one
 * before. A last run with --drain sends what is left. The journal is then compared with the ids
 * the collector counted: an event may be missing only if it was tracked shortly before a SIGKILL,
 * while repeated delivery is merely reported.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/local_http_server.h"
#include "support/temp_dir.h"

extern char** environ;

namespace {

constexpr long kEvents = 10000;
// Events tracked this long before a SIGKILL may not have reached storage yet.
constexpr int64_t kUnsavedMs = 500;

// Wall-clock time, because it is compared with the Unix milliseconds another process wrote to the
// journal; a steady clock has no such shared epoch.
int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// A collector that fails a third of the requests of each path, in a random order fixed by its
// seed (never three failures in a row, which would only slow the test by the growing pauses),
// and counts every event it accepted.
class FlakyCollector {
 public:
  // The collector must outlive the server's handlers: made before the server, destroyed after.
  void Serve(TestSupport::LocalHttpServer& server) {
    // The driver uses this server as its geo-IP base URL too, and this route never fails, so the
    // random failures stay confined to the two collector paths.
    server.Server().Get("/json", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"countryCode":"NL","city":"Soak"})", "application/json");
    });
    for (const char* path : {"/collector/event", "/collector/user-property"}) {
      server.Server().Post(path, [this, path](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard<std::mutex> lock(_mutex);
        int& failures = _failuresInARow[path];
        // The limit is tested first: after two refusals of a path no number is drawn and the third
        // request is accepted. Otherwise one draw in three (the 0 of 0, 1, 2) refuses it.
        if (failures < 2 && std::uniform_int_distribution<int>(0, 2)(_random) == 0) {
          ++failures;
          res.status = 503;
          return;
        }
        failures = 0;
        if (std::string(path) == "/collector/event") {
          const nlohmann::json body = nlohmann::json::parse(req.body);
          // Counts by id rather than keeping a set, so a second delivery of an event shows up. A
          // refused request has returned before this point and none of its events count.
          for (const auto& event : body["events"]) ++_received[event["event_params"]["id"].get<long>()];
        } else {
          ++_userPropertyPosts;
        }
        res.set_content("{}", "application/json");
      });
    }
  }
  // Returns a copy made under the lock, so the caller can walk it while server threads still
  // handle requests.
  std::map<long, int> Received() {
    std::lock_guard<std::mutex> lock(_mutex);
    return _received;
  }
  int UserPropertyPosts() {
    std::lock_guard<std::mutex> lock(_mutex);
    return _userPropertyPosts;
  }

 private:
  std::mutex _mutex;
  std::mt19937 _random{20240611};
  std::map<std::string, int> _failuresInARow;
  std::map<long, int> _received;
  int _userPropertyPosts = 0;
};

struct Tracked {
  long id;
  int64_t atMs;
};

// A journal that does not exist yet yields an empty vector, which the test takes as "start at id
// 0".
std::vector<Tracked> ReadJournal(const std::string& file) {
  std::vector<Tracked> tracked;
  std::ifstream in(file);
  Tracked entry{};
  while (in >> entry.id >> entry.atMs) tracked.push_back(entry);
  return tracked;
}

// Starts args[0] as a path, without a PATH search, with stderr appended to the log. The argv
// pointers borrow from `args`, which must live until posix_spawn returns. posix_spawn reports
// failure through its return value, turned into -1 here.
pid_t Spawn(const std::vector<std::string>& args, const std::string& logFile) {
  std::vector<char*> argv;
  for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return failed == 0 ? pid : -1;
}

// Waits up to `limit` for the process to end; its wait status, or -1 if it is still running.
int WaitFor(pid_t pid, std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (std::chrono::steady_clock::now() < until) {
    // WNOHANG gives 0 while the child runs. A match also reaps it, so its pid must not be waited
    // for again. The -1 returned on timeout satisfies neither WIFEXITED nor WIFSIGNALED, so the
    // callers' assertions fail on it.
    if (waitpid(pid, &status, WNOHANG) == pid) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return -1;
}

TEST(SiphonSoakTest, EveryEventArrivesAcrossRunsEndedByTermAndKill) {
  FlakyCollector collector;
  TestSupport::LocalHttpServer server;
  collector.Serve(server);
  server.Start();
  TestSupport::TempDir dir;
  const std::string data = (dir / "data").string();
  const std::string journal = (dir / "journal.txt").string();
  const std::string log = (dir / "driver.log").string();
  std::mt19937 random(7);

  // SIGKILL moments: events tracked within kUnsavedMs before one may be lost.
  std::vector<int64_t> kills;
  int runs = 0, terms = 0;
  long next = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(50);
  // The driver tracks at most 3 events a frame and sleeps 2 ms in each, so 10000 events take at
  // least 3334 frames, about 6.7 s. A run of at most 5 s cannot cover them all, which forces
  // several runs.
  while (next < kEvents && std::chrono::steady_clock::now() < deadline) {
    const pid_t pid = Spawn({SOAK_DRIVER, data, server.Url(""), journal, std::to_string(next),
                             std::to_string(kEvents - next)},
                            log);
    ASSERT_GT(pid, 0);
    ++runs;
    std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(1000, 5000)(random)));
    if (std::uniform_int_distribution<int>(0, 1)(random) == 0) {
      kills.push_back(NowMs());
      kill(pid, SIGKILL);
      const int status = WaitFor(pid, std::chrono::seconds(10));
      ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    } else {
      ++terms;
      kill(pid, SIGTERM);
      const int status = WaitFor(pid, std::chrono::seconds(10));
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a terminated run did not exit cleanly: " << status;
    }
    const std::vector<Tracked> tracked = ReadJournal(journal);
    // Numbering resumes after the last journaled id: if that is 2999, the next run gets FIRST_ID
    // 3000 and COUNT 7000. The journal is read only once the process has ended, so no more lines
    // can follow.
    next = tracked.empty() ? 0 : tracked.back().id + 1;
  }
  // The last run tracks what is left and stays until its queue is empty.
  const pid_t last = Spawn({SOAK_DRIVER, data, server.Url(""), journal, std::to_string(next),
                            std::to_string(kEvents - next), "--drain"},
                           log);
  ASSERT_GT(last, 0);
  // With nothing left to track COUNT is 0, and this run only empties the queue earlier runs left
  // in the data directory.
  const int status = WaitFor(last, std::chrono::seconds(55));
  if (status == -1) kill(last, SIGKILL);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the last run did not empty its queue: " << status;

  const std::vector<Tracked> tracked = ReadJournal(journal);
  // Holds only if every id was journaled exactly once, with no gap or overlap between runs.
  ASSERT_EQ(tracked.size(), static_cast<size_t>(kEvents));
  const std::map<long, int> received = collector.Received();
  long lost = 0, excused = 0, duplicated = 0;
  for (const Tracked& event : tracked) {
    auto it = received.find(event.id);
    if (it != received.end()) {
      // Adds one per event however often it was repeated: an event received three times still
      // counts once.
      duplicated += it->second > 1;
      continue;
    }
    bool unsaved = false;
    // The window reaches back from the kill and leaves out its far end: a kill at 10000 excuses
    // events stamped 9501 to 10000, but not 9500. SIGTERM runs have no entry here because the
    // driver flushes before exiting.
    for (int64_t kill : kills) unsaved = unsaved || (event.atMs <= kill && event.atMs > kill - kUnsavedMs);
    (unsaved ? excused : lost) += 1;
    if (!unsaved) ADD_FAILURE() << "event " << event.id << " tracked at " << event.atMs << " never arrived";
    // Stops at the 21st loss to keep the output short; the totals printed below then cover only
    // part of the journal.
    if (lost > 20) break;
  }
  std::printf("soak: %d runs (%d ended by SIGTERM, %zu by SIGKILL), %ld events, %ld delivered more than once, "
              "%ld lost within %lld ms before a SIGKILL, %d user-property posts accepted\n",
              runs + 1, terms, kills.size(), kEvents, duplicated, excused, static_cast<long long>(kUnsavedMs),
              collector.UserPropertyPosts());
  EXPECT_EQ(lost, 0);
  EXPECT_GT(collector.UserPropertyPosts(), 0);
}

}  // namespace
