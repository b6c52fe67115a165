/*
 * Turns an angle and a length into one touch gesture, either as a script to play or as JSON to
 * store with its search figure. Both forms take their points from DragPoints and their times from
 * the same constants, so a saved drag replays the one that was measured.
 */
#include "drag.h"

#include <cmath>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/core/vector_math.h"

namespace LevelTool {
namespace {

constexpr Kiln::Vec2 kCentre{360.0f, 700.0f};

struct Points {
  Kiln::Vec2 down;
  Kiln::Vec2 up;
};

Points DragPoints(const Drag& drag) {
  // Screen y grows downwards.
  const float radians = drag.angle * Kiln::kDegToRad;
  // The sine is negated for the screen's y. Angle 90 and length 200 give half = (0, -100): down at
  // (360, 600), up at (360, 800), so the finger pulls down and the ball flies up.
  const Kiln::Vec2 half = Kiln::Vec2(std::cos(radians), -std::sin(radians)) * (0.5f * drag.length);
  // Whole pixels let ToJson cast to int without moving a point away from Script's.
  auto round = [](Kiln::Vec2 p) { return Kiln::Vec2(std::round(p.x), std::round(p.y)); };
  return {round(kCentre + half), round(kCentre - half)};
}

}  // namespace

Kiln::ScriptedInput Drag::Script() const {
  Points points = DragPoints(*this);
  return Kiln::ScriptedInput({{kDownAt, Kiln::TouchAction::Down, 0, points.down},
                              {kMoveAt, Kiln::TouchAction::Move, 0, points.up},
                              {kUpAt, Kiln::TouchAction::Up, 0, points.up}});
}

std::string Drag::ToJson(const Difficulty& search) const {
  Points points = DragPoints(*this);
  auto event = [](double t, const char* type, Kiln::Vec2 p) {
    return nlohmann::ordered_json{{"t", t}, {"type", type}, {"x", static_cast<int>(p.x)}, {"y", static_cast<int>(p.y)},
                                  {"finger", 0}}
        .dump();
  };
  // One event a line: a recorded drag reads at a glance.
  const nlohmann::ordered_json figure{
      {"winning", search.winning}, {"drags", search.drags}, {"grid", search.grid}, {"level", search.levelDigest}};
  return "{\"events\": [\n  " + event(kDownAt, "down", points.down) + ",\n  " + event(kMoveAt, "move", points.up) +
         ",\n  " + event(kUpAt, "up", points.up) + "\n],\n\"search\": " + figure.dump() + "}\n";
}

std::filesystem::path Drag::FileFor(const std::filesystem::path& levelFile) {
  std::filesystem::path file = levelFile;
  return file.replace_extension(".drag.json");
}

void Drag::Save(const std::filesystem::path& file, const Difficulty& search) const {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << ToJson(search);
  // A failed open is caught here too, since the stream stays failed through the write.
  if (!out) throw std::runtime_error(file.string() + ": cannot be written");
}

}  // namespace LevelTool
