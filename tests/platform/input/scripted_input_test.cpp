/*
 * Loads input scripts from JSON files and checks both their playback and the errors for bad ones.
 * A script is written to a temporary directory, parsed by ScriptedInput::LoadFile and handed to
 * Input::Play, after which a hand-stepped clock and frame loop bring its events out as touches.
 * The second test feeds in malformed texts and expects an error that names the file and the faulty
 * part.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/frame_loop.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "support/temp_dir.h"

using namespace Kiln;

namespace {

std::filesystem::path Write(const TestSupport::TempDir& dir, const std::string& text) {
  auto path = dir / "script.json";
  // The temporary stream is closed at the end of the statement, so the text is on disk before the
  // path is returned. A second call in the same directory replaces the earlier script.
  std::ofstream(path) << text;
  return path;
}

TEST(ScriptedInputTest, PlaysPhasesAtTheirFrames) {
  TestSupport::TempDir dir;
  auto path = Write(dir, R"({"events":[
    {"t":0.5,"type":"down","x":360,"y":900,"finger":0},
    {"t":0.6,"type":"move","x":370,"y":880},
    {"t":1.0,"type":"up","x":370,"y":880}]})");
  SteppedClock clock;
  FrameLoop loop(clock);
  Input input(loop, {.pumpPlatformEvents = false});
  input.Play(ScriptedInput::LoadFile(path));

  std::vector<std::string> frames;  // one entry per frame of 0.1 s
  for (int i = 0; i < 12; ++i) {
    clock.Advance(0.1);
    loop.RunFrame();
    if (input.TouchCount() == 0) {
      frames.push_back("-");
      continue;
    }
    const Touch& t = input.GetTouch(0);
    // Indexed by the numeric value of TouchPhase, so the order of the names has to match the
    // enumeration.
    const char* names[] = {"began", "moved", "stationary", "ended", "canceled"};
    frames.push_back(std::string(names[static_cast<int>(t.phase)]) + "@" + std::to_string(int(t.position.x)) +
                     "," + std::to_string(int(t.position.y)));
  }
  // With frames of 0.1 s, the press at t = 0.5 shows in the fifth entry and the move at 0.6 in the
  // sixth. The finger then rests for three frames until the release at 1.0 ends it in the tenth,
  // and the touch is gone in the frame after that.
  EXPECT_EQ(frames, (std::vector<std::string>{"-", "-", "-", "-", "began@360,900", "moved@370,880",
                                              "stationary@370,880", "stationary@370,880", "stationary@370,880",
                                              "ended@370,880", "-", "-"}));
  EXPECT_FALSE(input.IsPlaying());
}

TEST(ScriptedInputTest, MalformedScriptsNameTheFileTheEventAndTheMember) {
  struct Case {
    std::string text;
    const char* message;
  };
  // The two large numbers fail at different stages: 1e999 overflows a double and is rejected as
  // JSON, while 1e300 is a valid double but too large for a float, so the check of the coordinate
  // catches it. The text with 100000 nested arrays must be stopped by the depth limit, as a parser
  // that recursed so deep could exhaust the stack. The last two cases are well formed but break
  // the order of a touch: a move needs a finger that is down, and a press one that is not.
  const Case cases[] = {
      {"{\"events\":[", "is not valid JSON"},
      {"{\"events\":[{\"t\":1e999,\"type\":\"down\",\"x\":1,\"y\":1}]}", "is not valid JSON"},
      {"{\"events\":[{\"t\":0,\"type\":\"down\",\"x\":1,\"y\":" + std::string(100000, '[') +
           std::string(100000, ']') + "}]}",
       "holds arrays or objects nested more than 64 levels deep"},
      {"{\"events\":[{\"t\":0,\"type\":\"down\",\"x\":1e300,\"y\":1}]}", "events[0].x must be a finite number"},
      {"[1,2]", "must be a JSON object"},
      {"{}", "\"events\" is missing"},
      {"{\"events\":{}}", "\"events\" must be an array"},
      {"{\"events\":[3]}", "events[0] must be an object"},
      {"{\"events\":[{\"type\":\"down\",\"x\":1,\"y\":1}]}", "events[0].t is missing"},
      {"{\"events\":[{\"t\":\"soon\",\"type\":\"down\",\"x\":1,\"y\":1}]}", "events[0].t must be a number"},
      {"{\"events\":[{\"t\":-1,\"type\":\"down\",\"x\":1,\"y\":1}]}", "events[0].t must not be negative"},
      {"{\"events\":[{\"t\":1,\"type\":\"down\",\"x\":1,\"y\":1},{\"t\":0.5,\"type\":\"up\",\"x\":1,\"y\":1}]}",
       "events[1].t 0.5 is before the previous event's time"},
      {"{\"events\":[{\"t\":0,\"type\":\"tap\",\"x\":1,\"y\":1}]}", "events[0].type must be one of"},
      {"{\"events\":[{\"t\":0,\"x\":1,\"y\":1}]}", "events[0].type is missing"},
      {"{\"events\":[{\"t\":0,\"type\":\"down\",\"y\":1}]}", "events[0].x is missing"},
      {"{\"events\":[{\"t\":0,\"type\":\"down\",\"x\":1,\"y\":\"top\"}]}", "events[0].y must be a number"},
      {"{\"events\":[{\"t\":0,\"type\":\"down\",\"x\":1,\"y\":1,\"finger\":-2}]}", "events[0].finger must be an integer"},
      {"{\"events\":[{\"t\":0,\"type\":\"move\",\"x\":1,\"y\":1}]}", "events[0]: finger 0 is not down"},
      {"{\"events\":[{\"t\":0,\"type\":\"down\",\"x\":1,\"y\":1},{\"t\":0,\"type\":\"down\",\"x\":1,\"y\":1}]}",
       "events[1]: finger 0 is already down"},
  };
  TestSupport::TempDir dir;
  for (const Case& c : cases) {
    auto path = Write(dir, c.text);
    try {
      ScriptedInput::LoadFile(path);
      // Reached only if the loader accepts the bad text. The excerpt is cut to 80 characters
      // because the nested case is over 200000 long.
      ADD_FAILURE() << "accepted " << c.text.substr(0, 80);
    } catch (const ScriptedInputError& error) {
      std::string message = error.what();
      EXPECT_NE(message.find(path.string()), std::string::npos) << message;
      EXPECT_NE(message.find(c.message), std::string::npos) << message.substr(0, 300) << "\n  expected: " << c.message;
    }
  }
  try {
    ScriptedInput::LoadFile(dir / "missing.json");
    ADD_FAILURE() << "read a missing file";
  } catch (const ScriptedInputError& error) {
    // A file that cannot be read is reported through the same exception type as a malformed one,
    // so callers need a single handler.
    EXPECT_NE(std::string(error.what()).find("missing.json: cannot be read"), std::string::npos) << error.what();
  }
}

}  // namespace
