#include <gtest/gtest.h>

#include <SDL_image.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <mutex>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/local_http_server.h"
#include "support/temp_dir.h"
#include "window_close.h"

// Plays the game binary in a real X window under Xvfb with the real mouse, driven by xdotool:
// the grid's settings with its privacy-policy link (to a stand-in browser), level 1 paused and
// resumed by its pause button and by the back key, a winning drag and the next-level modal. Then
// quits launches of the binary in every way a run can end while an upload is in flight, and counts
// what the collector got.
namespace {

using namespace std::chrono_literals;

// A child process started with `arguments`, its output going to `output` (when given).
class Process {
 public:
  Process(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
          const std::optional<std::filesystem::path>& output, int keepFd = -1) {
    _pid = fork();
    if (_pid != 0) return;
    if (output) {
      int fd = open(output->c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(fd, 1);
      dup2(fd, 2);
    }
    for (const std::string& entry : environment) putenv(const_cast<char*>(entry.c_str()));
    unsetenv("SDL_VIDEODRIVER");
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (int fd = 3; fd < 256; ++fd) {
      if (fd != keepFd) close(fd);
    }
    execvp(argv[0], argv.data());
    _exit(127);
  }
  ~Process() { Stop(SIGKILL); }
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  // Sends `signal` and waits for the end; the exit code, or -1 when it did not exit by itself.
  int Stop(int signal) {
    if (_pid <= 0) return _status;
    kill(_pid, signal);
    return Wait();
  }
  int Wait() {
    if (_pid <= 0) return _status;
    int status = 0;
    waitpid(_pid, &status, 0);
    _pid = -1;
    _status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return _status;
  }

 private:
  pid_t _pid = -1;
  int _status = -1;
};

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Capture(const std::string& command) {
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    pclose(pipe);
  }
  return output;
}

// Starts Xvfb on a free display; the display's name, or nothing when the server cannot start.
std::optional<std::string> StartXvfb(std::unique_ptr<Process>& server) {
  int fds[2];
  if (pipe(fds) != 0) return std::nullopt;
  server = std::make_unique<Process>(
      std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "800x1100x24",
                               "-nolisten", "tcp"},
      std::vector<std::string>{}, std::nullopt, fds[1]);
  close(fds[1]);
  std::string number;
  pollfd wait{fds[0], POLLIN, 0};
  char c = 0;
  while (poll(&wait, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (number.empty()) return std::nullopt;
  return ":" + number;
}

class WindowTest : public ::testing::Test {
 protected:
  // Waits up to `limit` for a log line containing `text` after position `from`.
  bool WaitFor(const std::string& text, std::chrono::seconds limit, size_t from = 0) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
      if (ReadFile(log).find(text, from) != std::string::npos) return true;
      std::this_thread::sleep_for(100ms);
    }
    return false;
  }
  // xdotool against the game's window, with positions of the 720x1280 logical screen.
  void Mouse(const std::string& action, float x = 0, float y = 0) {
    std::string command = "DISPLAY=" + display + " xdotool ";
    if (action == "move") {
      command += "mousemove --window " + window + " " + std::to_string(static_cast<int>(x * scale)) + " " +
                 std::to_string(static_cast<int>(y * scale));
    } else {
      command += action + " 1";
    }
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::this_thread::sleep_for(60ms);
  }
  void ClickAt(float x, float y) {
    Mouse("move", x, y);
    Mouse("mousedown");
    Mouse("mouseup");
  }

  TestSupport::TempDir dir;
  std::filesystem::path log = dir / "game.log";
  std::string display;
  std::string window;
  float scale = 1.0f;
};

TEST_F(WindowTest, TheGridLevelOneAndAWinningDragWithTheRealMouse) {
  std::unique_ptr<Process> server;
  std::optional<std::string> started = StartXvfb(server);
  if (!started) GTEST_SKIP() << "Xvfb cannot start here, so there is no X window to play in";
  display = *started;

  // Screenshots every half second from the eighth second on; the ones after the modal's entrance show it.
  std::vector<std::string> arguments = {CHAINBURST_BINARY, "--seed", "1", "--data-dir", (dir / "data").string()};
  for (int frame = 480; frame <= 3600; frame += 30) {
    for (const std::string& a : {std::string("--screenshot"), (dir / ("shot_" + std::to_string(frame) + ".png")).string(),
                                 std::string("--screenshot-frame"), std::to_string(frame)}) {
      arguments.push_back(a);
    }
  }
  // The X client libraries keep a few allocations to the end, which the leak checker would
  // count against the game's exit code.
  // A stand-in for the desktop's browser opener, first on the game's PATH, notes the addresses.
  const std::filesystem::path bin = dir / "bin";
  const std::filesystem::path opened = dir / "opened.txt";
  std::filesystem::create_directories(bin);
  std::ofstream(bin / "xdg-open") << "#!/bin/sh\necho \"$1\" >> '" << opened.string() << "'\n";
  std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
  Process game(arguments,
               {"DISPLAY=" + display, "ALSOFT_DRIVERS=null", "ASAN_OPTIONS=detect_leaks=0",
                "PATH=" + bin.string() + ":" + std::getenv("PATH"), "CHAINBURST_WEB_PAGES_URL=https://pages.example"},
               log);
  ASSERT_TRUE(WaitFor("Scene loaded: LevelGrid", 30s)) << ReadFile(log);
  window = Capture("DISPLAY=" + display + " xdotool search --sync --name chainburst | head -n 1");
  while (!window.empty() && (window.back() == '\n')) window.pop_back();
  ASSERT_FALSE(window.empty());
  std::string geometry = Capture("DISPLAY=" + display + " xdotool getwindowgeometry " + window);
  int width = 0, height = 0;
  ASSERT_EQ(std::sscanf(geometry.c_str() + geometry.find("Geometry: ") + 10, "%dx%d", &width, &height), 2) << geometry;
  scale = static_cast<float>(width) / 720.0f;
  std::this_thread::sleep_for(500ms);

  ClickAt(636, 84);  // the settings button
  ASSERT_TRUE(WaitFor("Modal shown: SettingsModal", 5s)) << ReadFile(log);
  std::this_thread::sleep_for(800ms);
  ClickAt(360, 780);  // its privacy-policy link
  ASSERT_TRUE(WaitFor("[info] Opening https://pages.example/privacy-policy.html", 5s)) << ReadFile(log);
  for (int wait = 0; wait < 50 && ReadFile(opened).empty(); ++wait) std::this_thread::sleep_for(100ms);
  EXPECT_EQ(ReadFile(opened), "https://pages.example/privacy-policy.html\n");
  ClickAt(580, 320);  // the modal's cross
  std::this_thread::sleep_for(800ms);

  ClickAt(144, 440);  // level 1 on the first page
  ASSERT_TRUE(WaitFor("Scene loaded: Level\n", 10s)) << ReadFile(log);
  std::this_thread::sleep_for(500ms);
  size_t before = ReadFile(log).size();
  ClickAt(72, 164);  // the pause button
  ASSERT_TRUE(WaitFor("Modal shown: PauseModal", 5s, before)) << ReadFile(log);
  std::this_thread::sleep_for(800ms);
  ClickAt(360, 580);  // its resume button
  ASSERT_TRUE(WaitFor("Level resumed", 5s, before)) << ReadFile(log);
  before = ReadFile(log).size();
  for (int press = 0; press < 2; ++press) {
    std::this_thread::sleep_for(800ms);
    std::string key = "DISPLAY=" + display + " xdotool key --window " + window + " Escape";
    ASSERT_EQ(std::system(key.c_str()), 0) << key;
  }
  ASSERT_TRUE(WaitFor("Level resumed", 5s, before)) << ReadFile(log);
  EXPECT_NE(ReadFile(log).find("Level paused", before), std::string::npos);
  // The showers are random: a lost attempt is restarted from its modal, up to three tries.
  bool won = false;
  for (int attempt = 0; attempt < 3 && !won; ++attempt) {
    std::this_thread::sleep_for(700ms);
    size_t from = ReadFile(log).size();
    // Level 1's recorded winning drag, as the level tool proved it with five seeds.
    const nlohmann::json drag = nlohmann::json::parse(std::ifstream(std::string(CB_ASSETS_DIR) + "/levels/level_000.drag.json"));
    for (const nlohmann::json& event : drag.at("events")) {
      const float x = event.at("x").get<float>(), y = event.at("y").get<float>();
      const std::string type = event.at("type").get<std::string>();
      Mouse("move", x, y);
      if (type == "down") Mouse("mousedown");
      if (type == "up") Mouse("mouseup");
    }
    ASSERT_TRUE(WaitFor("Level ", 40s, from)) << ReadFile(log);
    ASSERT_TRUE(WaitFor("Modal shown: ", 5s, from)) << ReadFile(log);
    won = ReadFile(log).find("Level won", from) != std::string::npos;
    if (!won) {
      std::this_thread::sleep_for(800ms);
      ClickAt(360, 840);  // the restart modal's restart button
      ASSERT_TRUE(WaitFor("Scene loaded: Level\n", 10s, from)) << ReadFile(log);
    }
  }
  ASSERT_TRUE(won) << ReadFile(log);
  size_t shown = ReadFile(log).rfind("Modal shown: NextLevelModal");
  ASSERT_NE(shown, std::string::npos) << ReadFile(log);
  // Two screenshots later the entrance (half a second) is over.
  ASSERT_TRUE(WaitFor("Screenshot saved to ", 10s, shown));
  size_t first = ReadFile(log).find("Screenshot saved to ", shown);
  ASSERT_TRUE(WaitFor("Screenshot saved to ", 10s, first + 1));
  std::string text = ReadFile(log);
  size_t second = text.find("Screenshot saved to ", first + 1) + std::string("Screenshot saved to ").size();
  std::string picture = text.substr(second, text.find('\n', second) - second);

  // Window close goes through the engine's quit path: the run ends by itself.
  EXPECT_EQ(game.Stop(SIGTERM), 0) << ReadFile(log);
  EXPECT_NE(ReadFile(log).find("[info] Quit after "), std::string::npos);

  SDL_Surface* loaded = IMG_Load(picture.c_str());
  ASSERT_NE(loaded, nullptr) << picture << ": " << IMG_GetError();
  SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  auto pixel = [&](int x, int y) {
    const auto* row = static_cast<const uint8_t*>(shot->pixels) + y * shot->pitch;
    return std::vector<int>{row[4 * x], row[4 * x + 1], row[4 * x + 2]};
  };
  auto near = [](std::vector<int> a, std::vector<int> b) {
    for (int i = 0; i < 3; ++i) {
      if (std::abs(a[i] - b[i]) > 24) return false;
    }
    return true;
  };
  // The popup's panel and its green "Next level" button (a lost level's modal has an orange one).
  float s = static_cast<float>(shot->w) / 720.0f;
  EXPECT_TRUE(near(pixel(static_cast<int>(120 * s), static_cast<int>(700 * s)), {0xFD, 0xFB, 0xF7})) << picture;
  EXPECT_TRUE(near(pixel(static_cast<int>(220 * s), static_cast<int>(810 * s)), {0x1E, 0x7A, 0x4E})) << picture;
  SDL_FreeSurface(shot);
}

// A Siphon collector that takes its time: every post is answered 1.5 s after it arrived. It
// counts the session events it received, by "<event name> <session_number>", and the posts.
class SlowCollector {
 public:
  SlowCollector() {
    httplib::Server& http = server.Server();
    http.Post("/collector/event", [this](const httplib::Request& request, httplib::Response& response) {
      const nlohmann::json body = nlohmann::json::parse(request.body);
      {
        std::lock_guard lock(_mutex);
        ++_eventPosts;
        for (const auto& event : body["events"]) {
          const std::string name = event["event_name"].get<std::string>();
          if (name.starts_with("session_")) {
            ++_sessionEvents[name + " " + event["event_params"]["session_number"].get<std::string>()];
          }
        }
      }
      server.Stall(1500ms);
      response.set_content("{}", "application/json");
    });
    http.Post("/collector/user-property", [this](const httplib::Request&, httplib::Response& response) {
      server.Stall(1500ms);
      response.set_content("{}", "application/json");
    });
    server.Start();
  }

  int EventPosts() {
    std::lock_guard lock(_mutex);
    return _eventPosts;
  }
  std::map<std::string, int> SessionEvents() {
    std::lock_guard lock(_mutex);
    return _sessionEvents;
  }
  // Waits up to 30 s for the collector to have received more than `posts` event posts.
  bool WaitForEventPostAfter(int posts) {
    auto deadline = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < deadline) {
      if (EventPosts() > posts) return true;
      std::this_thread::sleep_for(20ms);
    }
    return false;
  }

  TestSupport::LocalHttpServer server;

 private:
  std::mutex _mutex;
  int _eventPosts = 0;
  std::map<std::string, int> _sessionEvents;
};

// Three launches on one data folder against the slow collector. The first ends by itself and
// leaves its session events queued; the second is ended in the way under test while the post
// that carries them is in flight; the third ends by itself once what is left has been posted.
// The session events of the first two launches must arrive exactly once after a quit, and at
// least once after a kill (a kill may lose the second launch's own, not yet written).
TEST(QuitDeliveryTest, AQuitWhileAnUploadIsInFlightDeliversEverySessionEventOnce) {
  std::unique_ptr<Process> server;
  const std::optional<std::string> display = StartXvfb(server);
  struct Case {
    std::string way;
    std::function<void(Process& game)> end;
    bool clean;
  };
  std::vector<Case> cases = {
      {"SIGTERM", [](Process& game) { game.Stop(SIGTERM); }, true},
      {"SIGINT", [](Process& game) { game.Stop(SIGINT); }, true},
      {"window close",
       [&display](Process& game) {
         std::string window =
             Capture("DISPLAY=" + *display + " xdotool search --sync --name chainburst | head -n 1");
         ASSERT_TRUE(TestSupport::RequestWindowClose(*display, std::stoul(window)));
         game.Wait();
       },
       true},
      {"SIGKILL", [](Process& game) { game.Stop(SIGKILL); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    if (c.way == "window close" && !display) {
      ADD_FAILURE() << "Xvfb cannot start here, so there is no window to close";
      continue;
    }
    TestSupport::TempDir dir;
    SlowCollector collector;
    // The drain may take longer than the collector's 1.5 s on a busy machine: what is counted is
    // what arrives, not how fast.
    std::vector<std::string> common = {CHAINBURST_BINARY, "--seed", "1", "--data-dir", (dir / "data").string(),
                                       "--quit-drain-seconds", "5", "--siphon-url", collector.server.Url(""),
                                       "--prism-url", "http://127.0.0.1:9", "--geoip-url", "http://127.0.0.1:9",
                                       "--probe-url", "http://127.0.0.1:9/status"};
    auto launch = [&](const std::string& name, std::vector<std::string> more, bool headless) {
      std::vector<std::string> arguments = common;
      if (headless) more.insert(more.begin(), {"--headless", "--realtime"});
      arguments.insert(arguments.end(), more.begin(), more.end());
      std::vector<std::string> environment = {"ALSOFT_DRIVERS=null", "ASAN_OPTIONS=detect_leaks=0"};
      if (!headless) environment.push_back("DISPLAY=" + *display);
      return std::make_unique<Process>(arguments, environment, dir / (name + ".log"));
    };

    ASSERT_EQ(launch("first", {"--frames", "60"}, true)->Wait(), 0) << ReadFile(dir / "first.log");
    const int posts = collector.EventPosts();
    std::unique_ptr<Process> second = launch("second", {}, c.way != "window close");
    ASSERT_TRUE(collector.WaitForEventPostAfter(posts)) << ReadFile(dir / "second.log");
    c.end(*second);
    if (c.clean) {
      EXPECT_EQ(second->Wait(), 0) << ReadFile(dir / "second.log");
      EXPECT_NE(ReadFile(dir / "second.log").find("[info] Quit drain done after "), std::string::npos)
          << ReadFile(dir / "second.log");
    }
    ASSERT_EQ(launch("third", {"--frames", "180"}, true)->Wait(), 0) << ReadFile(dir / "third.log");

    const std::map<std::string, int> received = collector.SessionEvents();
    const std::vector<std::string> clean = {"session_first 1", "session_started 1", "session_started 2"};
    for (const std::string& event : clean) {
      const int count = received.contains(event) ? received.at(event) : 0;
      if (c.clean) {
        EXPECT_EQ(count, 1) << event;
      } else if (event.ends_with(" 1")) {
        EXPECT_GE(count, 1) << event;
      }
    }
  }
}

}  // namespace
