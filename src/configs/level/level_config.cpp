#include "configs/level/level_config.h"

#include "configs/json_asset.h"

namespace Configs::Level {
namespace {

PlatformType ReadType(const JsonValue& value) {
  std::string name = value.String();
  if (name == "Static") return PlatformType::Static;
  if (name == "Bouncy") return PlatformType::Bouncy;
  if (name == "Moving") return PlatformType::Moving;
  value.Fail("expected one of \"Static\", \"Bouncy\", \"Moving\", found \"" + name + "\"");
}

Platform ReadPlatform(const JsonValue& value) {
  value.ExpectOnlyMembers({"type", "position", "rotation", "scale", "balls"});
  Platform platform;
  platform.type = ReadType(value.Member("type"));
  platform.position = value.Member("position").Vec2();
  platform.rotation = value.Member("rotation").Vec3();
  platform.scale = value.Member("scale").Vec3();
  for (const JsonValue& ball : value.Member("balls").Array()) {
    ball.ExpectOnlyMembers({"offset"});
    platform.balls.push_back(Ball{ball.Member("offset").Float()});
  }
  return platform;
}

}  // namespace

std::shared_ptr<LevelConfig> LevelConfig::Load(const std::filesystem::path& file) {
  JsonAsset asset = JsonAsset::Load(file);
  JsonValue root = asset.Root();
  root.ExpectOnlyMembers({"playerBallPosition", "platforms"});
  auto level = std::make_shared<LevelConfig>();
  level->playerBallPosition = root.Member("playerBallPosition").Vec3();
  for (const JsonValue& platform : root.Member("platforms").Array()) level->platforms.push_back(ReadPlatform(platform));
  // The camera scrolls down to the lowest platform and the level ends below it: without one the
  // level could not be played.
  if (level->platforms.empty()) root.Member("platforms").Fail("expected at least one platform");
  return level;
}

}  // namespace Configs::Level
