/*
 * Reads a JSON input script into a list of finger events and rejects a malformed one as a whole.
 * LoadFile reads the file and hands its text to Parse, which checks each event by itself and
 * against those before it: times may not go back, and a finger must go down before it moves or
 * lifts. Input::FeedScript relies on the time order, as it stops at the first event not yet due.
 */
#include "platform/input/scripted_input.h"

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/json/json_nesting.h"

namespace Kiln {
namespace {

using Json = nlohmann::json;

// Never returns, so the checks below can use an iterator right after testing it, with no else
// branch.
[[noreturn]] void Fail(const std::string& source, const std::string& what) {
  throw ScriptedInputError("input script " + source + ": " + what);
}

float Coordinate(const Json& event, const char* member, const std::string& source, const std::string& where) {
  auto it = event.find(member);
  if (it == event.end()) Fail(source, where + "." + member + " is missing");
  if (!it->is_number()) Fail(source, where + "." + member + " must be a number, got " + it->dump());
  const float value = it->get<float>();
  // Tested after the conversion to float: 1e39 is a valid double but too large for a float.
  if (!std::isfinite(value)) Fail(source, where + "." + member + " must be a finite number, got " + it->dump());
  return value;
}

}  // namespace

ScriptedInput::ScriptedInput(std::vector<ScriptedTouch> events) : _events(std::move(events)) {}

ScriptedInput ScriptedInput::LoadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) Fail(path.string(), "cannot be read");
  std::ostringstream text;
  text << file.rdbuf();
  return Parse(text.str(), path.string());
}

ScriptedInput ScriptedInput::Parse(const std::string& text, const std::string& source) {
  // Declared outside the try block, so that only parsing is covered by the handlers; the checks
  // after it report through Fail directly.
  Json root;
  try {
    root = ParseNestingBounded<Json>(text);
  } catch (const Json::exception& error) {
    // Syntax errors, and numbers too large for a double (1e999).
    Fail(source, std::string("is not valid JSON: ") + error.what());
  } catch (const JsonNestingError& error) {
    Fail(source, std::string("holds ") + error.what());
  }
  if (!root.is_object()) Fail(source, "must be a JSON object with \"events\"");
  auto list = root.find("events");
  if (list == root.end()) Fail(source, "\"events\" is missing");
  if (!list->is_array()) Fail(source, "\"events\" must be an array");

  static const std::map<std::string, TouchAction> kActions = {
      {"down", TouchAction::Down}, {"move", TouchAction::Move}, {"up", TouchAction::Up}, {"cancel", TouchAction::Cancel}};
  std::vector<ScriptedTouch> events;
  std::map<int, bool> fingerDown;
  double previousTime = 0.0;
  for (size_t i = 0; i < list->size(); ++i) {
    const Json& event = (*list)[i];
    std::string where = "events[" + std::to_string(i) + "]";
    if (!event.is_object()) Fail(source, where + " must be an object");
    ScriptedTouch touch;

    auto t = event.find("t");
    if (t == event.end()) Fail(source, where + ".t is missing");
    if (!t->is_number()) Fail(source, where + ".t must be a number, got " + t->dump());
    touch.time = t->get<double>();
    if (touch.time < 0.0) Fail(source, where + ".t must not be negative, got " + t->dump());
    // Equal times are allowed, so two fingers can go down together: 0.5, 0.5 passes, while 0.5,
    // 0.4 fails.
    if (touch.time < previousTime) {
      Fail(source, where + ".t " + t->dump() + " is before the previous event's time");
    }
    previousTime = touch.time;

    auto type = event.find("type");
    if (type == event.end()) Fail(source, where + ".type is missing");
    // A type that is not a string takes the same path as an unknown name, so get<std::string> is
    // never called on it. Names are case-sensitive: "Down" is refused.
    auto action = type->is_string() ? kActions.find(type->get<std::string>()) : kActions.end();
    if (action == kActions.end()) {
      Fail(source, where + ".type must be one of \"down\", \"move\", \"up\", \"cancel\", got " + type->dump());
    }
    touch.action = action->second;

    touch.position = {Coordinate(event, "x", source, where), Coordinate(event, "y", source, where)};

    if (auto finger = event.find("finger"); finger != event.end()) {
      // Compared as 64-bit before narrowing to int, so 4294967296 is refused and cannot turn into
      // finger 0. A value such as 1.0 is not an integer here.
      if (!finger->is_number_integer() || finger->get<int64_t>() < 0 || finger->get<int64_t>() > 1000) {
        Fail(source, where + ".finger must be an integer from 0 to 1000, got " + finger->dump());
      }
      touch.finger = finger->get<int>();
    }

    // A finger not seen before gets a new entry that starts as not down. Down, move, up, down is
    // accepted; a move after the up is not. A finger may still be down when the script ends.
    bool& down = fingerDown[touch.finger];
    if (touch.action == TouchAction::Down) {
      if (down) Fail(source, where + ": finger " + std::to_string(touch.finger) + " is already down");
      down = true;
    } else {
      if (!down) Fail(source, where + ": finger " + std::to_string(touch.finger) + " is not down");
      if (touch.action != TouchAction::Move) down = false;
    }
    events.push_back(touch);
  }
  return ScriptedInput(std::move(events));
}

}  // namespace Kiln
