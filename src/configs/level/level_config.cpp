/*
 * Reads one level from JSON into a LevelConfig and holds its numbers to the bounds declared there.
 * Load takes the top-level members in turn and hands each platform record to ReadPlatform, which
 * uses the vector helpers and ReadType. The first failed check throws, so a caller gets a complete
 * level or none.
 */
#include "configs/level/level_config.h"

#include "configs/json_asset.h"

namespace Configs::Level {
namespace {

using Limits = LevelConfig;

// A point or vector whose components each lie in their own bounds; an error names the component.
Kiln::Vec2 Vec2In(const JsonValue& value, Kiln::Vec2 min, Kiln::Vec2 max) {
  // Numbers has made sure of the length, so the indexing below stays in range.
  auto v = value.Numbers(2);
  return {v[0].FloatIn(min.x, max.x), v[1].FloatIn(min.y, max.y)};
}

Kiln::Vec3 Vec3In(const JsonValue& value, Kiln::Vec3 min, Kiln::Vec3 max) {
  auto v = value.Numbers(3);
  return {v[0].FloatIn(min.x, max.x), v[1].FloatIn(min.y, max.y), v[2].FloatIn(min.z, max.z)};
}

Kiln::Vec3 Uniform(float value) { return {value, value, value}; }

// Names match exactly, case included. The list for the error grows during the search and is
// complete only when nothing matched.
PlatformType ReadType(const JsonValue& value) {
  std::string name = value.String();
  std::string known;
  for (const PlatformTypeName& entry : kPlatformTypes) {
    if (entry.name == name) return entry.type;
    known += std::string(known.empty() ? "" : ", ") + "\"" + std::string(entry.name) + "\"";
  }
  value.Fail("expected one of " + known + ", found \"" + name + "\"");
}

Platform ReadPlatform(const JsonValue& value) {
  // All five members are required, since Member throws for an absent one; a platform without balls
  // needs an empty array.
  value.ExpectOnlyMembers({"type", "position", "rotation", "scale", "balls"});
  Platform platform;
  platform.type = ReadType(value.Member("type"));
  platform.position = Vec2In(value.Member("position"), {-Limits::kMaxAbsX, Limits::kMinY}, {Limits::kMaxAbsX, Limits::kMaxY});
  platform.rotation = Vec3In(value.Member("rotation"), Uniform(-Limits::kMaxAbsRotation), Uniform(Limits::kMaxAbsRotation));
  // The lower bound is positive, which rules out flat and mirrored platforms.
  platform.scale = Vec3In(value.Member("scale"), Uniform(Limits::kMinScale), Uniform(Limits::kMaxScale));
  for (const JsonValue& ball : value.Member("balls").Array()) {
    ball.ExpectOnlyMembers({"offset"});
    platform.balls.push_back(Ball{ball.Member("offset").FloatIn(-Limits::kMaxAbsBallOffset, Limits::kMaxAbsBallOffset)});
  }
  return platform;
}

}  // namespace

std::shared_ptr<LevelConfig> LevelConfig::Load(const std::filesystem::path& file) {
  JsonAsset asset = JsonAsset::Load(file);
  JsonValue root = asset.Root();
  root.ExpectOnlyMembers({"playerBallPosition", "platforms"});
  auto level = std::make_shared<LevelConfig>();
  level->playerBallPosition =
      Vec3In(root.Member("playerBallPosition"), {-kMaxAbsX, kMinY, -kMaxAbsDepth}, {kMaxAbsX, kMaxY, kMaxAbsDepth});
  JsonValue platforms = root.Member("platforms");
  std::vector<JsonValue> records = platforms.Array();
  // Checked before any record is read, so an oversized list is refused at once.
  if (records.size() > kMaxPlatforms) {
    platforms.Fail("expected at most " + std::to_string(kMaxPlatforms) + " platforms, found " + std::to_string(records.size()));
  }
  size_t explosiveBalls = 0;
  for (const JsonValue& record : records) {
    level->platforms.push_back(ReadPlatform(record));
    explosiveBalls += level->platforms.back().balls.size();
    // The total runs across platforms and is tested after each, so the error names the one that
    // crossed the limit: 60 balls and then 41 make 101 and fail at platforms[1].balls, while
    // exactly 100 pass.
    if (explosiveBalls > kMaxExplosiveBalls) {
      record.Member("balls").Fail("brings the level above the limit of " + std::to_string(kMaxExplosiveBalls) +
                                  " explosive balls");
    }
  }
  // The camera scrolls down to the lowest platform and the level ends below it: without one the
  // level could not be played.
  if (level->platforms.empty()) platforms.Fail("expected at least one platform");
  return level;
}

}  // namespace Configs::Level
