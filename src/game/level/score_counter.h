#pragma once

#include <cstdint>
#include <memory>

#include "game/level/level.h"
#include "platform/scene/component.h"
#include "platform/ui/text.h"

namespace App::Level {

// Counts the score text up to the stored "player_score" once the level is won (the finish adds
// to it), over kCountSeconds; the score widget shows the stored value before.
class ScoreCounter : public Kiln::ComponentOf<ScoreCounter> {
 public:
  static constexpr float kCountSeconds = 0.8f;

  ScoreCounter() = default;
  explicit ScoreCounter(Kiln::Text* scoreText) : _scoreText(scoreText) {}

  // Takes the level (a scene without one counts nothing).
  void Construct(Kiln::Container& container) override;
  void Start() override;
  void LateUpdate() override;
  void RemapReferences(const Kiln::CloneMap& map) override;

 private:
  Kiln::Text* _scoreText = nullptr;
  std::shared_ptr<Level> _level;
  bool _counting = false;
  bool _done = false;
  int64_t _from = 0;
  int64_t _to = 0;
  float _elapsed = 0.0f;
};

}  // namespace App::Level
