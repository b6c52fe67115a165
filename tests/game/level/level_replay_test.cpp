#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/level_composition.h"
#include "game/game_service.h"
#include "platform/engine/engine.h"
#include "platform/input/scripted_input.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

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
    App::ComposeForLevels(engine, CB_ASSETS_DIR);
    Kiln::Container& project = engine.ProjectContainer();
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
