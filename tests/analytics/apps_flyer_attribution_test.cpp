/*
 * Checks how the AppsFlyer module waits for conversion data and turns it into user properties, a
 * cached copy in the preferences and log lines. Most tests call Start, which picks the simulated
 * SDK's answer and begins the wait as a task, then advance the engine's time and look at the
 * recorded calls, the cache and the log. Others use a handler directly, with no module or wait, to
 * check the fallback to the cache. The last tests cover the device id file and the names of the
 * conversion results.
 */
#include <filesystem>
#include <string>
#include <utility>

#include "analytics/apps_flyer_module/apps_flyer_analytics_module.h"
#include "backends_fixture.h"
#include "platform/scene/game_object.h"

namespace {

using namespace AnalyticsTest;
using Corvel::Analytics::Analytics;
using Corvel::Analytics::AppsFlyerModule::AppsFlyerAnalyticsModule;
using Corvel::Analytics::AppsFlyerModule::AppsFlyerAttributionHandler;
using Kiln::AppsFlyer::AppsFlyer;
using Kiln::AppsFlyer::ConversionResult;

constexpr const char* kCache = "AF_ATTRIBUTION_CACHE";
// What the recording module writes when neither an answer nor a usable cache gave an attribution.
constexpr const char* kTimedOut = R"(prop af_status="NotFetchedByTimeout")";

// The AppsFlyer module started on the stand-in, with a recording module taking the user
// properties the attribution turns into; time moves in frames of 1/60 s.
class AttributionTest : public BackendsFixture {
 protected:
  // The result is chosen before the module starts, so the SDK's answer is settled by the time it
  // is asked for. The wait is left running in `fill` with a limit of 8 seconds; the test moves it
  // on by advancing the engine.
  void Start(ConversionResult result) {
    AppsFlyer::SetConversionResult(result);
    Analytics::RegisterAnalyticsModule(std::make_shared<RecordingModule>(calls));
    module->Initialize("app-id", "dev-key");
    fill = module->FillAttribution(8.0f);
  }
  AppsFlyerAttributionHandler& Handler() { return *module->AttributionHandler(); }
  int Warnings() const {
    int count = 0;
    for (const std::string& line : log.Lines()) count += line.starts_with("[warning] ") ? 1 : 0;
    return count;
  }

  std::shared_ptr<AppsFlyerAnalyticsModule> module = std::make_shared<AppsFlyerAnalyticsModule>();
  Kiln::Task<void> fill;
};

TEST_F(AttributionTest, OrganicConversionDataBecomesTheStatusPropertyAndTheCache) {
  Start(ConversionResult::Organic);
  // The answer is still out at 1.4 s and has been dealt with by 1.7 s, which is why other tests
  // advance 1.7 s in one go.
  engine->Advance(1.4);
  EXPECT_FALSE(fill.IsCompleted());
  engine->Advance(0.3);
  ASSERT_TRUE(fill.IsCompleted());
  // An error inside the task comes out of Result, so this call checks that the wait ended without
  // one.
  fill.Result();
  EXPECT_EQ(*calls, std::vector<std::string>{R"(prop af_status="Organic")"});
  const Value cached = Value::parse(engine->Prefs().GetString(kCache));
  EXPECT_EQ(cached["af_status"], "Organic");
  EXPECT_EQ(cached["is_first_launch"], true);
  // The log line must carry the same JSON as the cache, with the keys in the same order.
  EXPECT_TRUE(log.Contains("[info] ATTRIBUTION: " + cached.dump()));
  EXPECT_EQ(Warnings(), 0);
}

TEST_F(AttributionTest, AttributedInstallGivesTheFourPropertiesUnderTheirNewNames) {
  // The silent SDK gives no answer of its own, so the one delivered by hand below is the only one.
  Start(ConversionResult::Silent);
  engine->Advance(0.5);
  Handler().OnConversionDataSuccess(
      R"({"campaign_id":"c-9","adset":"a-1","af_status":"Non-organic","campaign":"spring","media_source":"ads_net"})");
  engine->Advance(0.2);
  ASSERT_TRUE(fill.IsCompleted());
  // The properties come in a fixed order, not that of the JSON above, and "adset" is left out. At
  // 0.7 s the wait is over, far from its limit.
  EXPECT_EQ(*calls, (std::vector<std::string>{R"(prop af_status="Non-organic")", R"(prop af_media_source="ads_net")",
                                              R"(prop af_campaign="spring")", R"(prop af_campaign_id="c-9")"}));
}

TEST_F(AttributionTest, AFailureFallsBackToTheCachedAttribution) {
  engine->Prefs().SetString(kCache, R"({"af_status":"Non-organic","media_source":"cached_net"})");
  Start(ConversionResult::Failure);
  engine->Advance(1.7);
  ASSERT_TRUE(fill.IsCompleted());
  EXPECT_TRUE(log.Contains(std::string("[warning] Attribution not fetched: ") + AppsFlyer::kFailureMessage));
  EXPECT_EQ(*calls, (std::vector<std::string>{R"(prop af_status="Non-organic")", R"(prop af_media_source="cached_net")"}));
  // Falling back only reads the cache; the stored text must not be rewritten.
  EXPECT_EQ(engine->Prefs().GetString(kCache), R"({"af_status":"Non-organic","media_source":"cached_net"})");
}

TEST_F(AttributionTest, AFailureWithoutACacheLeavesNotFetchedByTimeoutAtOnce) {
  Start(ConversionResult::Failure);
  engine->Advance(1.7);
  ASSERT_TRUE(fill.IsCompleted());
  EXPECT_EQ(*calls, std::vector<std::string>{kTimedOut});
  // The single warning is the failure itself; a cache that was never written adds none. The
  // timeout status is not stored either, as the next check shows.
  EXPECT_EQ(Warnings(), 1);
  EXPECT_FALSE(engine->Prefs().HasKey(kCache));
}

TEST_F(AttributionTest, ACorruptCacheIsTreatedAsNoneWithAWarningNamingTheKey) {
  const std::string notAnObject = "is not a JSON object";
  // Pairs each stored text with the problem its warning must name. The array and the bare string
  // are valid JSON but not objects, and 1e999 is beyond the range of a double. The last text is
  // well formed, but its 200000 nested arrays pass the limit of 64 levels, so it has a message of
  // its own.
  const std::pair<std::string, std::string> cases[] = {
      {"not json", notAnObject},
      {"[1,2]", notAnObject},
      {"", notAnObject},
      {"\"Organic\"", notAnObject},
      {"{\"af_status\":", notAnObject},
      {"{\"af_status\":1e999}", notAnObject},
      {"{\"af_status\":\"Organic\",\"deep\":" + std::string(200000, '[') + std::string(200000, ']') + "}",
       "holds arrays or objects nested more than 64 levels deep"},
  };
  for (const auto& [corrupt, problem] : cases) {
    // Cut to 40 characters so that a failure in the deeply nested case does not print some 400000.
    SCOPED_TRACE(corrupt.substr(0, 40));
    calls->clear();
    log.Clear();
    engine->Prefs().SetString(kCache, corrupt);
    // A new handler for each case, so that nothing fetched in an earlier one can answer for it.
    auto handler = AppsFlyerAttributionHandler();
    handler.OnAttributionError("offline");
    EXPECT_TRUE(handler.Fetched());
    EXPECT_EQ(Value(handler.Attribution()), Value::parse(R"({"af_status":"NotFetchedByTimeout"})"));
    // The whole log is compared: exactly two lines, first the failure and then the cache, with
    // nothing else reported.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "[warning] Attribution not fetched: offline",
                               "[warning] Attribution cache \"AF_ATTRIBUTION_CACHE\" " + problem + "; treated as no cache"}));
    EXPECT_EQ(engine->Prefs().GetString(kCache), corrupt);
  }
}

TEST_F(AttributionTest, UnreadableConversionDataCountsAsAFailure) {
  engine->Prefs().SetString(kCache, R"({"af_status":"Organic"})");
  AppsFlyerAttributionHandler handler;
  // Arrives by the success path but cannot be parsed, so the handler still counts as fetched and
  // takes its attribution from the cache.
  handler.OnAttributionSuccess("<html>gateway timeout</html>");
  EXPECT_TRUE(handler.Fetched());
  EXPECT_EQ(Value(handler.Attribution()), Value::parse(R"({"af_status":"Organic"})"));
  EXPECT_TRUE(log.Contains(
      "[warning] Attribution not fetched: conversion data is not a JSON object: <html>gateway timeout</html>"));

  // A second handler has no attribution from the first, so it has to reach the cache by itself.
  AppsFlyerAttributionHandler deepAnswer;
  deepAnswer.OnAttributionSuccess("{\"a\":" + std::string(200000, '[') + std::string(200000, ']') + "}");
  EXPECT_EQ(Value(deepAnswer.Attribution()), Value::parse(R"({"af_status":"Organic"})"));
  EXPECT_TRUE(log.Contains("[warning] Attribution not fetched: conversion data holds arrays or objects nested more "
                           "than 64 levels deep"));
  // Neither bad answer may overwrite the good cache.
  EXPECT_EQ(engine->Prefs().GetString(kCache), R"({"af_status":"Organic"})");
}

TEST_F(AttributionTest, WithoutAnAnswerTheWaitEndsAfterEightSeconds) {
  Start(ConversionResult::Silent);
  engine->Advance(7.9);
  EXPECT_FALSE(fill.IsCompleted());
  EXPECT_TRUE(calls->empty());
  // Makes 8.25 s in all, which leaves about 15 frames past the limit for the wait to finish.
  engine->Advance(0.35);
  ASSERT_TRUE(fill.IsCompleted());
  EXPECT_EQ(*calls, std::vector<std::string>{kTimedOut});
  EXPECT_TRUE(log.Contains(R"([info] ATTRIBUTION: {"af_status":"NotFetchedByTimeout"})"));
  // A later answer still updates the attribution and the cache, and sends nothing more.
  Handler().OnAppOpenAttribution(R"({"af_status":"Organic"})");
  engine->Advance(1.0);
  EXPECT_EQ(engine->Prefs().GetString(kCache), R"({"af_status":"Organic"})");
  EXPECT_EQ(calls->size(), 1u);
}

TEST_F(AttributionTest, TheWaitOutlivesItsDestroyedObject) {
  Start(ConversionResult::Organic);
  engine->Advance(0.5);
  Kiln::GameObject::Destroy(Handler().Owner());
  // Gives the destruction time to take effect, after which the module must report no handler
  // instead of a dangling one.
  engine->Advance(0.1);
  EXPECT_EQ(module->AttributionHandler(), nullptr);
  // The SDK's answer finds nobody to take it.
  engine->Advance(1.2);
  EXPECT_TRUE(log.Contains("[warning] AppsFlyer: no \"AppsFlyerObject\" object to deliver the conversion data to"));
  EXPECT_FALSE(fill.IsCompleted());
  // Makes 8.6 s in all: with no handler left to be answered, the wait runs to its full limit and
  // ends as a timeout.
  engine->Advance(6.8);
  ASSERT_TRUE(fill.IsCompleted());
  EXPECT_EQ(*calls, std::vector<std::string>{kTimedOut});
  // With its handler gone the module cannot wait again.
  Kiln::Task<void> again = module->FillAttribution(1.0f);
  // The call above only returns a task; the error is kept in it and thrown here.
  EXPECT_THROW(again.Result(), std::logic_error);
}

TEST_F(AttributionTest, TheHandlersObjectSurvivesSceneChangesAndStillTakesTheAnswer) {
  engine->Scenes().RegisterScene("First", 0, [](Kiln::Scene&, Kiln::Container&) {});
  engine->Scenes().RegisterScene("Second", 1, [](Kiln::Scene&, Kiln::Container&) {});
  engine->Scenes().LoadSceneAsync("First", Kiln::LoadSceneMode::Single);
  // The load needs a frame to finish, and only then is there an active scene to create the object
  // in.
  engine->RunFrame();
  // An object of that name already in the scene is the one the handler goes on.
  Kiln::GameObject& existing = Kiln::GameObject::Create(AppsFlyerAnalyticsModule::kObjectName, *engine->Scenes().ActiveScene());
  Start(ConversionResult::Organic);
  EXPECT_EQ(&Handler().Owner(), &existing);
  // Being moved to the persistent scene is what lets the object outlive the single-mode load
  // below, which replaces "First".
  EXPECT_EQ(existing.GetScene(), &engine->Scenes().PersistentScene());
  // The scene changes while the wait is still running, before the answer is due.
  engine->Scenes().LoadSceneAsync("Second", Kiln::LoadSceneMode::Single);
  engine->Advance(1.7);
  EXPECT_EQ(engine->Scenes().ActiveScene()->Name(), "Second");
  ASSERT_NE(module->AttributionHandler(), nullptr);
  ASSERT_TRUE(fill.IsCompleted());
  EXPECT_EQ(*calls, std::vector<std::string>{R"(prop af_status="Organic")"});
}

TEST_F(AttributionTest, TheDeviceIdIsMadeOnceAndKept) {
  const std::string id = AppsFlyer::GetAppsFlyerId();
  EXPECT_EQ(AppsFlyer::GetAppsFlyerId(), id);
  // The id has 13 characters, a hyphen and 19 more, 33 in all.
  EXPECT_EQ(id.find('-'), 13u);
  EXPECT_EQ(id.size(), 13u + 1 + 19);
  // Imitates a new launch, so the id compared next has to come from what was kept and not from
  // memory.
  ResetStandIns();
  engine.Restart();
  EXPECT_EQ(AppsFlyer::GetAppsFlyerId(), id);
  // A later launch is no longer the install's first.
  Start(ConversionResult::Organic);
  engine->Advance(1.7);
  EXPECT_EQ(Value::parse(engine->Prefs().GetString(kCache))["is_first_launch"], false);

  // A damaged id is replaced, with a warning.
  ResetStandIns();
  const std::filesystem::path file = engine.DataDir() / AppsFlyer::kDeviceIdFileName;
  // The temporary stream is closed at the end of this statement, so the damaged text is in the
  // file before the id is read.
  std::ofstream(file) << "garbage id\n";
  log.Clear();
  const std::string fresh = AppsFlyer::GetAppsFlyerId();
  EXPECT_NE(fresh, id);
  EXPECT_TRUE(log.Contains("[warning] AppsFlyer device id file \"" + file.string() + "\" is unreadable; a new id is made"));
  // Another reset shows that the new id was stored too, and not merely remembered.
  ResetStandIns();
  EXPECT_EQ(AppsFlyer::GetAppsFlyerId(), fresh);
}

TEST(ConversionResultTest, NamesReadBackAndOthersAreRefused) {
  for (ConversionResult result : {ConversionResult::Organic, ConversionResult::Failure, ConversionResult::Silent}) {
    EXPECT_EQ(AppsFlyer::ParseConversionResult(AppsFlyer::ConversionResultName(result)), result);
  }
  // The accepted names are not spelled like the enumerators, so this one is refused.
  EXPECT_THROW(AppsFlyer::ParseConversionResult("Organic"), std::invalid_argument);
}

}  // namespace
