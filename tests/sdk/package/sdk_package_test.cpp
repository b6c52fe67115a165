// The installed SDK from the outside: its headers stand alone, and the example program, built
// with find_package from a copy outside the tree, runs against local collector and Prism servers.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "sdk/prism/prism_documents.h"
#include "support/local_http_server.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using KestrelSdk::Prism::Json;

// Gives each test its own temporary directory with a fresh install in it, because GoogleTest
// creates a new fixture object per test. The prefix, the generated sources and the builds all lie
// below dir.
class SdkPackageTest : public ::testing::Test {
 protected:
  // Installs the SDK's component of this build tree into the temporary prefix.
  void SetUp() override {
    // The arguments travel as one string, so paths are quoted to stay whole when they contain
    // spaces.
    const auto install = Cmake(std::string("--install '") + CB_BUILD_DIR + "' --component kestrel-sdk --prefix '" +
                               Prefix().string() + "'");
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
    // partial install.
    ASSERT_EQ(install.exitCode, 0) << install.output;
  }

  // Configures and builds the project in `source` against the prefix alone.
  void Build(const fs::path& source, const fs::path& build) {
    // CMAKE_PREFIX_PATH is what lets find_package see the installed package. The compiler is the
    // one given to this test, so that the library and the project agree on it.
    const auto configure = Cmake("-S '" + source.string() + "' -B '" + build.string() + "' -G Ninja -DCMAKE_BUILD_TYPE=Debug" +
                                 " -DCMAKE_CXX_COMPILER='" + CB_CXX_COMPILER + "' -DCMAKE_PREFIX_PATH='" + Prefix().string() + "'");
    ASSERT_EQ(configure.exitCode, 0) << configure.output;
    const auto build_ = Cmake("--build '" + build.string() + "' -j 4");
    ASSERT_EQ(build_.exitCode, 0) << build_.output;
  }

  static TestSupport::CommandRun Cmake(const std::string& arguments) { return TestSupport::RunCommand(CB_CMAKE, arguments); }
  fs::path Prefix() const { return dir / "prefix"; }
  // Include names are taken relative to this directory, so it is the one the package has to put on
  // the include path.
  fs::path Headers() const { return Prefix() / "include" / "kestrel-sdk"; }

  TestSupport::TempDir dir;
};

TEST_F(SdkPackageTest, EveryInstalledHeaderCompilesOnItsOwnAndTheInternalsStayOut) {
  fs::create_directories(dir / "headers");
  // The project file is written in pieces: add_library stays open while the loop appends one
  // source per header, and its closing parenthesis follows after the loop.
  std::ofstream project(dir / "headers" / "CMakeLists.txt");
  project << "cmake_minimum_required(VERSION 3.25)\nproject(headers LANGUAGES CXX)\n"
          << "find_package(KestrelSdk 1.0 CONFIG REQUIRED)\nadd_library(headers OBJECT\n";
  int count = 0;
  for (const auto& entry : fs::recursive_directory_iterator(Headers())) {
    if (entry.path().extension() != ".h") continue;
    // Each source includes a single header, so a header that relies on another one being included
    // first does not compile. Numbered names keep headers of the same name in different
    // directories apart.
    const std::string source = "header_" + std::to_string(++count) + ".cpp";
    std::ofstream(dir / "headers" / source) << "#include <" << fs::relative(entry.path(), Headers()).string() << ">\n";
    project << "  " << source << "\n";
  }
  project << ")\ntarget_link_libraries(headers PRIVATE KestrelSdk::Analytics KestrelSdk::Prism)\n";
  // Flushes the file before CMake reads it; the destructor would run only after Build.
  project.close();
  // With few or no headers installed there would be little to compile and the build would pass,
  // hence the lower bound.
  EXPECT_GT(count, 40);
  for (const char* internal : {"sdk/prism/document_element.h", "sdk/core/utils/debounce_dispatcher.h",
                               "sdk/siphon/siphon_api.h", "platform/engine/engine.h"}) {
    EXPECT_FALSE(fs::exists(Headers() / internal)) << internal;
  }
  Build(dir / "headers", dir / "headers-build");
}

TEST_F(SdkPackageTest, ThePkgConfigFileGivesWhatTheExampleNeeds) {
  // The commands started below inherit this variable, and pkg-config searches its directories
  // before the default ones.
  setenv("PKG_CONFIG_PATH", (Prefix() / "lib" / "pkgconfig").c_str(), 1);
  const auto flags = TestSupport::RunCommand("pkg-config", "--cflags --libs kestrel-sdk");
  ASSERT_EQ(flags.exitCode, 0) << flags.output;
  // Keeps the first line only, as a line break inside the compiler command would cut it short.
  // Without a line break find gives npos and substr keeps the whole text.
  const std::string words = flags.output.substr(0, flags.output.find('\n'));
  const auto build = TestSupport::RunCommand(CB_CXX_COMPILER, std::string("-std=c++20 '") + CB_EXAMPLE_DIR + "/main.cpp' -o '" +
                                                                  (dir / "sdk_console").string() + "' " + words);
  ASSERT_EQ(build.exitCode, 0) << build.output;
  // Run without arguments, the program ends with code 2. That is enough to show that it links and
  // starts, with no server needed.
  const auto usage = TestSupport::RunCommand((dir / "sdk_console").string(), "");
  EXPECT_EQ(usage.exitCode, 2) << usage.output;
}

// The collector and Prism servers of the example's run: what reached them, in order.
struct Services {
  // Request handlers run on the server's threads, so the members below are read and written under
  // this lock.
  std::mutex mutex;
  std::vector<Json> events;
  std::map<std::string, Json> userProperties;
  std::vector<Json> reports;
  // One entry per recorded request, an empty text where the header was absent.
  std::vector<std::string> authorizations;
};

Json Document() {
  using namespace PrismTest;
  return DocumentData({ParameterData("greeting", "hello")}, {},
                      {ExperimentData(5, 100, {VariantData(7, 100, {VariantParameterData("greeting", "hi from 7")})})});
}

TEST_F(SdkPackageTest, TheExampleBuiltAgainstThePrefixSendsEveryEventOnceAndReadsTheConfiguration) {
  fs::copy(CB_EXAMPLE_DIR, dir / "example", fs::copy_options::recursive);
  Build(dir / "example", dir / "example-build");

  Services services;
  TestSupport::LocalHttpServer server;
  // Locks, notes the Authorization header and hands the parsed body to keep while the lock is
  // still held. So keep may write to services directly but must not lock the mutex again. A
  // request without a body arrives as JSON null.
  auto record = [&services](const httplib::Request& req, const std::function<void(const Json&)>& keep) {
    std::lock_guard lock(services.mutex);
    services.authorizations.push_back(req.get_header_value("Authorization"));
    keep(req.body.empty() ? Json() : Json::parse(req.body));
  };
  server.Server().Post("/collector/event", [&](const httplib::Request& req, httplib::Response&) {
    record(req, [&](const Json& body) {
      for (const Json& event : body["events"]) services.events.push_back(event);
    });
  });
  server.Server().Post("/collector/user-property", [&](const httplib::Request& req, httplib::Response&) {
    record(req, [&](const Json& body) {
      for (const auto& [name, value] : body["user_properties"].items()) services.userProperties[name] = value;
    });
  });
  server.Server().Get("/api/v1.0/config", [&](const httplib::Request& req, httplib::Response& res) {
    record(req, [](const Json&) {});
    res.set_content(Document().dump(), "application/json");
  });
  server.Server().Post("/api/v1.0/experiment-variant", [&](const httplib::Request& req, httplib::Response&) {
    record(req, [&](const Json& body) { services.reports.push_back(body["variants"]); });
  });
  // Not recorded, so the check of the Authorization headers at the end covers the collector and
  // Prism requests only.
  server.Server().Get("/geo/json", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"countryCode":"DE","city":"Berlin"})", "application/json");
  });
  server.Start();

  fs::create_directories(dir / "data");
  // One server plays both the collector and Prism, which is why its address is passed twice.
  const auto run = TestSupport::RunCommand((dir / "example-build" / "sdk_console").string(),
                                           "console-token '" + server.Url("") + "' '" + server.Url("") + "' '" +
                                               server.Url("/geo") + "' '" + (dir / "data").string() + "' greeting 5");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // The parameter's default is "hello"; this text shows that the variant's value replaced it.
  // Experiment and variant both stand at 100 percent, so the outcome does not depend on chance.
  EXPECT_NE(run.output.find("greeting = hi from 7\n"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("experiment 5: variant 7\n"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("0 events and 0 user properties still queued\n"), std::string::npos) << run.output;

  std::lock_guard lock(services.mutex);
  std::map<std::string, int> arrivals;
  // Counting by name and comparing the whole map catches a lost event, an unexpected one and one
  // that was sent twice, which would count 2.
  for (const Json& event : services.events) ++arrivals[event["event_name"].get<std::string>()];
  const std::map<std::string, int> once = {
      {"session_first", 1}, {"session_started", 1}, {"console_started", 1}, {"console_level_won", 1}};
  EXPECT_EQ(arrivals, once);
  for (const Json& event : services.events) {
    if (event["event_name"] == "console_level_won") {
      EXPECT_EQ(event["event_params"]["level"], 3);
      EXPECT_EQ(event["event_params"]["session_number"], "1");
    }
  }
  // A property that never arrived becomes JSON null through operator[], and the comparison fails
  // without an exception.
  EXPECT_EQ(services.userProperties["console_user"], true);
  EXPECT_TRUE(services.userProperties.contains("__last_session__"));
  ASSERT_EQ(services.reports.size(), 1u);
  EXPECT_EQ(services.reports[0], Json::parse(R"([{"experiment_id":5,"variant_id":7}])"));
  for (const std::string& authorization : services.authorizations) EXPECT_EQ(authorization, "Bearer console-token");
}

}  // namespace
