#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/scenes/scenes_service_interface.h"
#include "configs/game_config.h"
#include "game/game_service_interface.h"
#include "platform/prefs/preference_store.h"

namespace Game {

// Keeps the progress in the engine's preference store under the keys below and changes scenes
// through the scene service. Lives in the application container, so it outlives the scenes it
// loads.
class GameService final : public IGameService {
 public:
  static constexpr const char* kLevelIndexKey = "level_index";
  static constexpr const char* kLastSelectedLevelKey = "last_selected_level";
  static constexpr const char* kLevelStarsKeyPrefix = "level_stars_";
  static constexpr const char* kPlayerScoreKey = "player_score";
  static constexpr int32_t kFinishScore = 14;
  static constexpr int32_t kFinishStars = 3;

  static std::string LevelStarsKey(int32_t levelIndex) { return kLevelStarsKeyPrefix + std::to_string(levelIndex); }

  GameService(std::shared_ptr<App::IScenesService> scenesService, std::shared_ptr<Configs::GameConfig> gameConfig);

  int32_t CurrentLevel() const override { return _currentLevel; }
  // An index past the last level (or below the first) returns to the level grid instead.
  void TryStartLevel(int32_t levelIndex) override;
  void TryStartNextLevel() override;
  void FinishLevel() override;
  void RestartLevel() override;
  void ExitLevel() override;

 private:
  int32_t _lastSelectedMaxLevel;
  int32_t _currentLevel;
  std::shared_ptr<App::IScenesService> _scenesService;
  std::shared_ptr<Configs::GameConfig> _gameConfig;
  Kiln::PreferenceStore& _prefs;
};

}  // namespace Game
