#include "game/level/level_scene.h"

#include <memory>
#include <string>
#include <vector>

#include "game/level/ball_manager.h"
#include "game/level/bouncy_platform.h"
#include "game/level/explosion_effect.h"
#include "game/level/explosive_ball.h"
#include "game/level/level_generator.h"
#include "game/level/level_installer.h"
#include "game/level/platform.h"
#include "game/level/player_scores_widget.h"
#include "game/level/progress_bar.h"
#include "game/level/spawned_ball.h"
#include "game/player/camera_follow.h"
#include "game/player/player_ball.h"
#include "game/player/trajectory.h"
#include "game/water/dynamic_water_2d.h"
#include "game/water/water_2d_effects.h"
#include "game/water/water_2d_splash_fx.h"
#include "platform/di/signal_bus_installer.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "ui/modals/modals_navigator_builder.h"
#include "ui/ui_kit.h"
#include "ui/widgets/level_number_widget.h"
#include "ui/widgets/settings_widget_builder.h"

namespace App::Level {
namespace {

using Kiln::Color;
using Kiln::GameObject;
using Kiln::Sprite;
using Kiln::SpriteRenderer;
using Kiln::SpriteShape;
using Kiln::Vec2;
using Kiln::Vec3;

using Configs::Level::PlatformType;

// Every tuning value of the level scene, in world units, seconds and sorting orders.
namespace Tuning {
// The view: a portrait window 18 units high (about 10 wide); the camera starts at y = -1 and,
// once the ball is launched, scrolls down to the lowest platform at this speed.
constexpr float kViewHalfHeight = 9.0f;
constexpr float kCameraStartY = -1.0f;
constexpr float kCameraScrollSpeed = 1.5f;

// The side walls stand just outside the view. The level generator sets their x and their box
// height (the distance from 0 to the lowest platform) and keeps their y; their objects are
// stretched so that they also close the sides above the platforms and below the water.
constexpr float kWallThickness = 1.0f;
constexpr float kWallCentreY = -5.5f;
constexpr float kWallStretch = 8.0f;
// Box heights of the floor and of the ball checker; the generator sets their widths and places
// them below the lowest platform.
constexpr float kFloorHeight = 1.0f;
constexpr float kBallCheckerHeight = 0.5f;

// Balls: radius, mass, bounciness. Shower balls are thrown up by up to kSpawnedUpSpeed and
// sideways by up to kSpawnedSideSpeed units per second.
constexpr float kPlayerBallRadius = 0.4f;
constexpr float kPlayerBallMass = 1.0f;
constexpr float kPlayerBallBounciness = 0.35f;
constexpr float kSpawnedBallRadius = 0.17f;
constexpr float kSpawnedBallMass = 0.2f;
constexpr float kSpawnedBallBounciness = 0.45f;
constexpr float kSpawnedUpSpeed = 9.0f;
constexpr float kSpawnedSideSpeed = 7.0f;
constexpr float kBallFriction = 0.2f;
constexpr float kExplosiveBallRadius = 0.35f;

// Platforms: a level's `scale` multiplies this template size (3 wide, 0.3 thick).
constexpr Vec3 kPlatformTemplateScale{3.0f, 0.3f, 1.0f};
constexpr float kPlatformFriction = 0.3f;
constexpr float kPlatformCornerRadius = 0.5f;
constexpr float kStaticBounciness = 0.0f;
constexpr float kBouncyBounciness = 0.9f;

// The aim preview: kDots dots kDotSpacing seconds of flight apart, shrinking from the full dot
// size to kDotMinScale of it; each dot is a light disc on a dark rim, readable on the whole sky.
constexpr int kDots = 14;
constexpr float kDotSpacing = 0.05f;
constexpr float kDotSize = 0.26f;
constexpr float kDotRim = 0.07f;
constexpr float kDotMinScale = 0.55f;

// A burst: a shower of sparks and a short flash that swells and fades where it happened.
constexpr int kFlashes = 8;
constexpr float kFlashSize = 1.6f;
constexpr float kFlashSeconds = 0.18f;

// The water: its rectangle in the water object's space (the generator puts the object 3 units
// below the lowest platform), reaching past the side walls by this factor of the view's half
// height so that no gap shows at the view's edges; surface points and pre-made splashes.
constexpr float kWaterHalfWidthFactor = 0.75f;
constexpr float kWaterTop = 1.0f;
constexpr float kWaterBottom = -7.0f;
constexpr int kWaterQuality = 48;
constexpr int kSplashPrecache = 12;

// Sorting orders, back to front.
constexpr int kPlatformOrder = 5;
constexpr int kExplosiveGlowOrder = 8;
constexpr int kExplosiveCoreOrder = 10;
constexpr int kSpawnedBallOrder = 20;
constexpr int kDotOrder = 25;
constexpr int kPlayerBallOrder = 30;
constexpr int kSparksOrder = 40;
constexpr int kFlashOrder = 41;
constexpr int kBubblesOrder = 44;
constexpr int kDropsOrder = 45;
}  // namespace Tuning

constexpr Color kSkyTop = Color::FromHex(0x2E3A6E);
constexpr Color kSkyBottom = Color::FromHex(0x7FC8D6);
constexpr Color kPlayerBallColor = Color::FromHex(0xFFFFFF);
constexpr Color kDotColor = Color(1.0f, 1.0f, 1.0f, 0.95f);
constexpr Color kDotRimColor = Color::FromHex(0x1B2142, 0.75f);
constexpr Color kExplosiveCore = Color::FromHex(0x3A2340);
constexpr Color kExplosiveGlow = Color::FromHex(0xFF5E7E, 0.55f);
constexpr Color kFlashColor = Color::FromHex(0xFFF6C8);
constexpr Color kStaticPlatformColor = Color::FromHex(0xF4EBDD);
constexpr Color kBouncyPlatformColor = Color::FromHex(0x46D39A);
const std::vector<Color> kSpawnedPalette = {Color::FromHex(0xFF5E7E), Color::FromHex(0xFFC53D), Color::FromHex(0x4DD6FF),
                                            Color::FromHex(0x9B7BFF), Color::FromHex(0x5BEA8E), Color::FromHex(0xFF9F43)};

int Layer(const char* name) { return Kiln::LayerMask::NameToLayer(name); }

SpriteRenderer& AddSprite(GameObject& object, Sprite sprite, Vec2 size, Color color, int order) {
  auto& renderer = object.AddComponent<SpriteRenderer>();
  renderer.sprite = std::move(sprite);
  renderer.size = size;
  renderer.color = color;
  renderer.sortingOrder = order;
  return renderer;
}

Kiln::BoxCollider2D& AddBox(Kiln::Scene& scene, const std::string& name, Vec2 size, bool trigger) {
  GameObject& object = GameObject::Create(name, scene);
  object.SetLayer(Layer("Walls"));
  auto& box = object.AddComponent<Kiln::BoxCollider2D>();
  box.SetSize(size);
  box.SetTrigger(trigger);
  return box;
}

Kiln::Rigidbody2D& AddBall(GameObject& object, float radius, float mass, float bounciness) {
  auto& body = object.AddComponent<Kiln::Rigidbody2D>();
  body.SetMass(mass);
  auto& circle = object.AddComponent<Kiln::CircleCollider2D>();
  circle.SetRadius(radius);
  circle.SetBounciness(bounciness);
  circle.SetFriction(Tuning::kBallFriction);
  return body;
}

std::shared_ptr<const GameObject> Share(std::unique_ptr<GameObject> object) { return std::shared_ptr<const GameObject>(std::move(object)); }

std::shared_ptr<const GameObject> BuildSpawnedBallTemplate() {
  using namespace Tuning;
  auto ball = GameObject::CreateTemplate("SpawnedBall");
  ball->SetLayer(Layer("Balls"));
  AddBall(*ball, kSpawnedBallRadius, kSpawnedBallMass, kSpawnedBallBounciness);
  auto& sprite = AddSprite(*ball, Sprite::Shape(SpriteShape::Ball), {2 * kSpawnedBallRadius, 2 * kSpawnedBallRadius},
                           kSpawnedPalette.front(), kSpawnedBallOrder);
  ball->AddComponent<SpawnedBall>(kSpawnedUpSpeed, kSpawnedSideSpeed, &sprite, kSpawnedPalette);
  return Share(std::move(ball));
}

std::shared_ptr<const GameObject> BuildExplosiveBallTemplate() {
  using namespace Tuning;
  auto ball = GameObject::CreateTemplate("ExplosiveBall");
  ball->SetLayer(Layer("Platforms"));
  ball->AddComponent<Kiln::CircleCollider2D>().SetRadius(kExplosiveBallRadius);
  float d = 2 * kExplosiveBallRadius;
  AddSprite(*ball, Sprite::Shape(SpriteShape::Circle), {d * 1.45f, d * 1.45f}, kExplosiveGlow, kExplosiveGlowOrder);
  AddSprite(*ball, Sprite::Shape(SpriteShape::Circle), {d * 1.12f, d * 1.12f}, kExplosiveGlow.WithAlpha(0.9f),
            kExplosiveGlowOrder + 1);
  AddSprite(*ball, Sprite::Shape(SpriteShape::Ball), {d, d}, kExplosiveCore, kExplosiveCoreOrder);
  ball->AddComponent<ExplosiveBall>();
  return Share(std::move(ball));
}

template <class Marker>
std::shared_ptr<const GameObject> BuildPlatformTemplate(const std::string& name, Color color, float bounciness) {
  auto platform = GameObject::CreateTemplate(name);
  platform->SetLayer(Layer("Platforms"));
  platform->GetTransform().SetLocalScale(Tuning::kPlatformTemplateScale);
  auto& box = platform->AddComponent<Kiln::BoxCollider2D>();
  box.SetBounciness(bounciness);
  box.SetFriction(Tuning::kPlatformFriction);
  AddSprite(*platform, Sprite::RoundedRect(Tuning::kPlatformCornerRadius), {1.0f, 1.0f}, color, Tuning::kPlatformOrder);
  platform->AddComponent<Marker>();
  return Share(std::move(platform));
}

// The template of every platform type; moving platforms are built as bouncy ones (nothing moves
// a platform).
PlatformFactory::Templates BuildPlatformTemplates() {
  auto bouncy = BuildPlatformTemplate<App::Platform::BouncyPlatform>("BouncyPlatform", kBouncyPlatformColor,
                                                                      Tuning::kBouncyBounciness);
  return {
      {PlatformType::Static,
       BuildPlatformTemplate<App::Platform::Platform>("StaticPlatform", kStaticPlatformColor, Tuning::kStaticBounciness)},
      {PlatformType::Bouncy, bouncy},
      {PlatformType::Moving, bouncy},
  };
}

App::Player::PlayerBall& BuildPlayerBall(Kiln::Scene& scene) {
  using namespace Tuning;
  // The level generator puts it at the level's start position.
  GameObject& ball = GameObject::Create("PlayerBall", scene);
  ball.SetLayer(Layer("Balls"));
  // It waits in place until the first launch.
  AddBall(ball, kPlayerBallRadius, kPlayerBallMass, kPlayerBallBounciness).SetBodyType(Kiln::BodyType::Kinematic);
  AddSprite(ball, Sprite::Shape(SpriteShape::Ball), {2 * kPlayerBallRadius, 2 * kPlayerBallRadius}, kPlayerBallColor,
            kPlayerBallOrder);

  GameObject& dots = GameObject::Create("TrajectoryDots", &ball.GetTransform());
  auto dot = GameObject::CreateTemplate("Dot");
  AddSprite(*dot, Sprite::Shape(SpriteShape::Circle), {kDotSize + kDotRim, kDotSize + kDotRim}, kDotRimColor, kDotOrder);
  AddSprite(*dot, Sprite::Shape(SpriteShape::Circle), {kDotSize, kDotSize}, kDotColor, kDotOrder + 1);

  auto& trajectory = ball.AddComponent<App::Player::Trajectory>();
  trajectory.SetDotsNumber(kDots);
  trajectory.SetDotsParent(&dots);
  trajectory.SetDotTemplate(std::shared_ptr<GameObject>(std::move(dot)));
  trajectory.SetDotSpacing(kDotSpacing);
  trajectory.SetDotScales(kDotMinScale, 1.0f);
  return ball.AddComponent<App::Player::PlayerBall>();
}

void BuildExplosionEffect(Kiln::Scene& scene) {
  using namespace Tuning;
  GameObject& effect = GameObject::Create("Explosions", scene);
  auto& particles = effect.AddComponent<Kiln::ParticleSystem>();
  particles.startLifetime = {0.4f, 0.9f};
  particles.startSpeed = {3.0f, 8.0f};
  particles.startSize = {0.14f, 0.34f};
  particles.startColor = {Color::FromHex(0xFFF3B0), Color::FromHex(0xFF6F91)};
  particles.gravityModifier = 0.6f;
  particles.coneAngle = 180.0f;
  particles.emitRadius = 0.25f;
  particles.sortingOrder = kSparksOrder;
  ExplosionEffect::Settings settings;
  settings.flashSize = kFlashSize;
  settings.flashSeconds = kFlashSeconds;
  for (int i = 0; i < kFlashes; ++i) {
    GameObject& flash = GameObject::Create("Flash", scene);
    settings.flashes.push_back(&AddSprite(flash, Sprite::Shape(SpriteShape::Circle), {1.0f, 1.0f}, kFlashColor, kFlashOrder));
    flash.SetActive(false);
  }
  effect.AddComponent<ExplosionEffect>(std::move(settings));
}

// The water below the lowest platform (placed by the level generator): a rippling surface, a
// bobbing buoyancy and splashes of drops and bubbles.
GameObject& BuildWater(Kiln::Scene& scene) {
  using namespace Tuning;
  auto splash = GameObject::CreateTemplate("Splash");
  auto& drops = GameObject::Create("Drops", &splash->GetTransform()).AddComponent<Kiln::ParticleSystem>();
  drops.startLifetime = {0.5f, 0.9f};
  drops.startSpeed = {3.0f, 5.0f};
  drops.startSize = {0.08f, 0.16f};
  drops.startColor = {Color::FromHex(0xE8FBFF), Color::FromHex(0x9FE3F5)};
  drops.gravityModifier = 1.0f;
  drops.coneAngle = 35.0f;
  drops.sortingOrder = kDropsOrder;
  auto& bubbles = GameObject::Create("Bubbles", &splash->GetTransform()).AddComponent<Kiln::ParticleSystem>();
  bubbles.startLifetime = {0.6f, 1.2f};
  bubbles.startSpeed = {0.3f, 1.0f};
  bubbles.startSize = {0.06f, 0.14f};
  bubbles.startColor = {Color(1.0f, 1.0f, 1.0f, 0.7f), Color(0.8f, 0.95f, 1.0f, 0.5f)};
  bubbles.coneAngle = 60.0f;
  bubbles.emitRadius = 0.3f;
  bubbles.sortingOrder = kBubblesOrder;
  App::Water::Water2DSplashFX::Settings fx;
  fx.DropParticles = &drops;
  fx.BubbleParticles = &bubbles;
  splash->AddComponent<App::Water::Water2DSplashFX>(fx);

  GameObject& water = GameObject::Create("Water", scene);
  water.SetLayer(Layer("Water"));
  App::Water::DynamicWater2D::Settings surface;
  const float halfWidth = kViewHalfHeight * kWaterHalfWidthFactor;
  surface.bound = {.top = kWaterTop, .right = halfWidth, .bottom = kWaterBottom, .left = -halfWidth};
  surface.quality = kWaterQuality;
  water.AddComponent<App::Water::DynamicWater2D>(std::move(surface));
  App::Water::Water2DEffects::Settings effects;
  effects.SplashFXTemplate = std::shared_ptr<GameObject>(std::move(splash));
  effects.SplashFXPrecache = kSplashPrecache;
  water.AddComponent<App::Water::Water2DEffects>(std::move(effects));
  return water;
}

// The progress bar across the top with its three stars, and the score in the upper left.
void BuildHud(Kiln::Transform& canvas) {
  namespace Kit = UI::Kit;
  constexpr Vec2 kBarSize{360.0f, 34.0f};
  constexpr Vec2 kBarPosition{0.0f, 570.0f};
  GameObject& track = Kit::AddElement(canvas, "ProgressTrack", kBarSize + Vec2(12.0f, 12.0f), kBarPosition);
  Kit::AddImage(track, Kit::Pill(Color(1.0f, 1.0f, 1.0f, 0.25f))).raycastTarget = false;
  GameObject& bar = Kit::AddElement(canvas, "ProgressBar", kBarSize, kBarPosition);
  auto& fill = Kit::AddImage(bar, Kit::Pill(Kit::kAccentColor, "progress_fill"));
  fill.type = Kiln::ImageType::Filled;
  fill.raycastTarget = false;

  ProgressBar::Layout layout;
  layout.progressBarImage = &fill;
  layout.filledStar = Kit::LitStar();
  layout.star = Kit::UnlitStar();
  for (int i = 0; i < 3; ++i) {
    GameObject& star = Kit::AddElement(canvas, "Star" + std::to_string(i + 1), {56.0f, 56.0f}, kBarPosition);
    layout.starImages[i] = &Kit::AddStar(star, layout.star);
  }
  bar.AddComponent<ProgressBar>(layout);

  constexpr Vec2 kScoreSize{130.0f, 60.0f};
  GameObject& score = Kit::AddElement(canvas, "PlayerScores", kScoreSize, {-280.0f, 570.0f});
  Kit::AddImage(score, Kit::Pill(Color(0.0f, 0.0f, 0.0f, 0.25f))).raycastTarget = false;
  auto& text = Kit::AddLabel(score.GetTransform(), "ScoreText", "0", 34.0f, Kiln::kWhite, kScoreSize);
  score.AddComponent<PlayerScoresWidget>(&text);

  // The place of the pause button, below the score; levels keep their objects clear of it.
  Kit::AddElement(canvas, "PauseButton", {96.0f, 96.0f}, {-288.0f, 476.0f});
}

}  // namespace

void BuildLevelScene(Kiln::Scene& scene, Kiln::Container& container) {
  Kiln::SignalBusInstaller::Install(container);
  // Balls fall at up to 25 units per second and the player ball flies at up to 60: a discrete
  // step would let them land inside or below a thin platform and pass through it.
  Kiln::PhysicsSystem& physics = Kiln::PhysicsSystem::Current();
  physics.World().SetContinuousCollision(true);
  // Balls pass through each other: a shower bursts explosive balls, bounces off platforms and
  // floats, while a pile of hundreds of balls touching each other would cost most of a frame.
  const int balls = physics.Layers().NameToLayer("Balls");
  physics.Layers().SetCollision(balls, balls, false);

  // The camera goes live first: the level generator fits the walls to its view.
  GameObject& cameraObject = GameObject::Create("Main Camera", scene);
  cameraObject.GetTransform().SetPosition(Vec3(0.0f, Tuning::kCameraStartY, -10.0f));
  auto& camera = cameraObject.AddComponent<Kiln::Camera>();
  camera.orthographicSize = Tuning::kViewHalfHeight;
  camera.backgroundColor = kSkyTop;
  camera.gradientBottom = kSkyBottom;

  LevelGenerator::Bounds bounds;
  bounds.leftWall = &AddBox(scene, "LeftWall", {Tuning::kWallThickness, 1.0f}, false);
  bounds.rightWall = &AddBox(scene, "RightWall", {Tuning::kWallThickness, 1.0f}, false);
  for (auto* wall : {bounds.leftWall, bounds.rightWall}) {
    wall->GetTransform().SetPosition({0.0f, Tuning::kWallCentreY, 0.0f});
    wall->GetTransform().SetLocalScale({1.0f, Tuning::kWallStretch, 1.0f});
  }
  bounds.floor = &AddBox(scene, "Floor", {1.0f, Tuning::kFloorHeight}, false);
  bounds.ballChecker = &AddBox(scene, "BallChecker", {1.0f, Tuning::kBallCheckerHeight}, true);
  bounds.waterTransform = &BuildWater(scene).GetTransform();

  App::Player::PlayerBall& playerBall = BuildPlayerBall(scene);
  cameraObject.AddComponent<App::Player::CameraFollow>(
      App::Player::CameraFollow::Settings{.target = &playerBall.GetTransform(), .smoothSpeed = Tuning::kCameraScrollSpeed});

  GameObject& level = GameObject::Create("Level", scene);
  level.AddComponent<LevelGenerator>(bounds);
  level.AddComponent<BallManager>();
  BuildExplosionEffect(scene);

  GameObject& canvasObject = GameObject::Create("Canvas", scene);
  canvasObject.AddComponent<Kiln::Canvas>();
  canvasObject.AddComponent<Kiln::RectTransform>().Stretch();
  BuildHud(canvasObject.GetTransform());
  UI::Widgets::BuildLevelNumberWidget(canvasObject.GetTransform());
  UI::Widgets::BuildSettingsWidget(canvasObject.GetTransform());
  UI::Modals::BuildModalsNavigator(canvasObject.GetTransform(), container);

  LevelInstaller::Authored authored;
  authored.playerBall = &playerBall;
  authored.spawnedBallTemplate = BuildSpawnedBallTemplate();
  authored.explosiveBallTemplate = BuildExplosiveBallTemplate();
  authored.platformTemplates = BuildPlatformTemplates();
  LevelInstaller(std::move(authored)).InstallBindings(scene, container);
}

}  // namespace App::Level
