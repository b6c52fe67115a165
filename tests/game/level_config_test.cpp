/*
 * Writes small JSON files into a temporary directory, loads them through LevelConfig or
 * GameConfig, and checks the values read or the exact wording of the complaint. A fault in a level
 * file throws a ConfigError when that level is loaded directly. GameConfig instead logs the fault
 * and leaves a null entry in the level's place, while a fault in the game file itself still
 * throws. The last lines check at compile time how a JsonAsset may be read.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "configs/config_error.h"
#include "configs/game_config.h"
#include "configs/json_asset.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

using namespace Configs;
using Configs::Level::LevelConfig;
using Configs::Level::PlatformType;

namespace {

// A valid platform from which the faulty cases are made by swapping one piece of text, so its
// spelling and spacing must match the strings they search for. It holds two balls, which matters
// where balls are counted.
const std::string kPlatform =
    R"({"type": "Bouncy", "position": [1.5, -2], "rotation": [0, 0, 30], "scale": [2, 0.5, 1], "balls": [{"offset": -0.5}, {"offset": 0.75}]})";

// The text goes into the array as it is: an empty string gives a level without platforms, and
// several platforms can be passed joined by commas.
std::string LevelText(const std::string& platform = kPlatform) {
  return R"({"playerBallPosition": [0, -3, 0], "platforms": [)" + platform + "]}";
}

std::filesystem::path Write(const std::filesystem::path& file, const std::string& text) {
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the returned path is loaded. An existing file of that name is overwritten.
  std::ofstream(file) << text;
  return file;
}

}  // namespace

TEST(LevelConfigTest, ReadsEveryMember) {
  TestSupport::TempDir dir;
  auto level = LevelConfig::Load(Write(dir / "level.json", LevelText()));
  EXPECT_FLOAT_EQ(level->playerBallPosition.y, -3.0f);
  // Fatal if the size is wrong, since the next line would otherwise index an empty vector.
  ASSERT_EQ(level->platforms.size(), 1u);
  const auto& platform = level->platforms[0];
  EXPECT_EQ(platform.type, PlatformType::Bouncy);
  EXPECT_FLOAT_EQ(platform.position.x, 1.5f);
  EXPECT_FLOAT_EQ(platform.rotation.z, 30.0f);
  EXPECT_FLOAT_EQ(platform.scale.y, 0.5f);
  ASSERT_EQ(platform.balls.size(), 2u);
  EXPECT_FLOAT_EQ(platform.balls[1].offset, 0.75f);
}

TEST(LevelConfigTest, MalformedLevelFilesNameTheFileTheMemberAndWhatWasExpected) {
  TestSupport::TempDir dir;
  auto replace = [](std::string text, const std::string& from, const std::string& to) {
    // Replaces the first match only. If the text to replace is missing, find gives npos and
    // replace throws std::out_of_range, so a case that no longer fits kPlatform fails loudly
    // instead of testing an unchanged level.
    return text.replace(text.find(from), from.size(), to);
  };
  struct Case {
    std::string text;
    std::string error;
  };
  // The cases run from text that is no JSON, through missing, unknown or wrongly typed members, to
  // values out of their bounds. Indices in member names count from 0:
  // "platforms[0].balls[1].offset" is the second ball, whose 0.75 the cases replace.
  std::vector<Case> cases = {
      {"{\"playerBallPosition\": [0, 0", "not valid JSON at member \"playerBallPosition[2]\""},
      // A number too large for a double is no JSON value either; the member is named all the same.
      {LevelText(replace(kPlatform, "[1.5, -2]", "[1.5, 1e999]")),
       "not valid JSON at member \"platforms[0].position[1]\" ([json.exception.out_of_range.406] number overflow"},
      {LevelText(replace(kPlatform, "0.75", "-1e999")), "not valid JSON at member \"platforms[0].balls[1].offset\""},
      // Printing or copying a value recurses once per level: the depth is bounded at the read.
      {"{\"playerBallPosition\": " + std::string(100000, '[') + std::string(100000, ']') + "}",
       "holds arrays or objects nested more than 64 levels deep"},
      {"[]", "the document: expected an object, found an array"},
      {R"({"platforms": []})", "member \"playerBallPosition\" is missing"},
      {R"({"playerBallPosition": [0, 0], "platforms": []})",
       "member \"playerBallPosition\": expected an array of 3 numbers, found 2 elements"},
      {LevelText(replace(kPlatform, "\"type\": \"Bouncy\", ", "")), "member \"platforms[0].type\" is missing"},
      {LevelText(replace(kPlatform, "\"Bouncy\"", "\"Sticky\"")),
       "member \"platforms[0].type\": expected one of \"Static\", \"Bouncy\", \"Moving\", found \"Sticky\""},
      {LevelText(replace(kPlatform, "\"Bouncy\"", "1")), "member \"platforms[0].type\": expected a string, found an integer"},
      {LevelText(replace(kPlatform, "[1.5, -2]", "[1.5, \"-2\"]")),
       "member \"platforms[0].position[1]\": expected a number, found a string"},
      {LevelText(replace(kPlatform, "0.75", "null")), "member \"platforms[0].balls[1].offset\": expected a number, found null"},
      {LevelText(replace(kPlatform, "\"balls\"", "\"bals\"")), "member \"platforms[0].bals\" is not known"},
      // The camera scrolls down to the lowest platform: a level needs one.
      {LevelText(""), "member \"platforms\": expected at least one platform"},
      // Values out of their bounds: a box of no size, a level kilometres deep, a ball far off.
      {LevelText(replace(kPlatform, "[2, 0.5, 1]", "[2, 0, 1]")),
       "member \"platforms[0].scale[1]\": expected a number from 0.05 to 10, found 0"},
      {LevelText(replace(kPlatform, "[1.5, -2]", "[1.5, -5000]")),
       "member \"platforms[0].position[1]\": expected a number from -200 to 50, found -5000"},
      {LevelText(replace(kPlatform, "[1.5, -2]", "[-21, -2]")),
       "member \"platforms[0].position[0]\": expected a number from -20 to 20, found -21"},
      {LevelText(replace(kPlatform, "[0, 0, 30]", "[0, 0, 720]")),
       "member \"platforms[0].rotation[2]\": expected a number from -360 to 360, found 720"},
      {LevelText(replace(kPlatform, "0.75", "75")),
       "member \"platforms[0].balls[1].offset\": expected a number from -20 to 20, found 75"},
      {R"({"playerBallPosition": [0, 900, 0], "platforms": [)" + kPlatform + "]}",
       "member \"playerBallPosition[1]\": expected a number from -200 to 50, found 900"},
  };
  for (const Case& c : cases) {
    auto file = Write(dir / "level.json", c.text);
    try {
      LevelConfig::Load(file);
      // Reached only when the faulty level was accepted. An exception of another type is not
      // caught here and fails the test as well.
      ADD_FAILURE() << "accepted " << c.text;
    } catch (const ConfigError& e) {
      std::string error = e.what();
      // The message must open with the file's path, while the expected text may stand anywhere
      // after it, so a case can give just the telling part.
      EXPECT_TRUE(error.starts_with(file.string() + ": ")) << error;
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
  }
}

TEST(GameConfigTest, ReadsTheLevelsItListsInOrder) {
  TestSupport::TempDir dir;
  Write(dir / "a.json", LevelText());
  Write(dir / "b.json", R"({"playerBallPosition": [1, 2, 3], "platforms": [)" + kPlatform + "]}");
  // The list names b before a, against the order of writing and of the alphabet. The x of the
  // player ball, 1 in b and 0 in a, shows which file landed in which place.
  auto config = GameConfig::Load(Write(dir / "game.json", R"({"spawnBallsCount": 6, "levels": ["b.json", "a.json"]})"),
                                 dir.Path());
  EXPECT_EQ(config->spawnBallsCount, 6);
  ASSERT_EQ(config->levels.size(), 2u);
  EXPECT_FLOAT_EQ(config->levels[0]->playerBallPosition.x, 1.0f);
  EXPECT_FLOAT_EQ(config->levels[1]->playerBallPosition.x, 0.0f);
}

TEST(GameConfigTest, ABrokenLevelFileIsLoggedAndOnlyThatLevelIsLost) {
  TestSupport::TempDir dir;
  Write(dir / "a.json", LevelText());
  Write(dir / "broken.json", "{");
  // This platform also lacks members, but the number overflows while the text is still being
  // parsed, so that is the fault expected in the log.
  Write(dir / "huge.json", LevelText("{\"type\": \"Static\", \"position\": [0, 1e999]}"));
  TestSupport::LogCapture log;
  auto config = GameConfig::Load(
      Write(dir / "game.json", R"({"spawnBallsCount": 6, "levels": ["a.json", "broken.json", "absent.json", "huge.json", "a.json"]})"),
      dir.Path());
  // Failed levels keep their place as null, so the levels after them keep their index; code that
  // uses the list must expect null entries. The file a.json is listed twice and loads both times.
  ASSERT_EQ(config->levels.size(), 5u);
  EXPECT_NE(config->levels[0], nullptr);
  EXPECT_EQ(config->levels[1], nullptr);
  EXPECT_EQ(config->levels[2], nullptr);
  EXPECT_EQ(config->levels[3], nullptr);
  EXPECT_NE(config->levels[4], nullptr);
  // One line per lost level, in the order of the list.
  ASSERT_EQ(log.Lines().size(), 3u);
  EXPECT_TRUE(log.Lines()[0].starts_with("[error] " + (dir / "broken.json").string() + ": not valid JSON"));
  // The log counts levels from 1, so the entry at index 1 is called level 2.
  EXPECT_TRUE(log.Lines()[0].ends_with("; level 2 cannot be played"));
  EXPECT_NE(log.Lines()[1].find("absent.json: cannot be read"), std::string::npos);
  EXPECT_NE(log.Lines()[2].find("huge.json: not valid JSON at member \"platforms[0].position[1]\""), std::string::npos);
}

TEST(LevelConfigTest, TooManyPlatformsOrExplosiveBallsAreRefusedNamingTheLimit) {
  TestSupport::TempDir dir;
  std::string platforms;
  // The loop runs to the limit inclusive and so makes one platform too many, 65 for a limit of 64.
  // With two balls each they also hold 130 balls, above the limit of 100, yet the expected message
  // is the one about platforms.
  for (size_t i = 0; i <= LevelConfig::kMaxPlatforms; ++i) platforms += (i ? ", " : "") + kPlatform;
  std::string balls;
  // The std::string is needed here: the separator and the literal are both character pointers,
  // which cannot be added.
  for (size_t i = 0; i < 60; ++i) balls += (i ? ", " : "") + std::string("{\"offset\": 0}");
  std::string crowded = R"({"type": "Static", "position": [0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1], "balls": [)" +
                        balls + "]}";
  struct Case {
    std::string text;
    std::string error;
  };
  // Sixty balls on the first platform are within the limit of 100; the second brings the sum to
  // 120, so the error names platforms[1]. The limit holds for the whole level, not for each
  // platform.
  for (const Case& c : std::vector<Case>{
           {LevelText(platforms), "member \"platforms\": expected at most 64 platforms, found 65"},
           {LevelText(crowded + ", " + crowded),
            "member \"platforms[1].balls\": brings the level above the limit of 100 explosive balls"},
       }) {
    try {
      LevelConfig::Load(Write(dir / "level.json", c.text));
      ADD_FAILURE() << "accepted " << c.error;
    } catch (const ConfigError& e) {
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
    }
  }
}

TEST(GameConfigTest, ALevelOutOfItsBoundsCostsOnlyThatLevel) {
  TestSupport::TempDir dir;
  Write(dir / "a.json", LevelText());
  // The JSON is well formed and complete; only the width of 0 lies below the least scale of 0.05.
  // Such a level is dropped just like one that cannot be parsed.
  Write(dir / "flat.json", LevelText(R"({"type": "Static", "position": [0, 0], "rotation": [0, 0, 0], "scale": [0, 1, 1], "balls": []})"));
  TestSupport::LogCapture log;
  auto config = GameConfig::Load(Write(dir / "game.json", R"({"spawnBallsCount": 6, "levels": ["a.json", "flat.json", "a.json"]})"),
                                 dir.Path());
  ASSERT_EQ(config->levels.size(), 3u);
  EXPECT_NE(config->levels[0], nullptr);
  EXPECT_EQ(config->levels[1], nullptr);
  EXPECT_NE(config->levels[2], nullptr);
  ASSERT_EQ(log.Lines().size(), 1u);
  // The whole line is compared, so any change to the wording of the log or of the error has to be
  // made here too.
  EXPECT_EQ(log.Lines()[0], "[error] " + (dir / "flat.json").string() +
                                ": member \"platforms[0].scale[0]\": expected a number from 0.05 to 10, found 0; level 2 "
                                "cannot be played");
}

TEST(GameConfigTest, ABadEntryIsNamed) {
  TestSupport::TempDir dir;
  Write(dir / "broken.json", "{");
  // Returns the message of the ConfigError, or "no error" if the file was accepted. That text
  // contains none of the expected parts, so an accepted file fails the check that follows.
  auto error = [&](const std::string& text) {
    try {
      GameConfig::Load(Write(dir / "game.json", text), dir.Path());
    } catch (const ConfigError& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  // An entry that leads out of the level directory is a fault of the game file: it throws, where a
  // level file that is merely absent is logged and skipped.
  EXPECT_NE(error(R"({"spawnBallsCount": 6, "levels": ["../x.json"]})").find("member \"levels[0]\": expected a path under"),
            std::string::npos);
  EXPECT_NE(error(R"({"spawnBallsCount": 6.5, "levels": []})").find("member \"spawnBallsCount\": expected an integer, found a number"),
            std::string::npos);
  // 4294967296 is 2 to the power of 32. Cut down to 32 bits it would become 0, a permitted count,
  // so the size has to be checked before the value is narrowed.
  EXPECT_NE(error(R"({"spawnBallsCount": 4294967296, "levels": []})").find("expected a 32-bit integer"), std::string::npos);
  // A hundred million balls per burst would freeze the game at the first burst.
  EXPECT_NE(error(R"({"spawnBallsCount": 100000000, "levels": []})")
                .find("game.json: member \"spawnBallsCount\": expected a count from 0 to 50, found 100000000"),
            std::string::npos);
  // The negative count fits 32 bits and is refused by the lower bound instead.
  EXPECT_NE(error(R"({"spawnBallsCount": -1, "levels": []})").find("expected a count from 0 to 50, found -1"), std::string::npos);
}

// Values point into their asset's document: reading a temporary asset must not compile.
template <class Asset>
concept CanRead = requires { std::declval<Asset>().Root(); };
// declval of a plain type yields an rvalue, which is how a temporary behaves, so Root() must not
// be callable on it.
static_assert(!CanRead<JsonAsset>);
// The same call on an lvalue must compile, which shows that the check above does not fail merely
// because Root() is missing or misspelt.
static_assert(CanRead<const JsonAsset&>);
