/*
 * Shows the stored player score in a text once at start and adds a fixed amount to the stored
 * value on request; adding does not touch the text.
 */
#include "game/level/player_scores_widget.h"

#include <string>

#include "game/game_service.h"
#include "platform/engine/engine.h"
#include "platform/scene/clone_map.h"

namespace App::Level {

void PlayerScoresWidget::Start() {
  _scoreText->text = std::to_string(Kiln::Engine::Current().Prefs().GetInt(Game::GameService::kPlayerScoreKey, 0));
}

// A missing key counts as 0, so the first call stores 14.
void PlayerScoresWidget::AddScores() {
  Kiln::PreferenceStore& prefs = Kiln::Engine::Current().Prefs();
  prefs.SetInt(Game::GameService::kPlayerScoreKey, prefs.GetInt(Game::GameService::kPlayerScoreKey, 0) + kScoresPerAdd);
}

void PlayerScoresWidget::RemapReferences(const Kiln::CloneMap& map) { _scoreText = map.Map(_scoreText); }

}  // namespace App::Level
