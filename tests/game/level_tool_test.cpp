/*
 * Runs the level tool as a separate command on small level sets written to a temporary folder, and
 * judges it by its exit code, its printed lines and the files it leaves behind. Each test writes
 * its levels and a game.json that lists them, then passes both the config and the folder. A search
 * has to come before a replay or a curve, since those read what the search recorded. The tests
 * expect exit code 0 for success, 1 when a level or the curve fails its checks, and 2 for a bad
 * option.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <utility>

#include "support/run_command.h"
#include "support/temp_dir.h"

namespace {

using ToolRun = TestSupport::CommandRun;

ToolRun RunTool(const std::string& arguments) { return TestSupport::RunCommand(CHAINBURST_LEVELS, arguments); }

// The stream is a temporary, so the file is flushed and closed when the statement ends, before the
// tool is started on it. Writing to an existing file replaces its content.
void Write(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }

// The text goes between the brackets verbatim, so a caller can pass several platforms joined by
// commas, as score.json and deep.json do.
std::string Level(const std::string& platform) {
  return R"({"playerBallPosition": [0, 4.3, 0], "platforms": [)" + platform + "]}";
}

// The width and height a PNG file's header gives.
std::pair<int, int> PngSize(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // These 24 bytes are the 8-byte signature, the first chunk's length and type, then the width at
  // byte 16 and the height at byte 20. The zero fill makes a missing file read as 0 x 0, which
  // fails the size comparison.
  unsigned char header[24] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  // PNG stores numbers with the high byte first: 1280 arrives as 0, 0, 5, 0 and becomes 5 << 8.
  auto word = [&](int at) { return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3]; };
  return {word(16), word(20)};
}

}  // namespace

// Each level has a different defect and all go through one run, so the tool must carry on after a
// failure and report the rest.
TEST(LevelToolTest, NamesTheFileAndMemberOfEveryLevelThatFailsItsChecks) {
  TestSupport::TempDir dir;
  // This level passes the layout checks but has no drag file beside it, so it still counts among
  // the six failures.
  const std::string good =
      R"({"type": "Static", "position": [0, -6], "rotation": [0, 0, 0], "scale": [1, 1, 1], "balls": [{"offset": 0}]})";
  Write(dir / "good.json", Level(good));
  // The expected span of 2.50 to 5.50 around x = 4 means a platform of scale 1 is 3 units wide,
  // 1.5 to each side.
  Write(dir / "wide.json",
        Level(R"({"type": "Static", "position": [4, -6], "rotation": [0, 0, 0], "scale": [1, 1, 1], "balls": []})"));
  // An offset of 2.5 from a platform centred at x = 0 lies past its edge at 1.5.
  Write(dir / "stray.json",
        Level(R"({"type": "Static", "position": [0, -6], "rotation": [0, 0, 0], "scale": [1, 1, 1], "balls": [{"offset": 2.5}]})"));
  Write(dir / "flat.json",
        Level(R"({"type": "Static", "position": [0, -6], "rotation": [0, 0, 0], "scale": [1, 0, 1], "balls": []})"));
  // As the only platform, this one is also the lowest, and -0.5 is still above the required -1.00.
  Write(dir / "high.json",
        Level(R"({"type": "Static", "position": [0, -0.5], "rotation": [0, 0, 0], "scale": [1, 1, 1], "balls": [{"offset": 0}]})"));
  // absent.json is listed here but never written, which produces the "cannot be read" case.
  Write(dir / "game.json",
        R"({"spawnBallsCount": 8, "levels": ["good.json", "absent.json", "wide.json", "stray.json", "flat.json", "high.json"]})");

  ToolRun run = RunTool("--config '" + (dir / "game.json").string() + "' --levels '" + dir.Path().string() + "'");
  EXPECT_EQ(run.exitCode, 1) << run.output;
  const std::string folder = dir.Path().string() + "/";
  // The elements of a braced list in a range-for must share one type, which is why the last entry,
  // having no folder in front, is wrapped in std::string.
  for (const std::string& expected : {
           folder + "good.json: no recorded drag",
           folder + "absent.json: cannot be read",
           folder + "wide.json: member \"platforms[0]\": reaches from x = 2.50 to 5.50, outside the view's",
           folder + "stray.json: member \"platforms[0].balls[0]\": stands at x = 2.50, beside its platform",
           folder + "flat.json: member \"platforms[0].scale[1]\": expected a number from 0.05 to 10, found 0",
           folder + "high.json: member \"platforms[0].position[1]\": the lowest platform stands at y = -0.50, not below "
                    "the camera's start at y = -1.00",
           std::string("6 level(s) failed"),
       }) {
    EXPECT_NE(run.output.find(expected), std::string::npos) << expected << "\n" << run.output;
  }
}

TEST(LevelToolTest, RefusesALevelWhoseObjectsStartUnderTheInterface) {
  TestSupport::TempDir dir;
  const std::string floor =
      R"({"type": "Static", "position": [0, -6], "rotation": [0, 0, 0], "scale": [1, 1, 1], "balls": [{"offset": 0}]})";
  // A thin platform at the pause button's top carries its ball up into the score pill.
  Write(dir / "score.json",
        Level(floor + R"(, {"type": "Static", "position": [-4.6, 6.3], "rotation": [0, 0, 0], "scale": [0.2, 0.2, 1], "balls": [{"offset": 0}]})"));
  Write(dir / "label.json", R"({"playerBallPosition": [0, 6.1, 0], "platforms": [)" + floor + "]}");
  // Clear of the label on the whole screen, but under it once a banner takes its height.
  Write(dir / "banner.json", R"({"playerBallPosition": [0, 5, 0], "platforms": [)" + floor + "]}");
  // Below the first screen is where the camera scrolls to after the launch.
  Write(dir / "deep.json",
        Level(floor + R"(, {"type": "Bouncy", "position": [2, -14], "rotation": [0, 0, 20], "scale": [1, 1, 1], "balls": [{"offset": 0}]})"));
  // deep.json has to get past the interface check, and then fails only for its missing drag. That
  // keeps the expected exit code at 1 for all four levels.
  Write(dir / "game.json", R"({"spawnBallsCount": 8, "levels": ["score.json", "label.json", "banner.json", "deep.json"]})");

  ToolRun run = RunTool("--config '" + (dir / "game.json").string() + "' --levels '" + dir.Path().string() + "'");
  EXPECT_EQ(run.exitCode, 1) << run.output;
  const std::string folder = dir.Path().string() + "/";
  for (const std::string& expected : {
           folder + "score.json: member \"platforms[1].balls[0]\": the explosive ball starts under the score pill (",
           folder + "label.json: member \"playerBallPosition\": the player ball starts under the level label (",
           folder + "banner.json: member \"playerBallPosition\": the player ball starts under the level label (",
           folder + "deep.json: no recorded drag",
       }) {
    EXPECT_NE(run.output.find(expected), std::string::npos) << expected << "\n" << run.output;
  }
  // Each object names the one piece it sits under, and nothing else of the level is refused but
  // the score pill's ball and the platform that carries it (under the pause button).
  auto lines = [&](const std::string& prefix) {
    size_t count = 0;
    // Moving on by one character from each match keeps the search from finding the same place
    // again.
    for (size_t at = run.output.find(prefix); at != std::string::npos; at = run.output.find(prefix, at + 1)) ++count;
    return count;
  };
  EXPECT_EQ(lines(folder + "score.json: member \"platforms[1].balls[0]\""), 1u) << run.output;
  EXPECT_EQ(lines(folder + "score.json: member \"platforms[1]\": the platform starts under the pause button"), 1u)
      << run.output;
  // The two messages above account for both mentions of this file, so a total of 2 rules out a
  // third complaint about it.
  EXPECT_EQ(lines(folder + "score.json"), 2u) << run.output;
  EXPECT_EQ(lines(folder + "label.json"), 1u) << run.output;
  EXPECT_EQ(lines(folder + "banner.json"), 1u) << run.output;
}

TEST(LevelToolTest, SearchRecordsADragThatTheReplayWinsWithEverySeed) {
  TestSupport::TempDir dir;
  Write(dir / "easy.json",
        Level(R"({"type": "Static", "position": [0, -7], "rotation": [0, 0, 0], "scale": [1.6, 1, 1], "balls": [{"offset": -0.8}, {"offset": 0}, {"offset": 0.8}]})"));
  Write(dir / "game.json", R"({"spawnBallsCount": 8, "levels": ["easy.json"]})");
  // Search and replay share these arguments, so the replay finds the drag that the search saved in
  // the same folder.
  const std::string where = "--config '" + (dir / "game.json").string() + "' --levels '" + dir.Path().string() + "'";

  ToolRun search = RunTool("--search --angles 4 --lengths 80:160:80 " + where);
  EXPECT_EQ(search.exitCode, 0) << search.output;
  EXPECT_NE(search.output.find("easy.json: 3 explosive balls on 1 platforms: difficulty "), std::string::npos)
      << search.output;
  // The replay below depends on this file, so the test stops here if the search did not write it.
  ASSERT_TRUE(std::filesystem::exists(dir / "easy.drag.json")) << search.output;

  // Without --search the tool plays back the recorded drag instead of looking for a new one.
  ToolRun replay = RunTool(where);
  EXPECT_EQ(replay.exitCode, 0) << replay.output;
  EXPECT_NE(replay.output.find("easy.json: wins: seed 1 won"), std::string::npos) << replay.output;

  // The bad value is refused without any config or folder being given, and with a code of its own,
  // so a caller can tell wrong usage from a failing level.
  ToolRun usage = RunTool("--angles 0");
  EXPECT_EQ(usage.exitCode, 2);
  EXPECT_NE(usage.output.find("--angles expects a whole number of at least 1"), std::string::npos) << usage.output;
}

TEST(LevelToolTest, PicturesEveryLevelAndTheCurveOfFiguresMeasuredOnTheLevelsAsTheyAre) {
  TestSupport::TempDir dir;
  const std::string easy =
      Level(R"({"type": "Static", "position": [0, -7], "rotation": [0, 0, 0], "scale": [1.6, 1, 1], "balls": [{"offset": -0.8}, {"offset": 0}, {"offset": 0.8}]})");
  Write(dir / "one.json", easy);
  Write(dir / "two.json", easy);
  Write(dir / "game.json", R"({"spawnBallsCount": 8, "levels": ["one.json", "two.json"]})");
  const std::string where = "--config '" + (dir / "game.json").string() + "' --levels '" + dir.Path().string() + "'";
  const std::string grid = " --angles 4 --lengths 80:160:80 ";
  // The pictures need a figure for both levels, so nothing after this line makes sense if the
  // search fails.
  ASSERT_EQ(RunTool("--search" + grid + where).exitCode, 0);

  // The grid is repeated because a figure only counts for the grid it was measured over.
  ToolRun pictures = RunTool("--curve '" + (dir / "curve.png").string() + "' --sheet '" + (dir / "sheet.png").string() +
                             "'" + grid + where);
  EXPECT_NE(pictures.output.find("level  1  one.json"), std::string::npos) << pictures.output;
  EXPECT_NE(pictures.output.find("level  2  two.json"), std::string::npos) << pictures.output;
  // Two levels this easy break the rules of a curve: the last one stands far above 1 %.
  EXPECT_EQ(pictures.exitCode, 1) << pictures.output;
  EXPECT_NE(pictures.output.find("difficulty curve: level 2, the last, is at"), std::string::npos) << pictures.output;
  // Two frames of a quarter of the 540x960 window side by side, each under its number.
  EXPECT_EQ(PngSize(dir / "sheet.png"), std::make_pair(12 + 2 * (135 + 12), 12 + 240 + 30 + 12)) << pictures.output;
  EXPECT_EQ(PngSize(dir / "curve.png"), std::make_pair(1280, 640)) << pictures.output;

  // A level changed after its search has no figure until it is searched again.
  Write(dir / "two.json", easy + "\n");
  // The added newline changes nothing in the meaning of the JSON, yet it is enough to make the
  // figure stale.
  ToolRun stale = RunTool("--curve '" + (dir / "curve.png").string() + "'" + grid + where);
  EXPECT_EQ(stale.exitCode, 1) << stale.output;
  // The advice says --level 1 for the second level, so that option counts from 0 while the printed
  // curve counts from 1.
  EXPECT_NE(stale.output.find("two.json: the difficulty figure was measured on an older version of the level; run "
                              "chainburst-levels --search --level 1"),
            std::string::npos)
      << stale.output;
  // Leaving out the grid makes the tool use its own, which differs from the searched one. The
  // check looks at one.json because two.json is already stale for another reason.
  ToolRun otherGrid = RunTool("--curve '" + (dir / "curve.png").string() + "' " + where);
  EXPECT_NE(otherGrid.output.find("one.json: the difficulty figure was measured over another grid (4 angles, 80:160:80 px"),
            std::string::npos)
      << otherGrid.output;
}
