#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/prefs/preference_store.h"
#include "support/offline_errors.h"
#include "support/local_http_server.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

namespace {

using nlohmann::ordered_json;

std::vector<ordered_json> OutboxCalls(const std::filesystem::path& file) {
  std::vector<ordered_json> calls;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) calls.push_back(ordered_json::parse(line));
  return calls;
}

// "<event name> <session_number>" of each event an outbox recorded, in order.
// The session's events; advertising's, which share the streams once it has started, are left out.
bool IsSessionEvent(const std::string& name) { return name.starts_with("session_"); }

std::vector<std::string> Events(const std::vector<ordered_json>& calls, const char* call, const char* name,
                                const char* parameters) {
  std::vector<std::string> events;
  for (const ordered_json& c : calls) {
    if (c["call"] == call && IsSessionEvent(c[name].get<std::string>())) {
      events.push_back(c[name].get<std::string>() + " " + c[parameters]["session_number"].get<std::string>());
    }
  }
  return events;
}

// A local Siphon collector that keeps the events posted to it.
class Collector {
 public:
  Collector() {
    server.Server().Post("/collector/event", [this](const httplib::Request& request, httplib::Response& response) {
      std::lock_guard lock(_mutex);
      _authorization = request.get_header_value("Authorization");
      const ordered_json body = ordered_json::parse(request.body);
      for (const auto& event : body["events"]) {
        _all.push_back(event);
        if (!IsSessionEvent(event["event_name"].get<std::string>())) continue;
        _events.push_back(event["event_name"].get<std::string>() + " " +
                          event["event_params"]["session_number"].get<std::string>());
      }
      response.set_content("{}", "application/json");
    });
    server.Server().Post("/collector/user-property", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("{}", "application/json");
    });
    server.Start();
  }
  // The handlers use the members below, which die before the server.
  ~Collector() { server.Stop(); }
  std::vector<std::string> Events() {
    std::lock_guard lock(_mutex);
    return _events;
  }
  // Every event posted, as posted.
  std::vector<ordered_json> All() {
    std::lock_guard lock(_mutex);
    return _all;
  }
  std::string Authorization() {
    std::lock_guard lock(_mutex);
    return _authorization;
  }
  TestSupport::LocalHttpServer server;

 private:
  std::mutex _mutex;
  std::vector<std::string> _events;
  std::vector<ordered_json> _all;
  std::string _authorization;
};

struct Launch {
  TestSupport::CommandRun run;
  std::vector<std::string> siphonQueue;
  int sessionNumber;
};

Launch RunGame(const std::filesystem::path& data, const std::string& siphonUrl, const std::string& play = "--frames 300") {
  Launch launch;
  launch.run = TestSupport::RunCommand(CHAINBURST_BINARY, "--headless " + play + " --geoip-url http://127.0.0.1:9 "
                                                          "--siphon-url " + siphonUrl + " --data-dir '" + data.string() + "'");
  auto prefs = Kiln::PreferenceStore::Open(data / "preferences.db");
  launch.sessionNumber = prefs->GetInt("@CV_ANALYTICS/SESSION_NUMBER", -1);
  const std::string queue = prefs->GetString("@KESTREL_SDK/SIPHON/ED", "{}");
  const ordered_json events = ordered_json::parse(queue.empty() ? "{}" : queue);
  for (const auto& [key, event] : events.items()) {
    if (!IsSessionEvent(event["Name"].get<std::string>())) continue;
    launch.siphonQueue.push_back(event["Name"].get<std::string>() + " " +
                                 event["Params"]["session_number"].get<std::string>());
  }
  return launch;
}

void ExpectCleanRun(const Launch& launch, const std::string& scene = "LevelGrid") {
  const std::string& output = launch.run.output;
  EXPECT_EQ(launch.run.exitCode, 0) << output;
  EXPECT_NE(output.find("[info] Scene loaded: " + scene + "\n"), std::string::npos) << output;
  EXPECT_TRUE(TestSupport::UnexpectedErrors(output).empty()) << output;
  EXPECT_NE(output.find(R"([info] ATTRIBUTION: {"af_status":"Organic")"), std::string::npos) << output;
}

// Two launches of the game on one data folder: the first-launch sequence, then the second
// session, in every backend's outbox and in the Siphon queue; the queue reaches a local collector.
TEST(AnalyticsBinaryTest, TwoLaunchesSendTheFirstLaunchSequenceThenSessionTwo) {
  TestSupport::TempDir dir;
  const std::filesystem::path data = dir / "data";
  // The first launch has no collector to reach: its events stay queued.
  std::string deadUrl;
  {
    TestSupport::LocalHttpServer gone;
    gone.Start();
    deadUrl = gone.Url("");
  }
  Launch first = RunGame(data, deadUrl);
  ExpectCleanRun(first);
  EXPECT_EQ(first.sessionNumber, 1);
  const std::vector<std::string> firstLaunch = {"session_first 1", "session_started 1"};
  EXPECT_EQ(first.siphonQueue, firstLaunch);

  const std::vector<ordered_json> amplitude = OutboxCalls(data / "outbox" / "amplitude.jsonl");
  EXPECT_EQ(Events(amplitude, "logEvent", "eventType", "eventProperties"), firstLaunch);
  std::vector<std::string> properties;
  for (const ordered_json& c : amplitude) {
    if (c["call"] == "setUserProperties") properties.push_back(c["properties"].dump());
  }
  const std::vector<std::string> expectedProperties = {
      R"({"session_number":1})",  R"({"cohort_day":)",        R"({"cohort_week":)",         R"({"cohort_month":)",
      R"({"cohort_year":)",       R"({"cohort_date":")",      R"({"session_number":"1"})", R"({"retention_day":"0"})",
      R"({"af_status":"Organic"})"};
  ASSERT_EQ(properties.size(), expectedProperties.size());
  for (size_t i = 0; i < properties.size(); ++i) EXPECT_TRUE(properties[i].starts_with(expectedProperties[i])) << properties[i];
  const std::vector<ordered_json> firebase = OutboxCalls(data / "outbox" / "firebase_analytics.jsonl");
  EXPECT_EQ(Events(firebase, "logEvent", "name", "parameters"), firstLaunch);
  const std::vector<ordered_json> appsFlyer = OutboxCalls(data / "outbox" / "appsflyer.jsonl");
  EXPECT_EQ(Events(appsFlyer, "sendEvent", "eventName", "eventValues"), firstLaunch);
  ASSERT_GE(appsFlyer.size(), 2u);
  EXPECT_EQ(appsFlyer[0]["call"], "initSDK");
  EXPECT_EQ(appsFlyer[1]["call"], "startSDK");

  Collector collector;
  Launch second = RunGame(data, collector.server.Url(""));
  ExpectCleanRun(second);
  EXPECT_EQ(second.sessionNumber, 2);
  const std::vector<std::string> bothLaunches = {"session_first 1", "session_started 1", "session_started 2"};
  EXPECT_EQ(Events(OutboxCalls(data / "outbox" / "amplitude.jsonl"), "logEvent", "eventType", "eventProperties"),
            bothLaunches);
  EXPECT_EQ(Events(OutboxCalls(data / "outbox" / "firebase_analytics.jsonl"), "logEvent", "name", "parameters"),
            bothLaunches);
  EXPECT_EQ(Events(OutboxCalls(data / "outbox" / "appsflyer.jsonl"), "sendEvent", "eventName", "eventValues"),
            bothLaunches);
  // The first launch's queue went to the collector in the second launch's first pass; the second
  // session's start went too, or waits in the queue (also when its upload was still under way at
  // the quit: the collector sends at least once).
  std::vector<std::string> delivered = collector.Events();
  ASSERT_GE(delivered.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(delivered.begin(), delivered.begin() + 2), firstLaunch);
  delivered.insert(delivered.end(), second.siphonQueue.begin(), second.siphonQueue.end());
  EXPECT_NE(std::find(delivered.begin() + 2, delivered.end(), "session_started 2"), delivered.end());
  EXPECT_EQ(collector.Authorization(), "Bearer kestrel-android-dev-key");
}

// "<event name> <level> <stars> <bursts> <launches>" of each level event among `events`, read
// with `name` and `parameters`, their values given as numbers or texts.
std::vector<std::string> LevelEvents(const std::vector<ordered_json>& events, const char* name, const char* parameters) {
  auto text = [](const ordered_json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); };
  std::vector<std::string> found;
  for (const ordered_json& e : events) {
    if (!e.contains(name) || !e[name].get<std::string>().starts_with("level_")) continue;
    const ordered_json& p = e[parameters];
    std::string line = e[name].get<std::string>() + " " + text(p["level"]);
    for (const char* key : {"stars", "bursts", "launches"}) {
      if (p.contains(key)) line += " " + text(p[key]);
    }
    // Every outcome says how long the attempt was played.
    if (p.contains("stars") && !p.contains("seconds")) line += " (no seconds)";
    found.push_back(line);
  }
  return found;
}

// A won and a lost level, each launch on the same data folder: the level's funnel reaches every
// backend's outbox, and the collector (the third launch sends what the second still held).
TEST(AnalyticsBinaryTest, AWonAndALostLevelReachEveryBackendAndTheCollector) {
  TestSupport::TempDir dir;
  const std::filesystem::path data = dir / "data";
  const std::filesystem::path drop = dir / "drop.json";
  std::ofstream(drop) << R"({"events":[{"t":0.5,"type":"down","x":600,"y":1000,"finger":0},)"
                         R"({"t":0.6,"type":"up","x":600,"y":1000,"finger":0}]})";
  Collector collector;
  // Level 1 with its recorded winning drag; level 4 with the ball dropped straight down, which
  // bursts none of its balls.
  Launch won = RunGame(data, collector.server.Url(""),
                       "--frames 900 --seed 1 --level 0 --input '" + std::string(CB_ASSETS_DIR) + "/levels/level_000.drag.json'");
  ExpectCleanRun(won, "Level");
  ASSERT_NE(won.run.output.find("[info] Level won"), std::string::npos) << won.run.output;
  Launch lost = RunGame(data, collector.server.Url(""), "--frames 1500 --seed 1 --level 3 --input '" + drop.string() + "'");
  ExpectCleanRun(lost, "Level");
  ASSERT_NE(lost.run.output.find("[info] Level lost: 0 of"), std::string::npos) << lost.run.output;
  ExpectCleanRun(RunGame(data, collector.server.Url("")));

  const std::vector<std::string> funnel = {"level_started 1", "level_won 1 3 5 1", "level_started 4",
                                           "level_lost 4 0 0 1"};
  EXPECT_EQ(LevelEvents(OutboxCalls(data / "outbox" / "amplitude.jsonl"), "eventType", "eventProperties"), funnel);
  EXPECT_EQ(LevelEvents(OutboxCalls(data / "outbox" / "firebase_analytics.jsonl"), "name", "parameters"), funnel);
  EXPECT_EQ(LevelEvents(OutboxCalls(data / "outbox" / "appsflyer.jsonl"), "eventName", "eventValues"), funnel);
  // The collector sends at least once: a batch under way at a quit may come again.
  std::vector<std::string> delivered = LevelEvents(collector.All(), "event_name", "event_params");
  delivered.erase(std::unique(delivered.begin(), delivered.end()), delivered.end());
  EXPECT_EQ(delivered, funnel);
}

}  // namespace
