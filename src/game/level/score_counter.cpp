/*
 * Animates a score text from the value stored at start to the value stored when the level is found
 * decided. LateUpdate waits for that decision, reads the end value once, then adds up frame time
 * until the end value is shown and the work stops.
 */
#include "game/level/score_counter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/game_service.h"
#include "platform/core/frame_loop.h"
#include "platform/di/container.h"
#include "platform/engine/engine.h"
#include "platform/scene/clone_map.h"

namespace App::Level {

void ScoreCounter::Construct(Kiln::Container& container) { _level = container.TryResolve<Level>(); }

namespace {

int64_t StoredScore() { return Kiln::Engine::Current().Prefs().GetInt(Game::GameService::kPlayerScoreKey, 0); }

}  // namespace

// What the score widget shows from its start-up.
void ScoreCounter::Start() { _from = StoredScore(); }

void ScoreCounter::LateUpdate() {
  if (_done || !_level || !_level->IsDecided()) return;
  if (!_counting) {
    _to = StoredScore();
    _counting = true;
  }
  _elapsed += Kiln::FrameLoop::Current()->Time().deltaTime;
  const float t = std::min(1.0f, _elapsed / kCountSeconds);
  // With 100 at start and 114 at the decision, half the time shows 107; at t = 1 the result is
  // exactly the end value.
  const int64_t shown = _from + static_cast<int64_t>(std::llround(static_cast<double>(_to - _from) * t));
  _scoreText->text = std::to_string(shown);
  if (t >= 1.0f) _done = true;
}

void ScoreCounter::RemapReferences(const Kiln::CloneMap& map) { _scoreText = map.Map(_scoreText); }

}  // namespace App::Level
