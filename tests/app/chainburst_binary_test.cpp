/*
 * Runs the built game as a child process and judges it from outside, by its exit code, its output
 * and the files it leaves. Most tests go through RunGame, which gives back the finished run; the
 * two signal tests spawn the process themselves, because they need its id while it is still
 * running. Every test works in a temporary folder of its own, so stored data never passes from one
 * test to another.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/offline_errors.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

namespace {

using GameRun = TestSupport::CommandRun;

// Runs the game binary with `arguments` (shell words), its standard error merged into the output.
GameRun RunGame(const std::string& arguments) { return TestSupport::RunCommand(CHAINBURST_BINARY, arguments); }

// A file that cannot be opened reads as an empty string, so a deleted file fails a comparison with
// its expected text just as a changed one does.
std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Keeps spaces and other shell characters in a path literal. The path itself must not contain a
// single quote, which would end the quoting early.
std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

}  // namespace

TEST(ChainburstBinaryTest, AHeadlessRunPlaysItsFramesAndQuits) {
  TestSupport::TempDir dir;
  // No geo service: the SDK core's start-up does not wait on the network.
  GameRun run = RunGame("--headless --frames 120 --geoip-url http://127.0.0.1:9 --data-dir " + Quoted(dir / "data"));
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("[info] Quit after 120 frames"), std::string::npos) << run.output;
  EXPECT_TRUE(std::filesystem::exists(dir / "data" / "preferences.db"));
  // Without --level the bootstrap sequence opens the level grid.
  EXPECT_NE(run.output.find("[info] Scene loaded: LevelGrid"), std::string::npos) << run.output;
  // The newline is part of the search: without it, "Level" would also match the "LevelGrid" line
  // expected above.
  EXPECT_EQ(run.output.find("[info] Scene loaded: Level\n"), std::string::npos) << run.output;
  EXPECT_TRUE(TestSupport::UnexpectedErrors(run.output).empty()) << run.output;
}

TEST(ChainburstBinaryTest, RealtimeAndHelpRuns) {
  TestSupport::TempDir dir;
  GameRun realtime = RunGame("--headless --realtime --frames 3 --log-level error --data-dir " + Quoted(dir / "data"));
  EXPECT_EQ(realtime.exitCode, 0) << realtime.output;
  // With the log level at error, not even the start and quit lines may appear.
  EXPECT_EQ(realtime.output.find("[info]"), std::string::npos) << realtime.output;
  GameRun help = RunGame("--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.output.find("--data-dir DIR"), std::string::npos) << help.output;
}

TEST(ChainburstBinaryTest, BadInputIsAClearErrorAndLeavesStoredDataAlone) {
  TestSupport::TempDir dir;
  std::filesystem::create_directories(dir / "data");
  const std::string garbage = "this is not a preference store\n";
  // The temporary stream is closed at the end of the statement, so the text is on disk before the
  // game is launched. The same holds for the two files below.
  std::ofstream(dir / "data" / "preferences.db") << garbage;
  std::ofstream(dir / "bad_settings.json") << "{\"siphonBaseUrl\": ";
  // A plain file where a folder is needed: "file/data" can never be created beneath it.
  std::ofstream(dir / "file") << "x";

  struct Case {
    std::string arguments;
    std::string message;
  };
  // Cases that name no data folder get the one with the garbage store, and the third relies on
  // that for its error. Those using "fresh" must fail before that folder is created, so they can
  // share the name without affecting one another.
  std::vector<Case> cases = {
      {"--headless --bogus", "unknown flag \"--bogus\""},
      {"--headless --frames 1 --settings " + Quoted(dir / "bad_settings.json"),
       (dir / "bad_settings.json").string() + ": not valid JSON"},
      {"--headless --frames 1", "preferences.db"},
      {"--headless --frames 1 --data-dir " + Quoted(dir / "file" / "data"), "cannot create data folder"},
      {"--headless --frames 1 --level 9999 --data-dir " + Quoted(dir / "fresh"), "--level expects a level index below "},
      {"--headless --frames 5 --screenshot " + Quoted(dir / "missing" / "shot.png") + " --data-dir " + Quoted(dir / "fresh"),
       "--screenshot " + (dir / "missing" / "shot.png").string() + ": no folder " + (dir / "missing").string()},
      {"--headless --frames 5 --screenshot " + Quoted(dir / "shot.png") + " --screenshot-frame 6 --data-dir " +
           Quoted(dir / "fresh"),
       "--screenshot " + (dir / "shot.png").string() + ": frame 6 is after the last frame (--frames 5)"},
      {"--headless --frames 0 --screenshot " + Quoted(dir / "shot.png") + " --data-dir " + Quoted(dir / "fresh"),
       "--screenshot " + (dir / "shot.png").string() + ": --frames 0 runs no frame to take it after"},
  };
  for (const Case& c : cases) {
    std::string arguments = c.arguments;
    // Also keeps a case without the flag away from the user's real data folder.
    if (arguments.find("--data-dir") == std::string::npos) arguments += " --data-dir " + Quoted(dir / "data");
    GameRun run = RunGame(arguments);
    EXPECT_NE(run.exitCode, 0) << arguments;
    EXPECT_NE(run.output.find("[error] "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    // Checked after every case, so a failure names the arguments that overwrote the store.
    EXPECT_EQ(ReadFile(dir / "data" / "preferences.db"), garbage) << arguments;
    // Refused before the data folder is made.
    EXPECT_FALSE(std::filesystem::exists(dir / "fresh")) << arguments;
  }
  // Two of the cases name this picture as their target, and neither may have written it.
  EXPECT_FALSE(std::filesystem::exists(dir / "shot.png"));
}

TEST(ChainburstBinaryTest, AnEmptyXdgDataHomeMeansTheDefaultDataFolder) {
  TestSupport::TempDir home;
  // An inherited CHAINBURST_DATA_DIR is removed so that it cannot decide the folder, XDG_DATA_HOME
  // is set but empty, and HOME points into the temporary folder. The game is started through env,
  // so its path is quoted by hand among the arguments.
  GameRun run = TestSupport::RunCommand("env", "-u CHAINBURST_DATA_DIR XDG_DATA_HOME= HOME=" + Quoted(home.Path()) +
                                                   " '" CHAINBURST_BINARY "' --headless --frames 1 --geoip-url http://127.0.0.1:9");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(std::filesystem::exists(home / ".local" / "share" / "chainburst" / "chainburst" / "preferences.db"))
      << run.output;
}

TEST(ChainburstBinaryTest, ARealtimeRunSentSigtermNotifiesDrainsAndExitsCleanly) {
  TestSupport::TempDir dir;
  const std::string data = (dir / "data").string();
  int output[2];
  ASSERT_EQ(pipe(output), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Both output streams share the pipe's write end, so their lines arrive in one text. The child
  // has no use for the read end and closes it.
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, output[0]);
  std::vector<std::string> words = {CHAINBURST_BINARY, "--headless", "--realtime", "--data-dir", data};
  std::vector<char*> argv;
  // The pointers refer to the strings in words, which must stay alive and unchanged until the
  // spawn has returned.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, CHAINBURST_BINARY, &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  // The parent has to give up its own copy of the write end. While it stays open, read never
  // reports the end of the output and the loop below would not finish.
  close(output[1]);

  // The signal goes once the frame loop runs; the rest of the output is read to its end.
  std::string text;
  bool signalled = false;
  char buffer[4096];
  // Read returns 0 once the child's end of the pipe is closed, which normally means that it has
  // exited.
  while (ssize_t n = read(output[0], buffer, sizeof buffer)) {
    if (n < 0) break;
    text.append(buffer, static_cast<size_t>(n));
    // The whole text so far is searched and not just the new piece, because the line may be split
    // over two reads. The flag keeps the signal from being sent again.
    if (!signalled && text.find("[info] Frame loop started") != std::string::npos) {
      signalled = kill(pid, SIGTERM) == 0;
    }
  }
  close(output[0]);
  int status = 0;
  // Waiting only after the output has been drained avoids a deadlock with a child blocked on a
  // full pipe.
  waitpid(pid, &status, 0);

  ASSERT_TRUE(signalled) << text;
  // A process killed by the signal's default action has no exit status of its own and fails the
  // first half of this check.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text;
  const std::vector<std::string> inOrder = {"[info] Received SIGTERM: quitting",
                                            "[info] Quit requested: sending the quit notification",
                                            "[info] Quit drain done after ", "[info] Quit after "};
  size_t at = 0;
  for (const std::string& line : inOrder) {
    // Each search starts where the previous line was found, so a line that appears only earlier in
    // the text counts as missing. The last two entries stop before the measured value, which
    // differs from run to run.
    at = text.find(line, at);
    ASSERT_NE(at, std::string::npos) << "missing or out of order: " << line << "\n" << text;
  }
}

// A signal in the game's first moments, before any of its code has run: the launches start with
// both quit signals blocked, so a SIGTERM sent right after the spawn is held back through the
// start of the process until the game lets it through. Twenty launches, each signalled at once.
TEST(ChainburstBinaryTest, ASigtermRightAfterTheStartIsACleanQuitEveryTime) {
  constexpr int kLaunches = 20;
  TestSupport::TempDir dir;
  sigset_t quitSignals;
  sigemptyset(&quitSignals);
  sigaddset(&quitSignals, SIGINT);
  sigaddset(&quitSignals, SIGTERM);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setsigmask(&attributes, &quitSignals);
  // The mask set above is ignored without this flag.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
  std::vector<pid_t> pids;
  for (int i = 0; i < kLaunches; ++i) {
    // The launches overlap in time, so each gets its own log and data folder.
    const std::string log = (dir / ("launch_" + std::to_string(i) + ".log")).string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The order matters: standard error copies whatever standard output refers to at that moment,
    // which has to be the log file opened just before.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    // The frame limit ends the run even if the signal gets lost. Such a run would still exit with
    // 0, so the exit code alone proves nothing and the "Received SIGTERM" line is checked too.
    std::vector<std::string> words = {CHAINBURST_BINARY, "--headless", "--frames", "600", "--geoip-url",
                                      "http://127.0.0.1:9", "--data-dir", (dir / ("data_" + std::to_string(i))).string()};
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, CHAINBURST_BINARY, &actions, &attributes, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    kill(pid, SIGTERM);
    pids.push_back(pid);
  }
  posix_spawnattr_destroy(&attributes);
  for (int i = 0; i < kLaunches; ++i) {
    int status = 0;
    // Waiting comes before reading, so the log is complete. It also comes after all the launches,
    // which lets them compete for the machine and varies the moment at which the signal lands.
    waitpid(pids[i], &status, 0);
    const std::string text = ReadFile(dir / ("launch_" + std::to_string(i) + ".log"));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "launch " << i << "\n" << text;
    EXPECT_NE(text.find("[info] Received SIGTERM: quitting"), std::string::npos) << "launch " << i << "\n" << text;
    EXPECT_NE(text.find("[info] Quit after "), std::string::npos) << "launch " << i << "\n" << text;
  }
}
