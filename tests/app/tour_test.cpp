#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/run_command.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

const char* const kPictures[] = {"grid", "aiming", "chain", "next_level_modal", "grid_after_level_1"};
// The installation's own id, drawn from entropy: it differs from run to run, as it must.
constexpr const char* kInstallId = "@KESTREL_SDK/DP_IDS/IDFM";

// A busy loop on every core, for as long as it lives; each loop also ends by itself after a
// while, should the test never get to end it.
class BusyCores {
 public:
  BusyCores() {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < cores; ++i) {
      const pid_t child = fork();
      if (child == 0) {
        alarm(kLimitSeconds);
        for (volatile uint64_t spin = 0;; spin = spin + 1) {
        }
      }
      if (child > 0) _children.push_back(child);
    }
  }
  ~BusyCores() {
    for (pid_t child : _children) kill(child, SIGKILL);
    for (pid_t child : _children) waitpid(child, nullptr, 0);
  }
  BusyCores(const BusyCores&) = delete;
  BusyCores& operator=(const BusyCores&) = delete;
  size_t Count() const { return _children.size(); }

 private:
  static constexpr unsigned kLimitSeconds = 240;
  std::vector<pid_t> _children;
};

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every stored value, one "key = value" a line in key order. Instants of the calendar are
// written as <instant>, with the zeros that keep equal instants apart as keys.
std::string StoredValues(const fs::path& file) {
  sqlite3* db = nullptr;
  std::string values;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT key, value FROM ints UNION ALL SELECT key, value FROM texts ORDER BY 1", -1,
                       &statement, nullptr);
    while (statement && sqlite3_step(statement) == SQLITE_ROW) {
      const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      const std::string value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
      values += key + " = " + (key == kInstallId ? "<id>" : value) + "\n";
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  static const std::regex kInstant("\\b0*1[0-9]{12}\\b");
  return std::regex_replace(values, kInstant, "<instant>");
}

struct Tour {
  int exitCode = -1;
  std::vector<std::string> pictures;
  std::string log;
  std::string stored;
};

// The headless tour of `make run` without a display, on a fresh data folder.
Tour PlayTour(const fs::path& folder) {
  const fs::path root = fs::path(CB_ASSETS_DIR).parent_path();
  const std::string command = "cd '" + root.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY DEMO_DIR='" +
                              (folder / "pictures").string() + "' DEMO_DATA_DIR='" + (folder / "data").string() +
                              "' scripts/run-game '" CHAINBURST_BINARY "'";
  const TestSupport::CommandRun run = TestSupport::RunCommand("/bin/sh", "-c \"" + command + "\"");
  Tour tour;
  tour.exitCode = run.exitCode;
  for (const char* picture : kPictures) tour.pictures.push_back(ReadFile(folder / "pictures" / (std::string(picture) + ".png")));
  // The pictures' folder is named in the log; each run has its own.
  tour.log = ReadFile(folder / "data" / "log");
  for (size_t at; (at = tour.log.find(folder.string())) != std::string::npos;) {
    tour.log.replace(at, folder.string().size(), "<folder>");
  }
  tour.stored = StoredValues(folder / "data" / "preferences.db");
  return tour;
}

TEST(TourTest, TwoToursOnAMachineWithEveryCoreBusyGiveTheSamePicturesLogAndStoredValues) {
  TestSupport::TempDir first;
  TestSupport::TempDir second;
  BusyCores busy;
  ASSERT_GT(busy.Count(), 0u);
  const Tour one = PlayTour(first.Path());
  const Tour two = PlayTour(second.Path());
  ASSERT_EQ(one.exitCode, 0) << one.log;
  ASSERT_EQ(two.exitCode, 0) << two.log;
  for (size_t i = 0; i < std::size(kPictures); ++i) {
    EXPECT_FALSE(one.pictures[i].empty()) << kPictures[i];
    EXPECT_TRUE(one.pictures[i] == two.pictures[i]) << kPictures[i] << ".png differs";
  }
  EXPECT_EQ(one.log, two.log);
  EXPECT_NE(one.stored, "");
  EXPECT_EQ(one.stored, two.stored);
}

}  // namespace
