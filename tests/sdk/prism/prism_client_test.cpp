/*
 * Drives the Prism client against a test server, stored preferences and a clock the tests can
 * advance. A fetch answers the cached document while it is fresh, and otherwise asks the server
 * and stores the text and its time. An activation resolves a given document or the cached one,
 * reports new experiment assignments, and saves them only once the report is accepted. Exclusions
 * are saved without a report, and both maps reach the preferences after a short delay. Tests
 * change settings before StartPrism and finish a task before they read its result.
 */
#include "sdk/prism/prism.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "prism_documents.h"
#include "prism_server_fixture.h"
#include "sdk/prism/document_element.h"
#include "sdk/prism/prism_storage.h"

namespace {

using KestrelSdk::Core::Kestrel;
using KestrelSdk::Prism::Json;
using KestrelSdk::Prism::Prism;
using KestrelSdk::Prism::PrismConfig;
using KestrelSdk::Prism::Utils::PrismStorage;
using PrismTest::Answer;
using PrismTest::DocumentData;
using PrismTest::ExperimentData;
using PrismTest::ParameterData;
using PrismTest::VariantData;
using PrismTest::VariantParameterData;
using namespace std::chrono_literals;

// A segment no test device fits.
Json ZetaSegment() { return PrismTest::SegmentData("string", "device_vendor", "=", {"zeta"}); }

// The number of seconds marks a document: in the cache tests 10 stands for the stored one and 20
// for the one the server offers, so the value read shows its source.
Json DelayDocument(int seconds) { return DocumentData({ParameterData("interDelayAfterRewardInSeconds", seconds)}); }

// Two experiments that take every eligible user: 7 into variant 2, 9 into variant 5.
Json TwoExperimentsDocument() {
  // Both experiments and their only variants are at 100 percent, so no draw can change the
  // outcome: color becomes "blue" and speed becomes 3. Each experiment changes a different
  // parameter, so the two do not compete.
  return DocumentData({ParameterData("color", "red"), ParameterData("speed", 1)}, {},
                      {ExperimentData(7, 100, {VariantData(2, 100, {VariantParameterData("color", "blue")})}),
                       ExperimentData(9, 100, {VariantData(5, 100, {VariantParameterData("speed", 3)})})});
}

// Fetch and Activate pump a task to its end and return its result, for the cases expected to
// succeed. Tests of a failure or a cancellation hold the task themselves, because they need its
// error or its lifetime.
class PrismClientTest : public PrismTest::PrismServerFixture {
 protected:
  Json Fetch(int cacheDuration = 3600) {
    Kiln::Task<Json> fetch = Prism::FetchConfig(cacheDuration);
    Finish(fetch);
    return fetch.Result();
  }
  PrismConfig Activate() {
    Kiln::Task<PrismConfig> activation = Prism::Activate();
    Finish(activation);
    return activation.Result();
  }
  // Counts the configuration requests received so far in the test, those before a Restart
  // included, so tests with several fetches compare differences.
  size_t Fetches() { return RequestsTo(kConfigPath).size(); }
  // Fetches without copying the document (a copy of a deep one would recurse in nlohmann).
  void FetchOnly() {
    Kiln::Task<Json> fetch = Prism::FetchConfig(3600);
    Finish(fetch);
    EXPECT_FALSE(fetch.IsFaulted());
  }
};

TEST_F(PrismClientTest, FetchGetsTheDocumentWithTheBearerTokenAndCachesItIndentedWithItsTime) {
  SetDocument(DelayDocument(45));
  StartPrism();
  // Taken before the fetch, so the stored time can never be smaller unless the system clock is set
  // back.
  const auto before = std::chrono::system_clock::now();
  EXPECT_EQ(Fetch(), DelayDocument(45));

  auto requests = RequestsTo(kConfigPath);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].authorization, std::string("Bearer ") + kToken);
  EXPECT_EQ(Stored("PRISM/FC"), DelayDocument(45).dump(2));
  const int64_t fetchedMs = std::stoll(Stored("PRISM/FT"));
  const int64_t beforeMs = std::chrono::duration_cast<std::chrono::milliseconds>(before.time_since_epoch()).count();
  EXPECT_GE(fetchedMs, beforeMs);
  // The upper bound of one minute also shows that the stored number counts milliseconds since the
  // epoch.
  EXPECT_LT(fetchedMs, beforeMs + 60000);
  EXPECT_EQ(Activate().GetValue("interDelayAfterRewardInSeconds").LongValue(), 45);
  ExpectTokenNeverLogged();
}

TEST_F(PrismClientTest, TheCacheIsReusedUntilItIsOlderThanTheCacheDuration) {
  struct Case {
    const char* name;
    std::string storedTime;  // "" for none
    bool fetches;
  };
  const auto now = std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
  // Gives the stored text for a fetch that happened the given time ago; a negative age lies in the
  // future, so -86400 s is one day ahead.
  const auto at = [&](std::chrono::seconds age) { return std::to_string((now - age).time_since_epoch().count()); };
  // The ages keep a distance from the limit of 3600 s because real time passes while the cases
  // run: 3590 s leaves ten seconds before that case would turn stale. Since an age of 3600 whole
  // seconds is still fresh, the stale case starts at 3602 s.
  const std::vector<Case> cases = {
      {"no fetch time", "", true},
      {"fetched a minute ago", at(60s), false},
      {"fetched just under an hour ago", at(3590s), false},
      {"fetched just over an hour ago", at(3602s), true},
      {"fetched in the future (clock set back)", at(-86400s), false},
      {"fetch time that is no number", "yesterday", true},
      {"fetch time with a fraction", "1700000000000.5", true},
  };
  StartPrism();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this a warning logged by an earlier case could be taken for one of this case.
    logs.Clear();
    engine->Prefs().SetString("@KESTREL_SDK/PRISM/FC", DelayDocument(10).dump(2));
    engine->Prefs().SetString("@KESTREL_SDK/PRISM/FT", c.storedTime);
    SetDocument(DelayDocument(20));
    const size_t fetchesBefore = Fetches();
    const Json document = Fetch();
    EXPECT_EQ(Fetches() - fetchesBefore, c.fetches ? 1u : 0u);
    EXPECT_EQ(document, c.fetches ? DelayDocument(20) : DelayDocument(10));
    // A missing time is fetched again silently, while a text with anything but digits also logs a
    // warning. For "1700000000000.5" the point is found, so the warning is expected.
    const bool garbage = !c.storedTime.empty() && c.storedTime.find_first_not_of("0123456789") != std::string::npos;
    EXPECT_EQ(logs.Contains("[warning] Stored \"@KESTREL_SDK/PRISM/FT\" is not a count of milliseconds (\"" +
                            c.storedTime + "\"); the configuration is fetched again"),
              garbage);
    // After a fetch, the next one within the hour stays off the network.
    Fetch();
    // The total is still at most one: a case that fetched has stored a new time, and a case that
    // did not still has its fresh one.
    EXPECT_EQ(Fetches() - fetchesBefore, c.fetches ? 1u : 0u);
  }
}

TEST_F(PrismClientTest, ACacheExactlyTheCacheDurationOldIsStillFresh) {
  StartPrism();
  engine->Prefs().SetString("@KESTREL_SDK/PRISM/FC", DelayDocument(10).dump(2));
  SetDocument(DelayDocument(20));
  // Whole seconds are counted, so the cache is exactly 3600 s old for the whole next second.
  const auto now = std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
  engine->Prefs().SetString("@KESTREL_SDK/PRISM/FT", std::to_string((now - 3600s).time_since_epoch().count()));
  // A cache is stale only when its age exceeds the duration. Here the age counts as 3600, which is
  // not more than 3600, so the stored document is answered without a request.
  EXPECT_EQ(Fetch(3600), DelayDocument(10));
  EXPECT_EQ(Fetches(), 0u);
}

TEST_F(PrismClientTest, AFailedFetchAnswersTheOlderCacheAndKeepsItsTime) {
  // Each answer is paired with a piece of the log line it must cause. The first three come with a
  // complete response that cannot be used, the last two without one.
  const std::vector<std::pair<Answer, std::string>> cases = {
      {Answer::Fail5xx, "answered HTTP status 503"},
      {Answer::Garbage, "answered a body that is not JSON"},
      {Answer::NotAnObject, "answered JSON that is not an object"},
      {Answer::Reset, "failed"},
      {Answer::Stall, "failed"},
  };
  StartPrism();
  for (const auto& [answer, problem] : cases) {
    SCOPED_TRACE(problem);
    logs.Clear();
    // Two hours is beyond the cache duration of one hour, so every case has to ask the server.
    // Storing it anew also gives each case its own starting state.
    StoreCache(DelayDocument(10), 7200s);
    const std::string storedTime = Stored("PRISM/FT");
    SetConfigAnswer(answer);
    EXPECT_EQ(Fetch(), DelayDocument(10));
    EXPECT_EQ(Stored("PRISM/FC"), DelayDocument(10).dump(2));
    // A renewed time would make the old document count as fresh and keep the next fetch off the
    // network for an hour.
    EXPECT_EQ(Stored("PRISM/FT"), storedTime);
    bool logged = false;
    for (const auto& line : logs.Lines()) {
      // rfind with position 0 tests whether the line begins with the text; the problem may stand
      // anywhere in it.
      logged = logged || (line.rfind("[error] GET " + server.Url(kConfigPath), 0) == 0 &&
                          line.find(problem) != std::string::npos);
    }
    EXPECT_TRUE(logged);
  }
  ExpectTokenNeverLogged();
}

TEST_F(PrismClientTest, FirstLaunchWithoutNetworkFailsTheFetchAndTheActivationWithAnEmptyCache) {
  settings.prismBaseUrl = kUnreachable;
  StartPrism();
  Kiln::Task<Json> fetch = Prism::FetchConfig(3600);
  Finish(fetch);
  // The fetch has no older document to fall back on, so it fails instead of answering an empty
  // one.
  EXPECT_EQ(FailureOf(fetch), "Config cache is empty");
  bool logged = false;
  for (const auto& line : logs.Lines()) logged = logged || line.rfind("[error] GET http://127.0.0.1:9/api/v1.0/config failed", 0) == 0;
  EXPECT_TRUE(logged);
  Kiln::Task<PrismConfig> activation = Prism::Activate();
  Finish(activation);
  EXPECT_EQ(FailureOf(activation), "Config cache is empty");
  // A fetch that got nothing must not leave a time, or a later one could take the empty cache for
  // a fresh one.
  EXPECT_EQ(Stored("PRISM/FT"), "<none>");
}

// A document whose parameter `key` has the value `value`, and `ignored` as a member the model
// does not read; both are JSON texts, spliced into the document as they are.
std::string DocumentTextWith(const std::string& value, const std::string& ignored) {
  // The two marker strings hold the places for the raw texts. This way a value nested 200000
  // levels never has to exist as a Json here, where copying or printing it would recurse.
  Json parameter = ParameterData("deep", "@VALUE@");
  parameter["meta"] = "@IGNORED@";
  std::string text = DocumentData({parameter, ParameterData("interDelayAfterRewardInSeconds", 10)}).dump();
  // The 9 characters are the marker with its quotes, as are the 11 below. Replacing the quotes too
  // puts the text in as JSON, so 7 becomes a number and not a string.
  text.replace(text.find("\"@VALUE@\""), 9, value);
  text.replace(text.find("\"@IGNORED@\""), 11, ignored);
  return text;
}

// `levels` arrays, one inside the other, around the number 1.
std::string Nested(size_t levels) { return std::string(levels, '[') + "1" + std::string(levels, ']'); }

TEST_F(PrismClientTest, AValidDocumentIsNeverRefusedForItsDepth) {
  struct Case {
    const char* what;
    std::string text;
    // The cached text and the value's text; nlohmann's own printer is safe at small depths. An
    // indented text past 16 MiB (the indentation grows with the square of the depth) is compact.
    std::string cached, valueText;
  };
  const std::string shallow = DocumentTextWith("7", Nested(150));
  const std::string deepIgnored = DocumentTextWith("7", Nested(200000));
  const std::string deepValue = DocumentTextWith(Nested(200000), "null");
  const std::string deepishValue = DocumentTextWith(Nested(150), "null");
  // Indenting n nested arrays by two takes about 2 * n * n spaces. For 150 levels that is some
  // 45000, so the text is cached indented; for 200000 levels it would be about 80 GB, so the text
  // is cached as received.
  const Case cases[] = {
      {"ignored member nested 150 levels", shallow, Json::parse(shallow).dump(2), "7"},
      {"ignored member nested 200000 levels", deepIgnored, deepIgnored, "7"},
      {"value nested 150 levels", deepishValue, Json::parse(deepishValue).dump(2), Json::parse(Nested(150)).dump(2)},
      {"value nested 200000 levels", deepValue, deepValue, Nested(200000)},
  };
  StartPrism();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The case before has just stored a fresh document; emptying the time forces this fetch to go
    // to the server.
    engine->Prefs().SetString("@KESTREL_SDK/PRISM/FT", "");
    SetDocumentText(c.text);
    FetchOnly();
    EXPECT_EQ(Stored("PRISM/FC"), c.cached);
    const PrismConfig config = Activate();
    EXPECT_EQ(config.GetValue("deep").StringValue(), c.valueText);
    // This parameter comes after the deep one, so reading it shows that the rest of the document
    // was resolved as well.
    EXPECT_EQ(config.GetValue("interDelayAfterRewardInSeconds").LongValue(), 10);
  }
}

TEST_F(PrismClientTest, AnInvalidDeepDocumentIsCachedAsReceivedAndFailsTheActivation) {
  // The text is valid JSON with an object outermost, but its remote_config is an array where the
  // model needs an object.
  const std::string text = R"({"remote_config":)" + Nested(200000) + "}";
  SetDocumentText(text);
  StartPrism();
  FetchOnly();
  // A fetch checks only that the answer is a JSON object and leaves the model to the activation.
  // It therefore succeeds here, and stores both the text and the time.
  EXPECT_EQ(Stored("PRISM/FC"), text);
  EXPECT_NE(Stored("PRISM/FT"), "<none>");
  Kiln::Task<PrismConfig> activation = Prism::Activate();
  Finish(activation);
  // The error names the member and the kind found, and already the outermost array is enough to
  // raise it.
  EXPECT_EQ(FailureOf(activation), "remote_config: expected an object, found an array");
}

// An activation of the document a fetch answered resolves that document without reading the cache
// again; one without a document reads the cache.
TEST_F(PrismClientTest, TheActivationOfAFetchedDocumentResolvesItWithoutReadingTheCache) {
  struct Case {
    const char* what;
    bool fresh;  // the cache is recent enough to be the fetch's answer
  };
  SetDocument(DelayDocument(20));
  StartPrism();
  for (const Case c : {Case{"fetched", false}, Case{"from the cache", true}}) {
    SCOPED_TRACE(c.what);
    // A cache of 7200 s is too old, so the fetch answers the server's 20; one of 60 s is fresh, so
    // it answers the stored 10.
    StoreCache(DelayDocument(10), c.fresh ? 60s : 7200s);
    Json document = Fetch();
    // From here on a read of the cache would fail, so the success of the next activation shows
    // that it used the document it was given.
    engine->Prefs().SetString("@KESTREL_SDK/PRISM/FC", "damaged");
    Kiln::Task<PrismConfig> activation = Prism::Activate(std::move(document));
    Finish(activation);
    EXPECT_EQ(activation.Result().GetValue("interDelayAfterRewardInSeconds").LongValue(), c.fresh ? 10 : 20);
    // The counterpart: without a document the activation has to read the damaged text, and fails.
    // This proves that the damage would have been noticed above.
    Kiln::Task<PrismConfig> fromCache = Prism::Activate();
    Finish(fromCache);
    // Only the beginning is compared, because the parser's own message follows in the parentheses.
    EXPECT_EQ(FailureOf(fromCache).rfind("Stored \"@KESTREL_SDK/PRISM/FC\" is not JSON (", 0), 0u) << FailureOf(fromCache);
  }
}

// An activation tests many segments; the device's properties are collected for the first and
// serve the others, and the next activation collects them again.
TEST_F(PrismClientTest, AnActivationCollectsTheDevicePropertiesOnce) {
  StartPrism();
  int asked = 0;
  Kestrel::SetAppsFlyerIdGetter([&asked] {
    ++asked;
    return std::string("af-1");
  });
  std::vector<Json> conditions;
  // Five conditions with two segments each make ten tests against device properties. Asking the
  // getter for every condition would give 5 calls in one activation.
  for (int id = 1; id <= 5; ++id) {
    conditions.push_back(PrismTest::ConditionData(id, id, {PrismTest::SegmentData("string", "afid", "=", {"af-1"}),
                                                           PrismTest::SegmentData("string", "os", "set", nullptr)}));
  }
  // The parameter is 0 by default and 7 under condition 3, which this device fits, so a result of
  // 7 shows that the segments were really tested.
  const Json document = DocumentData({ParameterData("a", 0, {{3, 7}})}, conditions);
  for (int activation = 1; activation <= 2; ++activation) {
    Kiln::Task<PrismConfig> activated = Prism::Activate(document);
    Finish(activated);
    EXPECT_EQ(activated.Result().GetValue("a").LongValue(), 7);
    // The counter equals the number of activations: 1 after the first and 2 after the second. A
    // higher count would mean repeated collection, a lower one properties kept from the last
    // activation.
    EXPECT_EQ(asked, activation);
  }
}

TEST_F(PrismClientTest, ADamagedCacheFailsTheActivationWithAnErrorNamingTheKey) {
  StartPrism();
  // The first text breaks off, the second is JSON but no object, and the third is a valid, very
  // deep object. The third passes the reading and fails only in the resolution, which finds no
  // remote_config.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"{\"remote_config\": ", "Stored \"@KESTREL_SDK/PRISM/FC\" is not JSON ("},
      {"[1]", "Stored \"@KESTREL_SDK/PRISM/FC\" is not a JSON object"},
      {"{\"a\":" + std::string(200000, '[') + std::string(200000, ']') + "}", "remote_config: missing"},
  };
  for (const auto& [text, message] : cases) {
    engine->Prefs().SetString("@KESTREL_SDK/PRISM/FC", text);
    Kiln::Task<PrismConfig> activation = Prism::Activate();
    Finish(activation);
    EXPECT_EQ(FailureOf(activation).rfind(message, 0), 0u) << FailureOf(activation);
  }
}

TEST_F(PrismClientTest, NewAssignmentsAreReportedInTheOrderMadeThenSavedAndNotReportedAgain) {
  SetDocument(TwoExperimentsDocument());
  StartPrism();
  Fetch();
  const PrismConfig config = Activate();
  EXPECT_EQ(config.GetValue("color").StringValue(), "blue");
  EXPECT_EQ(config.GetValue("speed").LongValue(), 3);

  auto reports = RequestsTo(kReportPath);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].method, "POST");
  EXPECT_EQ(reports[0].authorization, std::string("Bearer ") + kToken);
  // The body is compared as a text, so the order of its members and of the variants counts:
  // experiment 7 was assigned before 9. Only the idfm is taken from the running SDK.
  EXPECT_EQ(reports[0].body, R"({"idfa":"","idfv":"0123456789abcdef0123456789abcdef","idfm":")" +
                                 Kestrel::DeviceProps().GetIDFM() +
                                 R"(","variants":[{"experiment_id":7,"variant_id":2},{"experiment_id":9,"variant_id":5}]})");
  // Saved in memory at once, written 500 ms later.
  EXPECT_EQ(PrismStorage::GetSavedVariantId(7), 2);
  EXPECT_EQ(Stored("PRISM/SV"), "<none>");
  // 490 ms is just short of the 500 ms delay, and the 20 ms after it bring the total to 510 ms,
  // just past it.
  AdvanceMs(490);
  EXPECT_EQ(Stored("PRISM/SV"), "<none>");
  AdvanceMs(20);
  EXPECT_EQ(Stored("PRISM/SV"), R"({"7":2,"9":5})");

  // The second activation finds both experiments in the saved assignments. It gives the same
  // values and has nothing new to report, so the number of reports stays at 1.
  EXPECT_EQ(Activate().GetValue("color").StringValue(), "blue");
  EXPECT_EQ(RequestsTo(kReportPath).size(), 1u);
}

TEST_F(PrismClientTest, AFailedReportKeepsTheValuesButAssignsNobodySoTheNextActivationReportsAgain) {
  SetDocument(TwoExperimentsDocument());
  StartPrism();
  Fetch();
  SetReportAnswer(Answer::Fail5xx);
  // The refused report does not take the values away from this activation; only the saving of the
  // assignments depends on it.
  EXPECT_EQ(Activate().GetValue("color").StringValue(), "blue");
  EXPECT_TRUE(logs.Contains("[error] POST " + server.Url(kReportPath) + " answered HTTP status 503"));
  // This is twice the write delay, so finding nothing stored means that no write was pending, not
  // that it was still to come.
  AdvanceMs(1000);
  EXPECT_EQ(Stored("PRISM/SV"), "<none>");
  // 0 is the answer for an experiment without a saved variant.
  EXPECT_EQ(PrismStorage::GetSavedVariantId(7), 0);

  SetReportAnswer(Answer::Serve);
  Activate();
  // The first attempt saved nothing, so the same assignments count as new again and a second
  // report is sent.
  EXPECT_EQ(RequestsTo(kReportPath).size(), 2u);
  AdvanceMs(510);
  EXPECT_EQ(Stored("PRISM/SV"), R"({"7":2,"9":5})");
  ExpectTokenNeverLogged();
}

TEST_F(PrismClientTest, FreshInstallsSplitBetweenTheVariantsOfAnExperiment) {
  // The experiment takes everyone and its variants share them evenly. Nobody should keep "red",
  // and an install that did would be missing from both counts below.
  SetDocument(DocumentData({ParameterData("color", "red")}, {},
                           {ExperimentData(4, 100, {VariantData(1, 50, {VariantParameterData("color", "blue")}),
                                                    VariantData(2, 50, {VariantParameterData("color", "green")})})}));
  // With 200 installs about 100 are expected for each variant, with a standard deviation of about
  // 7. The limits of 70 and 130 are more than four deviations away, so a fair draw almost never
  // fails the test.
  constexpr int kInstalls = 200;
  std::map<std::string, int> installs;
  for (int i = 0; i < kInstalls; ++i) {
    // An assignment saved by the round before would fix the variant, so each round has to begin
    // without stored state.
    FreshInstall();
    StartPrism();
    Fetch();
    ++installs[Activate().GetValue("color").StringValue()];
  }
  for (const char* variant : {"blue", "green"}) {
    EXPECT_GE(installs[variant], kInstalls * 35 / 100) << variant;
    EXPECT_LE(installs[variant], kInstalls * 65 / 100) << variant;
  }
}

TEST_F(PrismClientTest, NoReportWhenNothingNewIsAssignedAndExclusionsAreWrittenAfterTheirDelay) {
  // Neither experiment can assign: number 3 takes 0 percent of the users, and number 4 asks for a
  // segment this device does not fit.
  SetDocument(DocumentData({ParameterData("color", "red")}, {},
                           {ExperimentData(3, 0, {VariantData(1, 100, {VariantParameterData("color", "blue")})}),
                            ExperimentData(4, 100, {VariantData(1, 100, {VariantParameterData("color", "green")})},
                                           "running", false, {ZetaSegment()})}));
  StartPrism();
  Fetch();
  EXPECT_EQ(Activate().GetValue("color").StringValue(), "red");
  EXPECT_TRUE(RequestsTo(kReportPath).empty());
  // Being left out by the percentage is remembered. The stored text below holds only experiment 3,
  // so a segment that does not fit leaves no such entry.
  EXPECT_TRUE(PrismStorage::IsExperimentSkipped(3));
  AdvanceMs(510);
  EXPECT_EQ(Stored("PRISM/SE"), R"({"3":true})");
}

TEST_F(PrismClientTest, AssignmentsExclusionsAndTheFirstLaunchSurviveARestart) {
  // Experiment 7 takes only new users and assigns its variant on this first launch, while
  // experiment 8 takes 0 percent and leaves size at its default.
  SetDocument(DocumentData(
      {ParameterData("color", "red"), ParameterData("size", 1)}, {},
      {ExperimentData(7, 100, {VariantData(2, 100, {VariantParameterData("color", "blue")})}, "running", true),
       ExperimentData(8, 0, {VariantData(1, 100, {VariantParameterData("size", 9)})})}));
  StartPrism();
  EXPECT_TRUE(PrismStorage::IsFirstLaunch());
  Fetch();
  EXPECT_EQ(Activate().GetValue("color").StringValue(), "blue");

  // After this the user is no longer new, so experiment 7 could not assign its variant afresh. The
  // "blue" expected below has to come from the saved assignment.
  Restart();
  StartPrism();
  EXPECT_FALSE(PrismStorage::IsFirstLaunch());
  EXPECT_EQ(Stored("PRISM/INFL"), "<none>");  // kept as the integer 1
  EXPECT_EQ(engine->Prefs().GetInt("@KESTREL_SDK/PRISM/INFL", 0), 1);
  // The fetch of the last launch is fresh: no request; the new-users-only variant is kept.
  Fetch();
  EXPECT_EQ(RequestsTo(kConfigPath).size(), 1u);
  const PrismConfig config = Activate();
  EXPECT_EQ(config.GetValue("color").StringValue(), "blue");
  EXPECT_EQ(config.GetValue("size").LongValue(), 1);
  // The one report is that of the first launch; a kept assignment is not reported again.
  EXPECT_EQ(RequestsTo(kReportPath).size(), 1u);
}

TEST_F(PrismClientTest, DamagedStoredMapsKeepTheirReadableEntriesAndTheirText) {
  Configure();
  // Entries 7 and 11 are readable, "x" is no experiment id and "five" is no variant id. The text
  // is stored before StartPrism because the maps are read when Prism starts.
  engine->Prefs().SetString("@KESTREL_SDK/PRISM/SV", R"({"7":2,"x":3,"9":"five","11":4})");
  engine->Prefs().SetString("@KESTREL_SDK/PRISM/SE", "{not json");
  StartPrism();
  EXPECT_EQ(PrismStorage::GetSavedVariantId(7), 2);
  EXPECT_EQ(PrismStorage::GetSavedVariantId(9), 0);
  EXPECT_EQ(PrismStorage::GetSavedVariantId(11), 4);
  // The stored map is rewritten with the readable entries only. A map that cannot be parsed at
  // all, like the one below, is replaced by an empty one.
  EXPECT_EQ(Stored("PRISM/SV"), R"({"7":2,"11":4})");
  EXPECT_EQ(Stored("PRISM/SE"), "{}");
  int errors = 0;
  for (const auto& line : logs.Lines()) {
    if (line.rfind("[error] Stored \"@KESTREL_SDK/PRISM/SV\" is damaged: \"x\" is not an experiment id; 2 entry(ies) kept, "
                   "the stored text is saved under \"@KESTREL_SDK/PRISM/SV/UNREADABLE/",
                   0) == 0) {
      // The log line ends with the backup's key and a closing quote. Its last part is not known
      // beforehand, so the key is cut out of the line and the quote is dropped in the next
      // statement.
      const std::string backup = line.substr(line.find("PRISM/SV/UNREADABLE/"), std::string::npos);
      EXPECT_EQ(Stored(backup.substr(0, backup.size() - 1)), R"({"7":2,"x":3,"9":"five","11":4})");
      ++errors;
    }
    // The comparison adds 1 for a matching line and 0 for any other.
    errors += line.rfind("[error] Stored \"@KESTREL_SDK/PRISM/SE\" is damaged: not JSON (", 0) == 0;
  }
  // One error for each map: the two bad entries of the first map share a single line, which names
  // only "x".
  EXPECT_EQ(errors, 2);
}

TEST_F(PrismClientTest, WithoutASuccessfulInitializeNothingIsSentAndTheTasksFail) {
  struct Case {
    const char* name;
    bool startKestrel;
    std::string prismUrl;
    std::string logged;
  };
  // Initialization is refused for two separate reasons: the core SDK is not running, or it runs
  // but the address uses plain http on a host that is not the local machine.
  const std::vector<Case> cases = {
      {"core not started", false, "", "[error] Prism require KestrelSdk initialization"},
      {"address in the clear", true, "http://prism.example.com",
       "[error] Setting \"prismBaseUrl\" must be an https:// address (http:// only on this machine's loopback); "
       "the SDK sends nothing there"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    logs.Clear();
    // An empty address leaves the fixture's own setting in place.
    if (!c.prismUrl.empty()) settings.prismBaseUrl = c.prismUrl;
    if (c.startKestrel) StartKestrel();
    Prism::Initialize();
    EXPECT_FALSE(Prism::IsInitialized());
    EXPECT_TRUE(logs.Contains(c.logged));
    Kiln::Task<Json> fetch = Prism::FetchConfig(3600);
    Kiln::Task<PrismConfig> activation = Prism::Activate();
    // No Finish comes before this: the calls answer with tasks that have already failed, so
    // callers get an error and not a task that never ends.
    EXPECT_EQ(FailureOf(fetch), "Prism::FetchConfig called without a successful Prism::Initialize");
    EXPECT_EQ(FailureOf(activation), "Prism::Activate called without a successful Prism::Initialize");
    EXPECT_TRUE(RequestsTo(kConfigPath).empty());
    // Clears the state of this case, so the next one again begins with nothing initialized.
    Restart();
  }
}

TEST_F(PrismClientTest, ACancelledFetchWithdrawsItsRequestAndStoresNothing) {
  SetConfigAnswer(Answer::Stall);
  // The timeout is far longer than the test needs, so the request must disappear through the
  // cancellation and not by running out of time.
  settings.requestTimeoutMs = 5000;
  StartPrism();
  {
    // The task lives only in this block, and its destruction at the closing brace is what cancels
    // the fetch. Waiting until the server has seen the request makes sure that there is one in
    // flight to withdraw.
    Kiln::Task<Json> fetch = Prism::FetchConfig(3600);
    ASSERT_TRUE(PumpUntil([&] { return RequestsTo(kConfigPath).size() == 1; }));
  }
  EXPECT_EQ(engine->Http().PendingCount(), 0u);
  // Gives anything still queued the chance to run, so that a late write to the cache would show in
  // the checks below.
  Settle();
  EXPECT_EQ(Stored("PRISM/FC"), "<none>");
  EXPECT_EQ(Stored("PRISM/FT"), "<none>");
}

// The quit's drain waits for the report in flight; the assignments it got accepted are then
// written at once rather than 500 ms later.
TEST_F(PrismClientTest, TheDrainWaitsForTheReportInFlightAndWritesItsAssignments) {
  SetDocument(TwoExperimentsDocument());
  // Longer than the 5 s the service takes to answer, so the report is accepted in the end and does
  // not time out.
  settings.requestTimeoutMs = 8000;
  StartPrism();
  Fetch();
  EXPECT_TRUE(Prism::Drain().IsCompleted()) << "nothing in flight: done at once";
  // Set only after the fetch, so that just the report is held back.
  SetReportAnswer(Answer::Stall);
  Kiln::Task<PrismConfig> activation = Prism::Activate();
  ASSERT_TRUE(PumpUntil([&] { return RequestsTo(kReportPath).size() == 1; }));
  Kiln::Task<void> drain = Prism::Drain();
  // The drain must not count as done while the report is unanswered, or a quit would lose the
  // assignments it carries.
  EXPECT_FALSE(drain.IsCompleted());
  // The service answers after 5 s.
  ASSERT_TRUE(PumpUntil([&] { return drain.IsCompleted(); }) || PumpUntil([&] { return drain.IsCompleted(); }));
  // The drain may only complete after the activation whose report it waited for.
  EXPECT_TRUE(activation.IsCompleted());
  // No clock is advanced before this check, so the write did not wait for its usual delay.
  EXPECT_EQ(Stored("PRISM/SV"), R"({"7":2,"9":5})");
}

TEST_F(PrismClientTest, ACancelledActivationKeepsItsExclusionsButAssignsNobody) {
  // One experiment of each outcome: number 3 excludes the user without any report, and number 7
  // assigns a variant that depends on one.
  SetDocument(DocumentData({ParameterData("color", "red")}, {},
                           {ExperimentData(3, 0, {VariantData(1, 100, {VariantParameterData("size", 1)})}),
                            ExperimentData(7, 100, {VariantData(2, 100, {VariantParameterData("color", "blue")})})}));
  settings.requestTimeoutMs = 5000;
  StartPrism();
  Fetch();
  SetReportAnswer(Answer::Stall);
  {
    // Destroying this task at the end of the block cancels the activation while its report is
    // still unanswered.
    Kiln::Task<PrismConfig> activation = Prism::Activate();
    ASSERT_TRUE(PumpUntil([&] { return RequestsTo(kReportPath).size() == 1; }));
  }
  // Past the write delay, the exclusion is stored, since it never depended on the report. The
  // assignment is neither stored nor held in memory, so a later activation can make and report it
  // again.
  AdvanceMs(510);
  EXPECT_EQ(Stored("PRISM/SE"), R"({"3":true})");
  EXPECT_EQ(Stored("PRISM/SV"), "<none>");
  EXPECT_EQ(PrismStorage::GetSavedVariantId(7), 0);
}

}  // namespace
