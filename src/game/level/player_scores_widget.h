#pragma once

#include "platform/scene/component.h"
#include "platform/ui/text.h"

namespace App::Level {

// Shows the player's total score ("player_score").
class PlayerScoresWidget : public Kiln::ComponentOf<PlayerScoresWidget> {
 public:
  static constexpr int kScoresPerAdd = 14;

  PlayerScoresWidget() = default;
  explicit PlayerScoresWidget(Kiln::Text* scoreText) : _scoreText(scoreText) {}

  void Start() override;
  // Adds 14 to the stored score; meant to be bound to a control.
  void AddScores();
  void RemapReferences(const Kiln::CloneMap& map) override;

 private:
  Kiln::Text* _scoreText = nullptr;
};

}  // namespace App::Level
