/*
 * Keeps the current level index and the saved progress, and turns requests to play or leave into
 * scene loads. Starts go through TryStartLevel, which falls back to the level grid when the index
 * has no usable level. TryStartNextLevel and RestartLevel make the same call: FinishLevel moves
 * the index one on, so whether it has run decides which level they load.
 */
#include "game/game_service.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/engine/engine.h"

namespace Game {

GameService::GameService(std::shared_ptr<App::IScenesService> scenesService,
                         std::shared_ptr<Configs::GameConfig> gameConfig)
    : _scenesService(std::move(scenesService)),
      _gameConfig(std::move(gameConfig)),
      _prefs(Kiln::Engine::Current().Prefs()) {
  _currentLevel = _prefs.GetInt(kLevelIndexKey, 0);
  _lastSelectedMaxLevel = _prefs.GetInt(kLastSelectedLevelKey, 0);
}

void GameService::TryStartLevel(int32_t levelIndex) {
  int32_t count = static_cast<int32_t>(_gameConfig->levels.size());
  // Stored indices are not validated; a negative one must not index the list either.
  if (levelIndex >= count || levelIndex < 0) {
    ExitLevel();
    return;
  }
  std::shared_ptr<Configs::Level::LevelConfig> level = _gameConfig->levels[levelIndex];
  if (!level) {
    // Back to the level grid, as for an index past the end: the player is never left stuck.
    Kiln::Log::Error("Level " + std::to_string(levelIndex + 1) + " cannot be started: its file is broken");
    ExitLevel();
    return;
  }
  // Set only once the level is known to exist, so a refused start leaves the index alone.
  _currentLevel = levelIndex;
  Kiln::Log::Info("Starting level " + std::to_string(levelIndex + 1));
  // The callback holds its own shared pointer, which keeps the level alive until it is bound.
  _scenesService->LoadScene(App::Scene::Level, Kiln::LoadSceneMode::Single,
                            [level](Kiln::Container& container) { container.BindInstance(level); });
}

void GameService::TryStartNextLevel() { TryStartLevel(_currentLevel); }

void GameService::RestartLevel() { TryStartLevel(_currentLevel); }

void GameService::FinishLevel() {
  _prefs.SetInt(LevelStarsKey(_currentLevel), kFinishStars);
  _prefs.SetInt(kPlayerScoreKey, _prefs.GetInt(kPlayerScoreKey, 0) + kFinishScore);
  if (_currentLevel <= static_cast<int32_t>(_gameConfig->levels.size())) _prefs.SetInt(kLevelIndexKey, _currentLevel);
  // Replaying an early level cannot lower the mark: with a mark of 5, finishing index 2 stores 5.
  _prefs.SetInt(kLastSelectedLevelKey, std::max(_lastSelectedMaxLevel, _currentLevel));
  _currentLevel = _currentLevel + 1;
  _lastSelectedMaxLevel = std::max(_currentLevel, _lastSelectedMaxLevel);
}

void GameService::ExitLevel() {
  _scenesService->LoadScene(App::Scene::LevelGrid, Kiln::LoadSceneMode::Single);
}

}  // namespace Game
