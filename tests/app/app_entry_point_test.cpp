#include <gtest/gtest.h>

#include "app/app_entry_point.h"
#include "app/app_entry_point_installer.h"
#include "app/scene_builders.h"
#include "configs/game_config.h"
#include "platform/di/signal_bus_installer.h"
#include "support/test_engine.h"

using namespace App;

namespace {

class AppEntryPointTest : public ::testing::Test {
 protected:
  AppEntryPointTest() {
    RegisterScenes(engine->Scenes());
    // The level grid lists the configured levels: here none.
    engine->ProjectContainer().BindInstance(std::make_shared<Configs::GameConfig>());
    bus->DeclareSignal<AppBootstrappedSignal>(true);
  }
  std::string ActiveScene() { return engine->Scenes().ActiveScene()->Name(); }

  TestSupport::TestEngine engine;
  std::shared_ptr<SceneLoader> loader = std::make_shared<SceneLoader>(engine->Scenes());
  std::shared_ptr<Kiln::SignalBus> bus = std::make_shared<Kiln::SignalBus>();
};

}  // namespace

TEST_F(AppEntryPointTest, TheSignalReplacesEveryLoadedSceneWithTheLevelGrid) {
  engine->Scenes().RegisterScene("Other", 9, [](Kiln::Scene&, Kiln::Container&) {});
  loader->LoadSceneAsync("Other", Kiln::LoadSceneMode::Single);
  loader->LoadSceneAsync("LevelGrid", Kiln::LoadSceneMode::Additive);
  engine->RunFrame();
  AppEntryPoint entryPoint(loader, bus);
  bus->Fire(AppBootstrappedSignal{});
  EXPECT_EQ(engine->Scenes().LoadedScenes().size(), 2u) << "the load is performed in the next frame";
  engine->RunFrame();
  ASSERT_EQ(engine->Scenes().LoadedScenes().size(), 1u);
  EXPECT_EQ(ActiveScene(), "LevelGrid");
  entryPoint.LateDispose();
}

TEST_F(AppEntryPointTest, LateDisposeRemovesExactlyItsOwnHandler) {
  int others = 0;
  Kiln::Subscription other =
      bus->Subscribe<AppBootstrappedSignal>([&](const AppBootstrappedSignal&) { ++others; });
  auto entryPoint = std::make_shared<AppEntryPoint>(loader, bus);
  EXPECT_EQ(bus->SubscriberCount<AppBootstrappedSignal>(), 2u);

  entryPoint->LateDispose();
  entryPoint->LateDispose();
  EXPECT_EQ(bus->SubscriberCount<AppBootstrappedSignal>(), 1u);
  bus->Fire(AppBootstrappedSignal{});
  EXPECT_EQ(others, 1);
  engine->RunFrame();
  EXPECT_TRUE(engine->Scenes().LoadedScenes().empty()) << "the disposed entry point loaded nothing";

  other.Reset();
  EXPECT_NO_THROW(bus->Fire(AppBootstrappedSignal{}));
}

TEST_F(AppEntryPointTest, TheBootstrapSceneCreatesTheEntryPointAndDisposesItWithTheScene) {
  engine->ProjectContainer().BindInstance(loader);
  Kiln::SignalBusInstaller::Install(engine->ProjectContainer());
  auto projectBus = engine->ProjectContainer().Resolve<Kiln::SignalBus>();
  projectBus->DeclareSignal<AppBootstrappedSignal>(true);

  loader->LoadSceneAsync("Bootstrap", Kiln::LoadSceneMode::Single);
  engine->RunFrame();
  EXPECT_EQ(projectBus->SubscriberCount<AppBootstrappedSignal>(), 1u) << "subscribed while the scene was built";

  projectBus->Fire(AppBootstrappedSignal{});
  engine->RunFrame();
  EXPECT_EQ(ActiveScene(), "LevelGrid");
  EXPECT_EQ(projectBus->SubscriberCount<AppBootstrappedSignal>(), 0u);
}
