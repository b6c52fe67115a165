/*
 * Drives GameService through starting, finishing, restarting and replaying levels, and checks the
 * two places where its effects show: the scene loads it asks for and the progress keys in the
 * engine's preferences. A fake scenes service records each load instead of performing it. The
 * service holds the current level in memory and stores progress when a level is finished, and the
 * two differ: after a finish the current level is already the next one, while level_index names
 * the finished one. Some tests therefore build a new service on stored keys, once on those written
 * by another process.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "game/game_service.h"
#include "game/game_service_installer.h"
#include "platform/prefs/preference_store.h"
#include "support/test_engine.h"

using namespace Game;
using App::Scene;
using Configs::Level::LevelConfig;

namespace {

// Records the scene loads it is asked for, with the LevelConfig the extra bindings bind.
class FakeScenesService : public App::IScenesService {
 public:
  struct Load {
    Scene scene;
    Kiln::LoadSceneMode mode;
    std::shared_ptr<LevelConfig> level;
  };
  void LoadScene(Scene scene, Kiln::LoadSceneMode mode, Kiln::ExtraBindings extraBindings) override {
    std::shared_ptr<LevelConfig> level;
    // The bindings run in a throwaway container, which shows the LevelConfig the scene would have
    // been given; with no bindings, or none for a LevelConfig, level stays null.
    if (extraBindings) {
      Kiln::Container container;
      extraBindings(container);
      level = container.TryResolve<LevelConfig>();
    }
    loads.push_back({scene, mode, level});
  }
  Kiln::Task<void> UnloadScene(Scene, std::function<void()>) override { return Kiln::CompletedTask(); }
  std::vector<Load> loads;
};

std::shared_ptr<Configs::GameConfig> ConfigWithLevels(int count) {
  auto config = std::make_shared<Configs::GameConfig>();
  config->spawnBallsCount = 8;
  // Each level is its own object, so comparing pointers tells which index a load was made for.
  for (int i = 0; i < count; ++i) config->levels.push_back(std::make_shared<LevelConfig>());
  return config;
}

class GameServiceTest : public ::testing::Test {
 protected:
  // Made on demand, so that a test can first seed the preferences or change the config the service
  // starts from.
  std::unique_ptr<GameService> NewService() { return std::make_unique<GameService>(scenes, config); }
  Kiln::PreferenceStore& Prefs() { return engine->Prefs(); }

  TestSupport::TestEngine engine;
  std::shared_ptr<FakeScenesService> scenes = std::make_shared<FakeScenesService>();
  std::shared_ptr<Configs::GameConfig> config = ConfigWithLevels(5);
};

}  // namespace

TEST_F(GameServiceTest, AFreshInstallStartsAtTheFirstLevelWithNoStars) {
  auto service = NewService();
  EXPECT_EQ(service->CurrentLevel(), 0);
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(Prefs().HasKey(GameService::LevelStarsKey(i)));
  // A missing key reads as 0 when no default is given, so an unplayed level has no stars.
  EXPECT_EQ(Prefs().GetInt("level_stars_0"), 0);
}

TEST_F(GameServiceTest, FinishingLevelTwoWritesTheProgressKeys) {
  auto service = NewService();
  service->TryStartLevel(2);
  service->FinishLevel();
  EXPECT_EQ(Prefs().GetInt("level_stars_2", -1), 3);
  EXPECT_EQ(Prefs().GetInt("player_score", -1), 14);
  EXPECT_EQ(Prefs().GetInt("level_index", -1), 2);
  EXPECT_EQ(Prefs().GetInt("last_selected_level", -1), 2);
  // In memory the service has moved on to level 3, though the keys above still name level 2.
  EXPECT_EQ(service->CurrentLevel(), 3);
  EXPECT_FALSE(Prefs().HasKey("level_stars_3"));
}

TEST_F(GameServiceTest, EveryFinishLeavesThreeStarsAndAddsFourteen) {
  Prefs().SetInt("level_stars_1", 1);
  Prefs().SetInt("player_score", 100);
  auto service = NewService();
  for (int attempt = 0; attempt < 2; ++attempt) {
    service->TryStartLevel(1);
    service->FinishLevel();
  }
  // The stars are overwritten, not added up, so the seeded 1 becomes 3 and stays there; the score
  // does add up, 100 plus two finishes of 14 giving 128.
  EXPECT_EQ(Prefs().GetInt("level_stars_1"), 3);
  EXPECT_EQ(Prefs().GetInt("player_score"), 128);
}

TEST_F(GameServiceTest, StartingALevelLoadsTheLevelSceneWithThatLevelsConfig) {
  auto service = NewService();
  service->TryStartLevel(3);
  ASSERT_EQ(scenes->loads.size(), 1u);
  EXPECT_EQ(scenes->loads[0].scene, Scene::Level);
  EXPECT_EQ(scenes->loads[0].mode, Kiln::LoadSceneMode::Single);
  EXPECT_EQ(scenes->loads[0].level, config->levels[3]);
  EXPECT_EQ(service->CurrentLevel(), 3);
}

TEST_F(GameServiceTest, RestartReloadsTheSameLevelWithTheSameConfig) {
  auto service = NewService();
  service->TryStartLevel(1);
  service->RestartLevel();
  ASSERT_EQ(scenes->loads.size(), 2u);
  EXPECT_EQ(scenes->loads[1].scene, Scene::Level);
  EXPECT_EQ(scenes->loads[1].level, scenes->loads[0].level);
  EXPECT_EQ(scenes->loads[1].level, config->levels[1]);
}

TEST_F(GameServiceTest, NextLevelAfterAFinishStartsTheFollowingLevel) {
  auto service = NewService();
  service->TryStartLevel(0);
  service->FinishLevel();
  service->TryStartNextLevel();
  EXPECT_EQ(scenes->loads.back().level, config->levels[1]);
}

TEST_F(GameServiceTest, AnIndexOutsideTheLevelsReturnsToTheLevelGrid) {
  auto service = NewService();
  service->TryStartLevel(4);
  service->FinishLevel();
  // Finishing level 4, the last of five, made the index 5, which has no level, so this call
  // already goes to the grid. With the first start and the three calls below, that makes five
  // loads.
  service->TryStartNextLevel();
  for (int index : {5, 99, -1}) service->TryStartLevel(index);
  ASSERT_EQ(scenes->loads.size(), 5u);
  for (size_t i = 1; i < scenes->loads.size(); ++i) {
    EXPECT_EQ(scenes->loads[i].scene, Scene::LevelGrid);
    EXPECT_EQ(scenes->loads[i].level, nullptr);
  }
  EXPECT_EQ(service->CurrentLevel(), 5) << "the index is only taken for a real level";
}

TEST_F(GameServiceTest, TheStoredLastSelectedLevelLagsOneBehindAfterAFinish) {
  auto service = NewService();
  service->TryStartLevel(0);
  service->FinishLevel();
  service->TryStartLevel(0);
  service->FinishLevel();
  EXPECT_EQ(Prefs().GetInt("last_selected_level"), 1) << "max(1 in memory, 0 finished)";
  EXPECT_EQ(Prefs().GetInt("level_index"), 0);
}

TEST_F(GameServiceTest, TheInstallerBindsAnEagerSingleUnderItsTypeAndContract) {
  Kiln::Container container;
  container.Bind<FakeScenesService>().As<App::IScenesService>().FromInstance(scenes);
  container.BindInstance(config);
  GameServiceInstaller::Install(container);
  container.ResolveEager();
  EXPECT_EQ(container.Resolve<IGameService>().get(), container.Resolve<GameService>().get());
}

TEST_F(GameServiceTest, ProgressWrittenByOneProcessIsReadByTheNext) {
  std::filesystem::path dir = engine.DataDir().Path() / "shared";
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    int code = 1;
    {
      Kiln::EngineOptions options;
      options.dataDir = dir;
      Kiln::Engine childEngine(options);
      GameService service(scenes, config);
      service.TryStartLevel(2);
      service.FinishLevel();
      code = 0;
    }
    // _exit runs no destructors and none of the exit work inherited through the fork, so the block
    // above has to end first to close the child's engine.
    _exit(code);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);

  auto store = Kiln::PreferenceStore::Open(dir / Kiln::Engine::kPreferenceFileName);
  EXPECT_EQ(store->GetInt("level_stars_2"), 3);
  EXPECT_EQ(store->GetInt("player_score"), 14);
  Kiln::EngineOptions options;
  options.dataDir = dir;
  Kiln::Engine next(options);
  // The fixture's own preferences are still empty and would give 0, so the 2 comes from the shared
  // folder. It is the stored level, not the 3 that the child's service had reached in memory.
  EXPECT_EQ(GameService(scenes, config).CurrentLevel(), 2);
}

TEST_F(GameServiceTest, ALevelWhoseFileIsBrokenIsNotStarted) {
  // The index is in range but its entry is null; the start then falls back to the grid, as for an
  // index outside the levels, and the current level stays 1.
  config->levels[2] = nullptr;
  auto service = NewService();
  service->TryStartLevel(1);
  service->TryStartLevel(2);
  ASSERT_EQ(scenes->loads.size(), 2u);
  EXPECT_EQ(scenes->loads[1].scene, Scene::LevelGrid);
  EXPECT_EQ(service->CurrentLevel(), 1);
}

TEST_F(GameServiceTest, ReplayingAnEarlierLevelNeverMovesTheHighestReachedLevelBack) {
  struct Case {
    int levelIndex;
    int lastSelected;
    int replayed;
  };
  for (const Case& c : {Case{2, 4, 0}, Case{2, 4, 3}, Case{0, 3, 1}, Case{1, 2, 2}}) {
    Prefs().SetInt(GameService::kLevelIndexKey, c.levelIndex);
    Prefs().SetInt(GameService::kLastSelectedLevelKey, c.lastSelected);
    auto service = NewService();
    service->TryStartLevel(c.replayed);
    service->FinishLevel();
    EXPECT_EQ(Prefs().GetInt(GameService::kLastSelectedLevelKey, -1), c.lastSelected)
        << "replaying " << c.replayed << " with last selected " << c.lastSelected;
    service->TryStartNextLevel();
    service->FinishLevel();
    // At least, not equal: in the last case level 2 is replayed with 2 as the highest, so the next
    // level played is 3 and may raise the key.
    EXPECT_GE(Prefs().GetInt(GameService::kLastSelectedLevelKey, -1), c.lastSelected);
  }
}
