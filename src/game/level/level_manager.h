#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "game/level/explosive_ball.h"
#include "platform/async/task.h"
#include "platform/scene/component.h"

namespace App::Level {

// For levels authored as whole scenes: once every authored explosive ball has burst, waits and
// loads the scene with the next build index. Not connected to Level or the game service.
class LevelManager : public Kiln::Component {
 public:
  static constexpr double kHoldSeconds = 1.5;

  struct Authored {
    std::vector<ExplosiveBall*> explosiveBalls;
    Kiln::GameObject* levelCompleteUI = nullptr;
    float transitionTime = 1.0f;
    std::vector<Kiln::GameObject*> stars;
  };

  LevelManager() = default;
  explicit LevelManager(Authored authored) : _authored(std::move(authored)) {}
  LevelManager(const LevelManager& other) : Component(other), _authored(other._authored) {}

  const std::vector<ExplosiveBall*>& ExplosiveBalls() const { return _authored.explosiveBalls; }
  // How many of the authored explosive balls no longer exist (burst or destroyed).
  int GetExplodedBallsCount() const;
  bool IsAllBallsAreExploded() const { return _isAllBallsAreExploded; }
  const std::deque<Kiln::GameObject*>& StarsQueue() const { return _starsQueue; }

  void Awake() override;
  void Start() override;
  void Update() override;
  std::unique_ptr<Component> Clone() const override { return std::make_unique<LevelManager>(*this); }
  void RemapReferences(const Kiln::CloneMap& map) override;

 private:
  Kiln::Task<void> LoadLevel();

  Authored _authored;
  std::vector<std::weak_ptr<const void>> _ballWatches;
  std::deque<Kiln::GameObject*> _starsQueue;
  bool _isAllBallsAreExploded = false;
  // Destroying the component cancels a load still waiting.
  Kiln::Task<void> _loading;
};

}  // namespace App::Level
