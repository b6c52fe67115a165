/*
 * Decides from stored progress whether the closing modal is due. Construct must run first, since
 * Start needs its navigator and level count. Start then checks the last level's stars and queues
 * the modal with the star total, the highest possible total and the stored score.
 */
#include "ui/level_grid/game_ending.h"

#include <algorithm>

#include "configs/game_config.h"
#include "game/game_service.h"
#include "platform/core/log.h"
#include "platform/di/container.h"
#include "platform/engine/engine.h"
#include "ui/modals/game_complete_modal.h"
#include "ui/navigators_id.h"

namespace UI::LevelGrid {

int32_t GameEnding::TotalStars(const Kiln::PreferenceStore& prefs, int32_t levelCount) {
  int32_t total = 0;
  for (int32_t level = 0; level < levelCount; ++level) {
    // The clamp keeps odd stored values from skewing the total: 3, 7 and -1 add up to 3 + 3 + 0 =
    // 6.
    total += std::clamp(prefs.GetInt(Game::GameService::LevelStarsKey(level), 0), 0, Game::GameService::kFinishStars);
  }
  return total;
}

void GameEnding::Construct(Kiln::Container& container) {
  _navigator = container.Resolve<Corvel::Navigation::Queue::QueueNavigator>(UI::NavigatorsId::Modals);
  _levelCount = static_cast<int32_t>(container.Resolve<Configs::GameConfig>()->levels.size());
}

void GameEnding::Start() {
  Kiln::PreferenceStore& prefs = Kiln::Engine::Current().Prefs();
  // With no levels, the last level's index below would be -1.
  if (_levelCount == 0 || prefs.GetInt(kShownKey, 0) != 0) return;
  const int32_t lastStars = prefs.GetInt(Game::GameService::LevelStarsKey(_levelCount - 1), 0);
  if (lastStars < Game::GameService::kFinishStars) return;
  // Stored as soon as the modal is due, so the next opening of the grid returns early.
  prefs.SetInt(kShownKey, 1);
  Kiln::Log::Info("Every level finished");
  _navigator->Enqueue<Modals::GameCompleteModal>()->Initialize(
      TotalStars(prefs, _levelCount), Game::GameService::kFinishStars * _levelCount,
      prefs.GetInt(Game::GameService::kPlayerScoreKey, 0));
}

}  // namespace UI::LevelGrid
