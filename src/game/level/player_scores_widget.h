#pragma once

#include "platform/scene/component.h"
#include "platform/ui/text.h"

namespace App::Level {

// Shows the player's total score ("player_score").
class PlayerScoresWidget : public ::Platform::ComponentOf<PlayerScoresWidget> {
 public:
  static constexpr int kScoresPerAdd = 14;

  PlayerScoresWidget() = default;
  explicit PlayerScoresWidget(::Platform::Text* scoreText) : _scoreText(scoreText) {}

  void Start() override;
  // Adds 14 to the stored score; meant to be bound to a control.
  void AddScores();
  void RemapReferences(const ::Platform::CloneMap& map) override;

 private:
  ::Platform::Text* _scoreText = nullptr;
};

}  // namespace App::Level
