#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/configs_installer.h"
#include "app/scene_builders.h"
#include "app/scenes/scene_loader.h"
#include "app/scenes/scenes_service_installer.h"
#include "game/game_service.h"
#include "game/game_service_installer.h"
#include "platform/di/signal_bus_installer.h"
#include "platform/engine/engine.h"
#include "platform/input/scripted_input.h"
#include "services/audio/audio_service_installer.h"
#include "services/settings/settings_service_installer.h"
#include "services/vibration/vibration_service_installer.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"
#include "ui/web_pages_settings.h"

namespace LevelTests {
namespace {

struct RunRecord {
  std::vector<std::string> log;
  std::vector<int32_t> stored;
};

// One headless run of a shipped level with the game's own services and configuration: the level
// asked for through the game service, the input file played from that moment, the stored
// progress read back at the end.
RunRecord PlayShippedLevel(int level, const std::filesystem::path& input, uint64_t seed) {
  TestSupport::TempDir dir;
  RunRecord record;
  {
    TestSupport::LogCapture log;
    Kiln::EngineOptions options;
    options.dataDir = dir.Path();
    options.seed = seed;
    Kiln::Engine engine(options);
    Kiln::Container& project = engine.ProjectContainer();
    project.BindInstance(std::make_shared<App::SceneLoader>(engine.Scenes()));
    project.BindInstance(std::make_shared<UI::WebPagesSettings>(UI::WebPagesSettings{"https://example.org"}));
    App::ConfigsInstaller::Load(CB_ASSETS_DIR, engine.Audio()).Install(project);
    Kiln::SignalBusInstaller::Install(project);
    Services::Vibration::VibrationServiceInstaller::Install(project);
    Services::Audio::AudioServiceInstaller::Install(project);
    Services::Settings::SettingsServiceInstaller::Install(project);
    Game::GameServiceInstaller::Install(project);
    App::ScenesServiceInstaller::Install(project);
    App::RegisterScenes(engine.Scenes());
    project.ResolveEager();
    project.Resolve<Game::IGameService>()->TryStartLevel(level);
    engine.Input().Play(Kiln::ScriptedInput::LoadFile(input));
    engine.Advance(20.0);
    for (const std::string& key : {Game::GameService::LevelStarsKey(level), std::string(Game::GameService::kPlayerScoreKey),
                                   std::string(Game::GameService::kLevelIndexKey),
                                   std::string(Game::GameService::kLastSelectedLevelKey)}) {
      record.stored.push_back(engine.Prefs().GetInt(key, -1));
    }
    record.log = log.Lines();
  }
  return record;
}

TEST(LevelReplayTest, SameLevelSeedAndInputGiveTheSameLogAndStoredValues) {
  constexpr int kLevel = 11;
  const std::filesystem::path input = std::filesystem::path(CB_ASSETS_DIR) / "levels" / "level_011.drag.json";
  RunRecord first = PlayShippedLevel(kLevel, input, 7);
  RunRecord second = PlayShippedLevel(kLevel, input, 7);
  EXPECT_EQ(first.log, second.log);
  EXPECT_EQ(first.stored, second.stored);
  // The run did play the level: its recorded drag wins it.
  ASSERT_FALSE(first.stored.empty());
  EXPECT_EQ(first.stored[0], 3);
  EXPECT_GT(first.log.size(), 10u);
}

}  // namespace
}  // namespace LevelTests
