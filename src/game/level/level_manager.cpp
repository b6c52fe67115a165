/*
 * Counts the authored explosive balls that are gone and, when the count reaches the full list,
 * starts one delayed load of the next scene. Awake takes a lifetime watch per ball, and Update
 * polls them through GetExplodedBallsCount. The watches and the ball list share indices, so they
 * must stay the same length and order.
 */
#include "game/level/level_manager.h"

#include <stdexcept>

#include "platform/async/awaitables.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_manager.h"

namespace App::Level {

void LevelManager::Awake() {
  _ballWatches.clear();
  for (ExplosiveBall* ball : _authored.explosiveBalls) {
    // A null entry gets an empty watch, which reads as expired, so it counts as gone from the
    // start.
    _ballWatches.push_back(ball ? ball->Lifetime().Watch() : std::weak_ptr<const void>());
  }
}

int LevelManager::GetExplodedBallsCount() const {
  int gone = 0;
  for (size_t i = 0; i < _ballWatches.size(); ++i) {
    // The expiry test must come first: it short-circuits before the raw pointer of a freed ball is
    // dereferenced.
    if (_ballWatches[i].expired() || _authored.explosiveBalls[i]->Owner().IsDestroyed()) ++gone;
  }
  return gone;
}

void LevelManager::Start() {
  // Reversed: stars A, B, C are queued as C, B, A.
  for (auto it = _authored.stars.rbegin(); it != _authored.stars.rend(); ++it) _starsQueue.push_back(*it);
}

void LevelManager::Update() {
  if (GetExplodedBallsCount() == static_cast<int>(_authored.explosiveBalls.size()) && !_isAllBallsAreExploded) {
    // Set before the load starts, so later frames cannot start a second one.
    _isAllBallsAreExploded = true;
    _loading = LoadLevel();
  }
}

Kiln::Task<void> LevelManager::LoadLevel() {
  co_await Kiln::Delay(_authored.transitionTime);
  co_await Kiln::Delay(kHoldSeconds);
  // With the default transitionTime of 1, the three waits add up to 1 + 1.5 + 1 = 3.5 seconds.
  co_await Kiln::Delay(_authored.transitionTime);
  Kiln::SceneManager& scenes = Kiln::SceneManager::Current();
  int next = scenes.ActiveScene()->BuildIndex() + 1;
  // The scene manager refuses a build index it does not have: the last scene of the build has no
  // successor, and nothing is loaded.
  try {
    scenes.LoadSceneAsync(next, Kiln::LoadSceneMode::Single);
  } catch (const std::invalid_argument&) {
  }
}

void LevelManager::RemapReferences(const Kiln::CloneMap& map) {
  for (auto*& ball : _authored.explosiveBalls) ball = map.Map(ball);
  _authored.levelCompleteUI = map.Map(_authored.levelCompleteUI);
  for (auto*& star : _authored.stars) star = map.Map(star);
}

}  // namespace App::Level
