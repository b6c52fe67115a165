/*
 * Drives the application's start-up on a test engine with service doubles and checks how far it
 * gets, in what order, and on which scene it ends. A test first arranges the doubles' gates or
 * failures, then starts the application, then runs frames, since no step runs before the first
 * frame. Progress is read back from the captured log, while the bootstrapped signal and the active
 * scene tell whether the end was reached. The Firebase state and the list of unhandled errors
 * outlive a single test, so they are cleared around each use.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/app_bootstrapped_signal.h"
#include "app/application.h"
#include "app/bootstrap_service_installer.h"
#include "app/scenes/scenes_service_installer.h"
#include "app/configs_installer.h"
#include "app/scene_builders.h"
#include "app/services_installer.h"
#include "bootstrap_doubles.h"
#include "game/game_service_installer.h"
#include "platform/di/signal_bus.h"
#include "platform/di/signal_bus_installer.h"
#include "platform/vendor/firebase/firebase_app.h"
#include "support/log_capture.h"
#include "support/test_engine.h"

using namespace AppTests;
using Kiln::Firebase::DependencyStatus;
using Kiln::Firebase::FirebaseApp;

namespace {

// The tests compare against prefixes of this list, so the position of an entry matters: the first
// 3 end at the app state, the first 7 at the kestrel initialize, and all 8 include analytics.
// Adding or moving an entry changes those counts in the tests below.
const std::vector<std::string> kFullSequence = {
    "[info] step app session",
    "[info] step settings",
    "[info] step app state",
    "[info] Firebase deps checked and fixed",
    "[info] Firebase app [DEFAULT] created",
    "[info] step kestrel getter",
    "[info] step kestrel initialize",
    "[info] step analytics",
};

class BootstrapSequenceTest : public ::testing::Test {
 protected:
  // The members are already built when this body runs, so the engine can take the scenes here,
  // before a test calls Start.
  BootstrapSequenceTest() {
    FirebaseApp::Reset();
    Kiln::Log::ClearUnhandledErrors();
    App::RegisterScenes(engine->Scenes());
  }
  ~BootstrapSequenceTest() override {
    FirebaseApp::Reset();
    Kiln::Log::ClearUnhandledErrors();
  }

  // Composes the application container with the doubles and starts the application; a test
  // subscriber counts AppBootstrappedSignal.
  void Start() {
    // A failed assertion in this helper returns from the helper only. The calling test goes on
    // with a null bus and no subscription.
    App::ConfigsInstaller configs(TestAnalyticsConfig(), std::make_shared<Configs::GameConfig>());
    // The shell's own rows of the composition; the doubles stand for every other service.
    ASSERT_TRUE(application.Start([&](Kiln::Container& c) {
      configs.Install(c);
      doubles.Install(c);
      Kiln::SignalBusInstaller::Install(c);
      App::BootstrapServiceInstaller::Install(c);
      Game::GameServiceInstaller::Install(c);
      App::ScenesServiceInstaller::Install(c);
    }));
    // The bus is bound by the callback above, so it can be resolved only once the application has
    // started. Subscribing here, before any frame, ensures that a signal sent in the first frame
    // is counted.
    bus = engine->ProjectContainer().Resolve<Kiln::SignalBus>();
    _subscription = bus->Subscribe<App::AppBootstrappedSignal>([this](const App::AppBootstrappedSignal&) { ++signals; });
  }

  std::vector<std::string> Steps() const {
    std::vector<std::string> steps;
    for (const auto& line : log.Lines()) {
      // Firebase lines are kept at any log level. A failed dependency check therefore adds its
      // [error] line here, and the result no longer matches kFullSequence.
      if (line.starts_with("[info] step") || line.find("Firebase") != std::string::npos) steps.push_back(line);
    }
    return steps;
  }
  std::string ActiveScene() { return engine->Scenes().ActiveScene()->Name(); }
  size_t SceneCount() { return engine->Scenes().LoadedScenes().size(); }

  // Members are destroyed in reverse order: the subscription goes before the bus pointer, the
  // application before the engine it refers to, and the log capture last.
  TestSupport::LogCapture log;
  TestSupport::TestEngine engine;
  App::Application application{*engine};
  BootstrapDoubles doubles;
  std::shared_ptr<Kiln::SignalBus> bus;
  int signals = 0;
  Kiln::Subscription _subscription;
};

}  // namespace

TEST_F(BootstrapSequenceTest, StepsThatCompleteAtOnceRunTheWholeSequenceInsideInitialize) {
  Start();
  EXPECT_TRUE(Steps().empty()) << "nothing runs before the bootstrap scene is built";
  engine->RunFrame();  // builds the bootstrap scene, then the application's initialize hooks

  EXPECT_EQ(Steps(), kFullSequence);
  EXPECT_EQ(signals, 1);
  EXPECT_EQ(engine->Loop().TargetFrameRate(), 60);
  EXPECT_EQ(doubles.kestrel->token, "kestrel-android");
  // Stops the test here if no getter was handed over, because the next line calls it.
  ASSERT_TRUE(doubles.kestrel->getter);
  EXPECT_EQ(doubles.kestrel->getter(), "af-device-1");
  EXPECT_EQ(ActiveScene(), "Bootstrap");

  engine->RunFrame();  // the entry point's load replaces the bootstrap scene
  EXPECT_EQ(ActiveScene(), "LevelGrid");
  EXPECT_EQ(SceneCount(), 1u);
  // The one subscriber left is the fixture's own from Start.
  EXPECT_EQ(bus->SubscriberCount<App::AppBootstrappedSignal>(), 1u) << "the entry point has unsubscribed";
  EXPECT_TRUE(Kiln::Log::UnhandledErrors().empty());
}

TEST_F(BootstrapSequenceTest, EachAwaitedStepCompletesBeforeTheNextBegins) {
  // An unset gate holds its step open until the test completes it. Both gates must be in place
  // before the first frame, or the steps would run straight through.
  doubles.appState->control.gate = std::make_shared<Kiln::CompletionSource<void>>();
  doubles.analytics->control.gate = std::make_shared<Kiln::CompletionSource<void>>();
  FirebaseApp::SetDependencyCheckResult(DependencyStatus::Available, 3);
  Start();
  engine->Advance(0.5);
  // Half a second of frames gets no further than the app state entry, so it is the gate that holds
  // the sequence and not a lack of frames.
  EXPECT_EQ(Steps(), std::vector<std::string>(kFullSequence.begin(), kFullSequence.begin() + 3));

  doubles.appState->control.gate->SetResult();
  engine->RunFrame();
  engine->RunFrame();
  EXPECT_EQ(Steps().size(), 3u) << "the dependency check takes three frames";
  engine->RunFrame();
  engine->Advance(0.5);
  EXPECT_EQ(Steps(), kFullSequence);
  EXPECT_EQ(signals, 0) << "analytics has not finished starting";

  // No frame runs between this call and the check below, so the rest of the sequence has to
  // continue inside SetResult itself.
  doubles.analytics->control.gate->SetResult();
  EXPECT_EQ(signals, 1);
  engine->Advance(0.1);
  EXPECT_EQ(ActiveScene(), "LevelGrid");
}

TEST_F(BootstrapSequenceTest, AFailedFirebaseDependencyCheckIsLoggedAndTheSequenceGoesOn) {
  FirebaseApp::SetDependencyCheckResult(DependencyStatus::UnavilableMissing);
  Start();
  engine->RunFrame();
  EXPECT_TRUE(log.Contains("[error] Could not resolve all Firebase dependencies: UnavilableMissing"));
  EXPECT_FALSE(log.Contains("[info] Firebase deps checked and fixed"));
  // The app instance is created even though the check failed, which is what lets the later steps
  // run.
  EXPECT_NE(FirebaseApp::DefaultInstance(), nullptr);
  EXPECT_EQ(signals, 1);
  engine->RunFrame();
  EXPECT_EQ(ActiveScene(), "LevelGrid");
}

namespace {
struct FailureCase {
  // Becomes the suffix of the test's name, so it may hold only letters, digits and underscores and
  // must be unique in the suite.
  const char* name;
  std::function<void(BootstrapDoubles&)> arrange;
  size_t stepsRun;  // entries of kFullSequence that ran
  bool firebaseStarted;
};
}  // namespace

class BootstrapFailureTest : public BootstrapSequenceTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(BootstrapFailureTest, AFailingStepEndsTheSequenceAndTheAppStaysOnTheBootstrapScene) {
  GetParam().arrange(doubles);
  Start();
  engine->Advance(1.0);
  // Only the AppStateFailsLater case sets this gate. Its step has by then been pending for a
  // second, so the failure arrives through a resumed wait and not from the first call.
  if (doubles.appState->control.gate) doubles.appState->control.gate->SetException(
      std::make_exception_ptr(std::runtime_error("app state failed")));
  engine->Advance(1.0);

  // A step that fails still counts, as its line is logged before the failure. Settings throwing
  // gives 2 entries: the app session and the settings.
  EXPECT_EQ(Steps(), std::vector<std::string>(kFullSequence.begin(), kFullSequence.begin() + GetParam().stepsRun));
  EXPECT_EQ(FirebaseApp::DefaultInstance() != nullptr, GetParam().firebaseStarted);
  EXPECT_EQ(signals, 0);
  EXPECT_EQ(ActiveScene(), "Bootstrap");
  EXPECT_EQ(SceneCount(), 1u);
  // Exactly one error means that the failure is neither swallowed nor reported twice. The
  // assertion also guards the index on the next line.
  ASSERT_EQ(Kiln::Log::UnhandledErrors().size(), 1u);
  EXPECT_NE(Kiln::Log::UnhandledErrors()[0].find("failed"), std::string::npos);
}

// The last two values of each case go together: Firebase starts after entry 3, so the cases that
// stop at 2 or 3 expect no instance, and those that reach 7 or 8 expect one.
INSTANTIATE_TEST_SUITE_P(
    Steps, BootstrapFailureTest,
    ::testing::Values(
        FailureCase{"SettingsThrows", [](BootstrapDoubles& d) { d.settings->control.fail = true; }, 2, false},
        FailureCase{"AppStateFailsAtOnce", [](BootstrapDoubles& d) { d.appState->control.fail = true; }, 3, false},
        FailureCase{"AppStateFailsLater",
                    [](BootstrapDoubles& d) {
                      d.appState->control.gate = std::make_shared<Kiln::CompletionSource<void>>();
                    },
                    3, false},
        FailureCase{"KestrelInitializeFails", [](BootstrapDoubles& d) { d.kestrel->control.fail = true; }, 7, true},
        FailureCase{"AnalyticsFails", [](BootstrapDoubles& d) { d.analytics->control.fail = true; }, 8, true}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// Calls the application directly instead of the fixture's Start, because here the start must
// return false. The bus stays null and must not be used.
TEST_F(BootstrapSequenceTest, AMissingServiceIsReportedAndTheAppStaysOnTheBootstrapScene) {
  App::ConfigsInstaller configs(TestAnalyticsConfig(), std::make_shared<Configs::GameConfig>());
  EXPECT_FALSE(application.Start([&](Kiln::Container& c) {
    configs.Install(c);
    App::ServicesInstaller::Install(c);
  }));
  engine->Advance(0.5);
  // The search result is compared with a later call of Lines(), which works only while both calls
  // refer to the same container and no line is added in between. The prefix leaves open which
  // service is reported first.
  auto failed = std::find_if(log.Lines().begin(), log.Lines().end(), [](const std::string& line) {
    return line.starts_with("[error] Bootstrap failed: no binding for ");
  });
  EXPECT_NE(failed, log.Lines().end());
  EXPECT_EQ(ActiveScene(), "Bootstrap");
  EXPECT_EQ(FirebaseApp::DefaultInstance(), nullptr);
}

TEST_F(BootstrapSequenceTest, ASceneAskedForBeforeTheFirstFrameDoesNotKeepTheSequenceFromStarting) {
  Start();
  // As the game binary's --level does: the level scene is asked for right after the start.
  engine->Scenes().LoadSceneAsync("LevelGrid", Kiln::LoadSceneMode::Single);
  engine->RunFrame();  // builds the bootstrap scene and at once replaces it
  EXPECT_EQ(ActiveScene(), "LevelGrid");
  EXPECT_EQ(Steps(), kFullSequence);
  EXPECT_EQ(signals, 1);
  EXPECT_TRUE(Kiln::Log::UnhandledErrors().empty());
}

// Uses no fixture, because the fixture's constructor would register the real scenes. This test
// registers a Bootstrap scene of its own whose builder throws.
TEST(BootstrapSceneTest, ABootstrapSceneThatCannotBeBuiltIsReportedAndNoSequenceRuns) {
  TestSupport::LogCapture log;
  TestSupport::TestEngine engine;
  engine->Scenes().RegisterScene("Bootstrap", 0, [](Kiln::Scene&, Kiln::Container&) {
    throw std::runtime_error("no entry point template");
  });
  App::Application application{*engine};
  BootstrapDoubles doubles;
  App::ConfigsInstaller configs(TestAnalyticsConfig(), std::make_shared<Configs::GameConfig>());
  // The start still succeeds, since the scene is not built until a frame runs. The failure shows
  // up only in the log after the advance below.
  ASSERT_TRUE(application.Start([&](Kiln::Container& c) {
    configs.Install(c);
    doubles.Install(c);
    Kiln::SignalBusInstaller::Install(c);
    App::BootstrapServiceInstaller::Install(c);
  }));
  engine->Advance(0.5);
  EXPECT_TRUE(log.Contains("[error] Bootstrap failed: the bootstrap scene could not be built: no entry point template"));
  EXPECT_FALSE(log.Contains("[info] step app session"));
  // No fixture destructor does this here, and errors left behind would be seen by whatever test
  // next reads the list in this process.
  Kiln::Log::ClearUnhandledErrors();
}
