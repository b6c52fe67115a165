#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/prefs/preference_store.h"
#include "sdk/prism/prism_documents.h"
#include "support/local_http_server.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

namespace {

using nlohmann::ordered_json;

constexpr const char* kConfigPath = "/api/v1.0/config";
constexpr const char* kReportPath = "/api/v1.0/experiment-variant";
constexpr int kExperimentId = 7;
constexpr int kVariantId = 3;

// The document leaves the pause after a rewarded ad at 20 s (the game's own default is 30 s);
// a running experiment for new users in the city the geo lookup names moves it to 45 s.
ordered_json Document() {
  using namespace PrismTest;
  return DocumentData({ParameterData("interDelayAfterRewardInSeconds", 20)}, {},
                      {ExperimentData(kExperimentId, 100,
                                      {VariantData(kVariantId, 100,
                                                   {VariantParameterData("interDelayAfterRewardInSeconds", 45)})},
                                      "running", true, {SegmentData("string", "geo_city", "=", {"amsterdam"})})});
}

// Every service the game reaches, on one local server: Prism, the Siphon collector, the geo
// lookup and the connectivity probe. It counts the requests to each path and keeps the
// experiment reports and the session events posted to it.
class OnlineServices {
 public:
  OnlineServices() {
    httplib::Server& http = server.Server();
    http.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response&) {
      std::lock_guard lock(_mutex);
      ++_requests[request.method + " " + request.path];
      return httplib::Server::HandlerResponse::Unhandled;
    });
    http.Get(kConfigPath, [](const httplib::Request&, httplib::Response& response) {
      response.set_content(Document().dump(), "application/json");
    });
    http.Post(kReportPath, [this](const httplib::Request& request, httplib::Response& response) {
      std::lock_guard lock(_mutex);
      _reports.push_back(ordered_json::parse(request.body));
      response.set_content("{}", "application/json");
    });
    http.Post("/collector/event", [this](const httplib::Request& request, httplib::Response& response) {
      const ordered_json body = ordered_json::parse(request.body);
      std::lock_guard lock(_mutex);
      for (const auto& event : body["events"]) {
        const std::string name = event["event_name"].get<std::string>();
        if (name.starts_with("session_")) {
          _sessionEvents.push_back(name + " " + event["event_params"]["session_number"].get<std::string>());
        }
      }
      response.set_content("{}", "application/json");
    });
    http.Post("/collector/user-property", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("{}", "application/json");
    });
    http.Get("/json", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(R"({"countryCode":"NL","city":"Amsterdam"})", "application/json");
    });
    http.Get("/status", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("{}", "application/json");
    });
    server.Start();
  }
  // The handlers use the members below, which die before the server.
  ~OnlineServices() { server.Stop(); }

  int Requests(const std::string& methodAndPath) {
    std::lock_guard lock(_mutex);
    return _requests[methodAndPath];
  }
  std::vector<ordered_json> Reports() {
    std::lock_guard lock(_mutex);
    return _reports;
  }
  // "<event name> <session_number>" of each session event received, in order.
  std::vector<std::string> SessionEvents() {
    std::lock_guard lock(_mutex);
    return _sessionEvents;
  }

  // Flags that point the game at this server for every service.
  std::string Flags() const {
    const std::string base = server.Url("");
    return "--prism-url " + base + " --siphon-url " + base + " --geoip-url " + base + " --probe-url " +
           server.Url("/status");
  }

  TestSupport::LocalHttpServer server;

 private:
  std::mutex _mutex;
  std::map<std::string, int> _requests;
  std::vector<ordered_json> _reports;
  std::vector<std::string> _sessionEvents;
};

// A launch in real time, long enough for the starts after the bootstrap and for the collector's
// second upload pass (4 s after its first).
TestSupport::CommandRun Launch(const OnlineServices& services, const std::filesystem::path& data) {
  return TestSupport::RunCommand(CHAINBURST_BINARY, "--headless --realtime --frames 360 " + services.Flags() +
                                                        " --data-dir '" + data.string() + "'");
}

void ExpectCleanRunWithTheRemoteValue(const TestSupport::CommandRun& run) {
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("[info] Scene loaded: LevelGrid"), std::string::npos) << run.output;
  // Every service answers: not even the errors of an offline start.
  EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("[info] AdsService: interstitials wait 45 s after a rewarded ad"), std::string::npos)
      << run.output;
}

// Two launches on one data folder with every service online: the first fetches the document,
// enters the experiment and reports it; the second runs on the cached document and the stored
// assignment. The session events of both reach the collector.
TEST(OnlineBinaryTest, TwoLaunchesFetchOnceReportOnceAndAdvertisingUsesTheRemoteValue) {
  TestSupport::TempDir dir;
  const std::filesystem::path data = dir / "data";
  OnlineServices services;

  const TestSupport::CommandRun first = Launch(services, data);
  ExpectCleanRunWithTheRemoteValue(first);
  EXPECT_EQ(services.Requests(std::string("GET ") + kConfigPath), 1);
  EXPECT_EQ(services.Requests("GET /json"), 1);
  EXPECT_GE(services.Requests("GET /status"), 1);

  const TestSupport::CommandRun second = Launch(services, data);
  ExpectCleanRunWithTheRemoteValue(second);
  EXPECT_EQ(services.Requests(std::string("GET ") + kConfigPath), 1);
  EXPECT_EQ(services.Requests(std::string("POST ") + kReportPath), 1);
  EXPECT_EQ(services.Requests("GET /json"), 2);

  const std::vector<ordered_json> reports = services.Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0]["variants"].dump(),
            R"([{"experiment_id":)" + std::to_string(kExperimentId) + R"(,"variant_id":)" +
                std::to_string(kVariantId) + "}]");
  EXPECT_FALSE(reports[0]["idfv"].get<std::string>().empty());
  EXPECT_FALSE(reports[0]["idfm"].get<std::string>().empty());

  auto prefs = Kiln::PreferenceStore::Open(data / "preferences.db");
  EXPECT_EQ(prefs->GetString("@KESTREL_SDK/PRISM/SV", ""),
            "{\"" + std::to_string(kExperimentId) + "\":" + std::to_string(kVariantId) + "}");
  EXPECT_EQ(ordered_json::parse(prefs->GetString("@KESTREL_SDK/PRISM/FC", "{}")), Document());
  EXPECT_EQ(prefs->GetInt("@CV_ANALYTICS/SESSION_NUMBER", -1), 2);

  const std::vector<std::string> expected = {"session_first 1", "session_started 1", "session_started 2"};
  EXPECT_EQ(services.SessionEvents(), expected);
}

}  // namespace
