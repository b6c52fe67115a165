/*
 * Works out the level to play from the stored stars once, in Start, and ties the button to it.
 * Construct has to come first, as it supplies the game service and the level count that Start
 * reads. With no level or no service the object is switched off before the label, page mark and
 * click listener are set.
 */
#include "ui/level_grid/play_next_widget.h"

#include <string>

#include "configs/game_config.h"
#include "game/game_service.h"
#include "platform/di/container.h"
#include "platform/engine/engine.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/game_object.h"
#include "ui/level_grid/level_grid_manager.h"

namespace UI::LevelGrid {

int32_t PlayNextWidget::NextLevelToPlay(const Kiln::PreferenceStore& prefs, int32_t levelCount) {
  constexpr int32_t kOpeningStars = Game::GameService::kFinishStars;
  // With stored stars 3, 3, 1 the levels 0 and 1 are passed over and the result is 2. A level with
  // no entry reads as 0 stars, and a count of 0 skips the loop and gives -1.
  for (int32_t level = 0; level < levelCount; ++level) {
    // A level opens once the one before it has three stars (the first is always open).
    bool open = level == 0 || prefs.GetInt(Game::GameService::LevelStarsKey(level - 1), 0) >= kOpeningStars;
    if (!open) return -1;
    if (prefs.GetInt(Game::GameService::LevelStarsKey(level), 0) < kOpeningStars) return level;
  }
  return -1;
}

void PlayNextWidget::Construct(Kiln::Container& container) {
  _gameService = container.TryResolve<Game::IGameService>();
  _levelCount = static_cast<int32_t>(container.Resolve<Configs::GameConfig>()->levels.size());
}

void PlayNextWidget::Start() {
  _level = NextLevelToPlay(Kiln::Engine::Current().Prefs(), _levelCount);
  if (_level < 0 || !_gameService) {
    Owner().SetActive(false);
    return;
  }
  // The label counts levels from 1; the 64-bit sum cannot overflow.
  _layout.label->text = "Play " + std::to_string(int64_t{_level} + 1);
  // The division drops the remainder, so the levels of one page share a number; the + 1 matches
  // the indicator's count from 1.
  if (_layout.pageIndicator != nullptr) _layout.pageIndicator->SetMarkedPage(_level / LevelGridManager::kAmountPerPage + 1);
  _layout.button->onClick.AddListener([this] {
    // The level's scene loads in the next frame; a second tap before that starts nothing more.
    if (_started) return;
    _started = true;
    _gameService->TryStartLevel(_level);
  });
}

void PlayNextWidget::RemapReferences(const Kiln::CloneMap& map) {
  _layout.button = map.Map(_layout.button);
  _layout.label = map.Map(_layout.label);
  _layout.pageIndicator = map.Map(_layout.pageIndicator);
}

}  // namespace UI::LevelGrid
