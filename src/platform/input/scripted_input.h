#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/vector_math.h"
#include "platform/input/touch.h"

namespace Kiln {

// A malformed input script; the message names the file, the event index and the member.
class ScriptedInputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ScriptedTouch {
  double time = 0.0;  // seconds of game time from the start of playback
  TouchAction action = TouchAction::Down;
  int finger = 0;
  Vec2 position;  // logical screen pixels, y down
};

// Finger events for headless runs and tests, from JSON:
//   {"events":[{"t":0.5,"type":"down","x":360,"y":900,"finger":0}, ...]}
// with "type" one of "down", "move", "up", "cancel", "finger" optional (default 0), and times
// that never go back. Input::Play feeds them in at their times.
class ScriptedInput {
 public:
  ScriptedInput() = default;
  explicit ScriptedInput(std::vector<ScriptedTouch> events);

  // Throws ScriptedInputError when the file cannot be read or is malformed.
  static ScriptedInput LoadFile(const std::filesystem::path& path);
  // `source` names the text in error messages.
  static ScriptedInput Parse(const std::string& json, const std::string& source);

  const std::vector<ScriptedTouch>& Events() const { return _events; }

 private:
  std::vector<ScriptedTouch> _events;
};

}  // namespace Kiln
