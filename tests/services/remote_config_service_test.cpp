/*
 * Runs the remote-config service against a local Prism server and checks which value a reader
 * gets: the authored default, the document's value, or one picked by a condition or an experiment.
 * A test shapes the served document or the stored state, starts the SDK core, runs the bootstrap
 * and then reads through the ads adapter or the service itself. A failed bootstrap shows up as a
 * log line and not as an exception, so tests look at the captured log as well as at the values.
 * Stored preferences outlive a restart, while the container has to be composed again.
 */
#include "services/remote_config/remote_config_service.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "configs/remote_config_defaults.h"
#include "sdk/prism/prism_documents.h"
#include "sdk/prism/prism_server_fixture.h"
#include "services/ads/remote_config_source_interface.h"
#include "services/offers/offers_reader.h"
#include "services/remote_config/remote_config_service_installer.h"

namespace {

using KestrelSdk::Prism::Json;
using PrismTest::ConditionData;
using PrismTest::DocumentData;
using PrismTest::ExperimentData;
using PrismTest::ParameterData;
using PrismTest::SegmentData;
using PrismTest::VariantData;
using PrismTest::VariantParameterData;
using Services::RemoteConfig::IRemoteConfigService;
using Services::RemoteConfig::RemoteConfigService;
using namespace std::chrono_literals;

// The authored default for this key is 30. The documents below use 45 and 60, so the number read
// back tells which source answered.
constexpr const char* kDelay = "interDelayAfterRewardInSeconds";

// The test device matches vendor "acme" and not "zeta": a condition built on the first segment
// applies, one built on the second does not.
Json AcmeSegment() { return SegmentData("string", "device_vendor", "=", {"acme"}); }
Json ZetaSegment() { return SegmentData("string", "device_vendor", "=", {"zeta"}); }

// The remote-config service composed in the test engine's project container as the application
// composes it, over the authored defaults, against a Prism service on 127.0.0.1.
class RemoteConfigServiceTest : public PrismTest::PrismServerFixture {
 protected:
  void SetUp() override {
    PrismServerFixture::SetUp();
    Compose();
  }
  // Binds the service into the current engine (again after a restart).
  void Compose() {
    Kiln::Container& project = engine->ProjectContainer();
    project.BindInstance(_defaults);
    Services::RemoteConfig::RemoteConfigServiceInstaller::Install(project);
    Services::RemoteConfig::RemoteConfigServiceInstaller::InstallRemoteConfigSource(project);
    project.ResolveEager();
  }
  // Hides the base version so that a restarted engine has the service bound again. It is not
  // bootstrapped yet: StartAndBootstrap has to follow before values can be read.
  void Restart() {
    PrismServerFixture::Restart();
    Compose();
  }

  // Resolved at each call, so that after a Restart the answer comes from the current engine's
  // container.
  IRemoteConfigService& Service() { return *engine->ProjectContainer().Resolve<IRemoteConfigService>(); }
  Services::Ads::IRemoteConfigSource& Source() {
    return *engine->ProjectContainer().Resolve<Services::Ads::IRemoteConfigSource>();
  }
  // Runs the task to its end before asking for its result. Tests of a failing configuration also
  // pass through here and go on to read Failure() and the defaults.
  void Bootstrap() {
    Kiln::Task<void> bootstrap = Service().Bootstrap();
    Finish(bootstrap);
    bootstrap.Result();
  }
  // The core started, then the service's bootstrap.
  void StartAndBootstrap() {
    StartKestrel();
    Bootstrap();
  }
  // Gives the first bootstrap failure in the capture, or an empty string when there is none. After
  // several launches, clear the log first to see only the latest outcome.
  std::string Failure() {
    for (const auto& line : logs.Lines()) {
      if (line.rfind("[error] RemoteConfig bootstrap failed: ", 0) == 0) return line;
    }
    return "";
  }

  // Shared with the containers it is bound into, so one loaded copy serves every restart of a
  // test. The tests rely on the asset holding a delay of 30 and two offers, the first with the id
  // "no_ads_for_video".
  std::shared_ptr<Configs::RemoteConfig::RemoteConfigDefaults> _defaults =
      Configs::RemoteConfig::RemoteConfigDefaults::Load(CB_ASSETS_DIR "/configs/remote_config_defaults.json");
};

TEST_F(RemoteConfigServiceTest, TheServiceIsBoundUnderItsTypeAndContractAndTheAdapterUnderTheAdsContract) {
  Kiln::Container& project = engine->ProjectContainer();
  // The same address under both types means one instance: a bootstrap run through the contract
  // also readies what the concrete type resolves to.
  EXPECT_EQ(project.Resolve<RemoteConfigService>().get(), project.Resolve<IRemoteConfigService>().get());
  EXPECT_NE(project.TryResolve<Services::Ads::IRemoteConfigSource>(), nullptr);
}

TEST_F(RemoteConfigServiceTest, BeforeItsBootstrapEndedTheServiceRefusesToAnswer) {
  for (bool throughTheAdapter : {false, true}) {
    try {
      if (throughTheAdapter) {
        Source().GetValue(kDelay);
      } else {
        Service().GetValue(kDelay);
      }
      ADD_FAILURE() << "answered before the bootstrap";
    } catch (const std::logic_error& error) {
      EXPECT_STREQ(error.what(), "You have to bootstrap RemoteConfig first");
    }
  }
}

TEST_F(RemoteConfigServiceTest, FirstLaunchWithoutNetworkAnswersTheAuthoredDefaults) {
  // With no reachable server and nothing stored from an earlier run, there is neither a fresh nor
  // a cached document to use.
  settings.prismBaseUrl = kUnreachable;
  StartAndBootstrap();
  EXPECT_EQ(Failure(), "[error] RemoteConfig bootstrap failed: std::runtime_error: Config cache is empty");
  EXPECT_EQ(Source().GetValue(kDelay).LongValue(), 30);
  EXPECT_EQ(Source().GetValue(kDelay).StringValue(), "30");
  const std::string offers = Source().GetValue("offers").StringValue();
  // Structured defaults are handed out as JSON text indented by two, which the offers reader must
  // still be able to parse.
  EXPECT_EQ(offers, _defaults->Offers().dump(2));
  EXPECT_EQ(Services::Offers::ReadOffers(offers).size(), 2u);
  // An unknown key is no error once the bootstrap has ended: it reads as empty text and as zero.
  EXPECT_EQ(Source().GetValue("unknown").StringValue(), "");
  EXPECT_EQ(Source().GetValue("unknown").LongValue(), 0);
}

TEST_F(RemoteConfigServiceTest, WithoutTheSdkCoreTheBootstrapLogsAndAnswersTheDefaults) {
  // StartKestrel is left out on purpose, so two errors are logged: Prism's own and the service's.
  // The service still becomes ready.
  Bootstrap();
  EXPECT_TRUE(logs.Contains("[error] Prism require KestrelSdk initialization"));
  EXPECT_EQ(Failure(), "[error] RemoteConfig bootstrap failed: std::logic_error: Prism::FetchConfig called without a "
                       "successful Prism::Initialize");
  EXPECT_EQ(Source().GetValue(kDelay).LongValue(), 30);
}

TEST_F(RemoteConfigServiceTest, PrismValuesWinOverTheDefaultsAsConditionsAndExperimentsSelectThem) {
  const Json offers = Json::array({{{"id", "remote_gift"}, {"type", 2}, {"features", Json::array()}}});
  struct Case {
    const char* name;
    Json document;
    int64_t delay;
    std::string firstOfferId;
  };
  // {{1, 60}} gives the delay 60 under condition 1: with the acme segment the answer is 60, with
  // zeta it stays 45. A key the document lacks falls back to its default, so the offers cases read
  // a delay of 30 and the delay cases keep the authored first offer.
  const std::vector<Case> cases = {
      {"document default", DocumentData({ParameterData(kDelay, 45)}), 45, "no_ads_for_video"},
      {"fitting condition", DocumentData({ParameterData(kDelay, 45, {{1, 60}})}, {ConditionData(1, 0, {AcmeSegment()})}),
       60, "no_ads_for_video"},
      {"condition that does not fit",
       DocumentData({ParameterData(kDelay, 45, {{1, 60}})}, {ConditionData(1, 0, {ZetaSegment()})}), 45,
       "no_ads_for_video"},
      {"running experiment",
       DocumentData({ParameterData(kDelay, 45)}, {},
                    {ExperimentData(7, 100, {VariantData(2, 100, {VariantParameterData(kDelay, 60)})})}),
       60, "no_ads_for_video"},
      {"offers as an array", DocumentData({ParameterData("offers", offers)}), 30, "remote_gift"},
      {"offers as a string", DocumentData({ParameterData("offers", offers.dump())}), 30, "remote_gift"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetDocument(c.document);
    StartAndBootstrap();
    EXPECT_EQ(Failure(), "");
    EXPECT_EQ(Source().GetValue(kDelay).LongValue(), c.delay);
    EXPECT_EQ(Services::Offers::ReadOffers(Source().GetValue("offers").StringValue())[0].id, c.firstOfferId);
    // Every case starts on a new device.
    Restart();
    // Without this the next case would find this one's document still fresh in the cache and
    // answer from it instead of fetching its own.
    engine->Prefs().DeleteAll();
  }
}

TEST_F(RemoteConfigServiceTest, ARunningExperimentIsReportedOnceAndItsValueKeptAcrossRuns) {
  // Experiment 7 has one variant, 2, which replaces the delay of 45 by 60.
  SetDocument(DocumentData({ParameterData(kDelay, 45)}, {},
                           {ExperimentData(7, 100, {VariantData(2, 100, {VariantParameterData(kDelay, 60)})}, "running",
                                           false, {AcmeSegment()})}));
  StartAndBootstrap();
  EXPECT_EQ(Source().GetValue(kDelay).LongValue(), 60);
  // An ASSERT, because the next check indexes the first request.
  ASSERT_EQ(RequestsTo(kReportPath).size(), 1u);
  EXPECT_NE(RequestsTo(kReportPath)[0].body.find(R"("variants":[{"experiment_id":7,"variant_id":2}])"),
            std::string::npos);

  // Both launches fall within the cache duration, so the config is not fetched again; the stored
  // choice keeps the value at 60 without a second report.
  for (int run = 0; run < 2; ++run) {
    Restart();
    StartAndBootstrap();
    EXPECT_EQ(Source().GetValue(kDelay).LongValue(), 60);
  }
  EXPECT_EQ(RequestsTo(kReportPath).size(), 1u);
  EXPECT_EQ(RequestsTo(kConfigPath).size(), 1u);
  // The stored choice maps the experiment's id to the variant's id.
  EXPECT_EQ(Stored("PRISM/SV"), R"({"7":2})");
}

TEST_F(RemoteConfigServiceTest, ABrokenDocumentLeavesTheDefaultsUntilAFetchAfterTheCacheDurationReplacesIt) {
  Json broken = DocumentData({ParameterData("speed", 1), ParameterData(kDelay, 45, {{1, 60}})});
  // The delay is parameter 1, after "speed" at 0, which is the index the error path below must
  // name.
  broken["remote_config"]["parameters"][1]["conditions"][0]["condition_id"] = nullptr;
  SetDocument(broken);
  StartAndBootstrap();
  EXPECT_EQ(Failure(),
            "[error] RemoteConfig bootstrap failed: KestrelSdk::Prism::PrismDocumentError: "
            "remote_config.parameters[1].conditions[0].condition_id: expected an integer, found null");
  EXPECT_EQ(Source().GetValue(kDelay).LongValue(), 30);

  // Fixed on the service, but the broken cache is fresh: the next launch still runs on defaults.
  SetDocument(DocumentData({ParameterData(kDelay, 45)}));
  Restart();
  StartAndBootstrap();
  EXPECT_EQ(RequestsTo(kConfigPath).size(), 1u);
  EXPECT_NE(Failure(), "");
  EXPECT_EQ(Source().GetValue(kDelay).LongValue(), 30);

  // An hour later the fetch replaces it.
  StoreFetchAge(3601s);
  Restart();
  // Drops the failures of the two earlier launches, as Failure() returns the first match.
  logs.Clear();
  StartAndBootstrap();
  EXPECT_EQ(RequestsTo(kConfigPath).size(), 2u);
  EXPECT_EQ(Failure(), "");
  EXPECT_EQ(Source().GetValue(kDelay).LongValue(), 45);
}

TEST_F(RemoteConfigServiceTest, ASecondBootstrapThatFailsKeepsTheConfigurationOfTheFirst) {
  SetDocument(DocumentData({ParameterData(kDelay, 45)}));
  StartAndBootstrap();
  // Valid JSON, but an array where the stored cache must be an object. The second bootstrap fails
  // on it, and the delay stays at 45 instead of falling back to 30.
  engine->Prefs().SetString("@KESTREL_SDK/PRISM/FC", "[]");
  Bootstrap();
  EXPECT_EQ(Failure(), "[error] RemoteConfig bootstrap failed: std::runtime_error: Stored "
                       "\"@KESTREL_SDK/PRISM/FC\" is not a JSON object");
  EXPECT_EQ(Source().GetValue(kDelay).LongValue(), 45);
}

TEST_F(RemoteConfigServiceTest, ACancelledBootstrapLeavesTheServiceUnreadyAndALaterOneWorks) {
  SetDocument(DocumentData({ParameterData(kDelay, 45)}));
  SetConfigAnswer(PrismTest::Answer::Stall);
  settings.requestTimeoutMs = 5000;
  StartKestrel();
  {
    // Leaving this scope destroys the task while its request is still waiting for an answer, and
    // that is what cancels the bootstrap. The wait inside makes sure that the request has reached
    // the server first.
    Kiln::Task<void> bootstrap = Service().Bootstrap();
    ASSERT_TRUE(PumpUntil([&] { return RequestsTo(kConfigPath).size() == 1; }));
  }
  EXPECT_EQ(engine->Http().PendingCount(), 0u);
  EXPECT_THROW(Service().GetValue(kDelay), std::logic_error);

  SetConfigAnswer(PrismTest::Answer::Serve);
  // The core is still running from before the cancellation, so only the bootstrap is repeated.
  Bootstrap();
  EXPECT_EQ(Service().GetValue(kDelay).LongValue(), 45);
}

TEST_F(RemoteConfigServiceTest, DisposingTheApplicationContainerEndsPrismsRun) {
  SetDocument(DocumentData({ParameterData(kDelay, 45)}));
  StartAndBootstrap();
  // Guards the checks below, which would prove nothing if Prism had never been initialized.
  ASSERT_TRUE(KestrelSdk::Prism::Prism::IsInitialized());
  engine->ProjectContainer().Dispose();
  EXPECT_FALSE(KestrelSdk::Prism::Prism::IsInitialized());
  EXPECT_FALSE(KestrelSdk::Prism::Utils::PrismStorage::IsInitialized());
}

}  // namespace
