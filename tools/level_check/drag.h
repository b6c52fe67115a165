#pragma once

#include <filesystem>
#include <string>

#include "difficulty.h"
#include "platform/input/scripted_input.h"

namespace LevelTool {

// A launch as a player makes it: a touch that goes down on the game, moves `length` logical
// pixels and is released, so that the ball flies towards `angle` degrees (0 to the right,
// counter-clockwise; the finger moves the other way). The touch is centred on a point of the
// lower half of the screen, clear of the interface.
struct Drag {
  static constexpr double kDownAt = 0.5;  // seconds after the level was asked for
  static constexpr double kMoveAt = 0.6;
  static constexpr double kUpAt = 0.7;

  float angle = 0.0f;
  float length = 0.0f;

  // The finger's events, as the game's scripted input plays them.
  Kiln::ScriptedInput Script() const;
  // The events, then the figure of the search that chose the drag (which the game does not read).
  std::string ToJson(const Difficulty& search) const;

  // The file of the drag recorded for `levelFile`: beside it, "level_003.json" ->
  // "level_003.drag.json". It is an input script the game binary plays as well (--input).
  static std::filesystem::path FileFor(const std::filesystem::path& levelFile);
  void Save(const std::filesystem::path& file, const Difficulty& search) const;
};

}  // namespace LevelTool
