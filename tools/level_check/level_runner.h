#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "configs/game_config.h"
#include "platform/input/scripted_input.h"
#include "platform/render/render_device.h"

namespace LevelTool {

struct Outcome {
  bool won = false;
  int burst = 0;
  // Game seconds from the level's start to its decision (or to giving up).
  double seconds = 0.0;
};

// What keeps a level from fitting the view, and the member of the level file it is about.
struct LayoutProblem {
  std::string member;
  std::string problem;
};

// Plays levels headless with the real level scene, physics and referee: each run starts a fresh
// engine seeded with the run's seed, asks for the level and plays the input script from that
// moment, as the game binary does with --level, --seed and --input; the level's own countdown
// decides the run. The application services the scene needs are silent stand-ins, and the game
// service only counts finishes (a win).
class LevelRunner {
 public:
  // Game seconds after which a run that the level has not decided counts as lost.
  static constexpr double kGiveUpSeconds = 60.0;

  explicit LevelRunner(std::shared_ptr<Configs::GameConfig> config) : _config(std::move(config)) {}

  Outcome Play(const std::shared_ptr<Configs::Level::LevelConfig>& level, const Kiln::ScriptedInput& script,
               uint64_t seed) const;

  // Builds the level (without launching) and returns what keeps it from fitting the portrait
  // view: a platform, explosive ball or the player ball reaching past its sides or above its top
  // or starting under a piece of the interface (with and without a banner showing), an explosive ball
  // beside its platform, a lowest platform the camera does not start above. What lies below the
  // first screen is reached by the camera's scroll.
  std::vector<LayoutProblem> LayoutProblems(const std::shared_ptr<Configs::Level::LevelConfig>& level) const;

  // The level's first frame as the player sees it, drawn offscreen.
  Kiln::PixelBuffer FirstFrame(size_t levelIndex) const;

 private:
  std::shared_ptr<Configs::GameConfig> _config;
};

}  // namespace LevelTool
