#pragma once

#include <cstdint>

namespace Game {

// The keeper of the player's progress through the levels; the only one that starts, restarts,
// finishes and leaves a level.
class IGameService {
 public:
  virtual ~IGameService() = default;
  virtual int32_t CurrentLevel() const = 0;
  virtual void TryStartLevel(int32_t levelIndex) = 0;
  virtual void TryStartNextLevel() = 0;
  virtual void FinishLevel() = 0;
  virtual void RestartLevel() = 0;
  virtual void ExitLevel() = 0;
};

}  // namespace Game
