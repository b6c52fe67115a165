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
#include "navigation/queue/queue_navigator_installer.h"
#include "ui/modals/modal_templates.h"
#include "ui/navigators_id.h"
#include "ui/ui_kit.h"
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

// World layout: a portrait view 18 units high; the camera starts at y = -1 and scrolls down to
// the lowest platform once the ball is launched.
constexpr float kViewHalfHeight = 9.0f;
constexpr float kCameraStartY = -1.0f;
constexpr float kCameraScrollSpeed = 1.5f;
constexpr float kWallThickness = 1.0f;
// The walls keep this height centre; their box height follows the level (the distance from 0 to
// the lowest platform), and their objects stretch it so that they also close the sides above the
// platforms and below the water.
constexpr float kWallCentreY = -5.5f;
constexpr float kWallStretch = 8.0f;
constexpr float kPlayerBallRadius = 0.4f;
constexpr float kSpawnedBallRadius = 0.17f;
constexpr float kExplosiveBallRadius = 0.35f;
constexpr Vec3 kPlatformTemplateScale{3.0f, 0.3f, 1.0f};

constexpr Color kSkyTop = Color::FromHex(0x2E3A6E);
constexpr Color kSkyBottom = Color::FromHex(0x7FC8D6);
constexpr Color kPlayerBallColor = Color::FromHex(0xFFFFFF);
constexpr Color kExplosiveCore = Color::FromHex(0x3A2340);
constexpr Color kExplosiveGlow = Color::FromHex(0xFF5E7E, 0.55f);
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

Kiln::BoxCollider2D& AddBox(Kiln::Scene& scene, const std::string& name, Vec2 size, Vec3 position,
                                  bool trigger) {
  GameObject& object = GameObject::Create(name, scene);
  object.SetLayer(Layer("Walls"));
  object.GetTransform().SetPosition(position);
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
  circle.SetFriction(0.2f);
  return body;
}

std::shared_ptr<const GameObject> Share(std::unique_ptr<GameObject> object) { return std::shared_ptr<const GameObject>(std::move(object)); }

std::shared_ptr<const GameObject> BuildSpawnedBallTemplate() {
  auto ball = GameObject::CreateTemplate("SpawnedBall");
  ball->SetLayer(Layer("Balls"));
  AddBall(*ball, kSpawnedBallRadius, 0.2f, 0.45f);
  auto& sprite = AddSprite(*ball, Sprite::Shape(SpriteShape::Ball), {2 * kSpawnedBallRadius, 2 * kSpawnedBallRadius},
                           kSpawnedPalette.front(), 20);
  ball->AddComponent<SpawnedBall>(9.0f, 7.0f, &sprite, kSpawnedPalette);
  return Share(std::move(ball));
}

std::shared_ptr<const GameObject> BuildExplosiveBallTemplate() {
  auto ball = GameObject::CreateTemplate("ExplosiveBall");
  ball->SetLayer(Layer("Platforms"));
  ball->AddComponent<Kiln::CircleCollider2D>().SetRadius(kExplosiveBallRadius);
  float d = 2 * kExplosiveBallRadius;
  AddSprite(*ball, Sprite::Shape(SpriteShape::Circle), {d * 1.45f, d * 1.45f}, kExplosiveGlow, 8);
  AddSprite(*ball, Sprite::Shape(SpriteShape::Circle), {d * 1.12f, d * 1.12f}, kExplosiveGlow.WithAlpha(0.9f), 9);
  AddSprite(*ball, Sprite::Shape(SpriteShape::Ball), {d, d}, kExplosiveCore, 10);
  ball->AddComponent<ExplosiveBall>();
  return Share(std::move(ball));
}

template <class Marker>
std::shared_ptr<const GameObject> BuildPlatformTemplate(const std::string& name, Color color, float bounciness) {
  auto platform = GameObject::CreateTemplate(name);
  platform->SetLayer(Layer("Platforms"));
  platform->GetTransform().SetLocalScale(kPlatformTemplateScale);
  auto& box = platform->AddComponent<Kiln::BoxCollider2D>();
  box.SetBounciness(bounciness);
  box.SetFriction(0.3f);
  AddSprite(*platform, Sprite::RoundedRect(0.5f), {1.0f, 1.0f}, color, 5);
  platform->AddComponent<Marker>();
  return Share(std::move(platform));
}

App::Player::PlayerBall& BuildPlayerBall(Kiln::Scene& scene) {
  GameObject& ball = GameObject::Create("PlayerBall", scene);
  ball.SetLayer(Layer("Balls"));
  ball.GetTransform().SetPosition(Vec3(0.0f, 5.0f, 0.0f));
  // It waits in place until the first launch.
  AddBall(ball, kPlayerBallRadius, 1.0f, 0.35f).SetBodyType(Kiln::BodyType::Kinematic);
  AddSprite(ball, Sprite::Shape(SpriteShape::Ball), {2 * kPlayerBallRadius, 2 * kPlayerBallRadius}, kPlayerBallColor, 30);

  GameObject& dots = GameObject::Create("TrajectoryDots", &ball.GetTransform());
  auto dot = GameObject::CreateTemplate("Dot");
  AddSprite(*dot, Sprite::Shape(SpriteShape::Circle), {0.22f, 0.22f}, Color(1.0f, 1.0f, 1.0f, 0.85f), 25);

  auto& trajectory = ball.AddComponent<App::Player::Trajectory>();
  trajectory.SetDotsNumber(14);
  trajectory.SetDotsParent(&dots);
  trajectory.SetDotTemplate(std::shared_ptr<GameObject>(std::move(dot)));
  trajectory.SetDotSpacing(0.05f);
  trajectory.SetDotScales(0.35f, 1.0f);
  return ball.AddComponent<App::Player::PlayerBall>();
}

GameObject& BuildExplosionEffect(Kiln::Scene& scene) {
  GameObject& effect = GameObject::Create("Explosions", scene);
  auto& particles = effect.AddComponent<Kiln::ParticleSystem>();
  particles.startLifetime = {0.4f, 0.9f};
  particles.startSpeed = {3.0f, 8.0f};
  particles.startSize = {0.14f, 0.34f};
  particles.startColor = {Color::FromHex(0xFFF3B0), Color::FromHex(0xFF6F91)};
  particles.gravityModifier = 0.6f;
  particles.coneAngle = 180.0f;
  particles.emitRadius = 0.25f;
  particles.sortingOrder = 40;
  effect.AddComponent<ExplosionEffect>();
  return effect;
}

// The water below the lowest platform (placed by the level generator): a rippling surface, a
// bobbing buoyancy and splashes of drops and bubbles.
GameObject& BuildWater(Kiln::Scene& scene) {
  auto splash = GameObject::CreateTemplate("Splash");
  auto& fx = splash->AddComponent<App::Water::Water2DSplashFX>();
  auto& drops = GameObject::Create("Drops", &splash->GetTransform()).AddComponent<Kiln::ParticleSystem>();
  drops.startLifetime = {0.5f, 0.9f};
  drops.startSpeed = {3.0f, 5.0f};
  drops.startSize = {0.08f, 0.16f};
  drops.startColor = {Color::FromHex(0xE8FBFF), Color::FromHex(0x9FE3F5)};
  drops.gravityModifier = 1.0f;
  drops.coneAngle = 35.0f;
  drops.sortingOrder = 45;
  auto& bubbles = GameObject::Create("Bubbles", &splash->GetTransform()).AddComponent<Kiln::ParticleSystem>();
  bubbles.startLifetime = {0.6f, 1.2f};
  bubbles.startSpeed = {0.3f, 1.0f};
  bubbles.startSize = {0.06f, 0.14f};
  bubbles.startColor = {Color(1.0f, 1.0f, 1.0f, 0.7f), Color(0.8f, 0.95f, 1.0f, 0.5f)};
  bubbles.coneAngle = 60.0f;
  bubbles.emitRadius = 0.3f;
  bubbles.sortingOrder = 44;
  fx.DropParticles = &drops;
  fx.BubbleParticles = &bubbles;

  GameObject& water = GameObject::Create("Water", scene);
  water.SetLayer(Layer("Water"));
  auto& surface = water.AddComponent<App::Water::DynamicWater2D>();
  float halfWidth = kViewHalfHeight * 0.75f;
  surface.bound = {.top = 1.0f, .right = halfWidth, .bottom = -7.0f, .left = -halfWidth};
  surface.quality = 48;
  auto& effects = water.AddComponent<App::Water::Water2DEffects>();
  effects.SplashFXTemplate = std::shared_ptr<GameObject>(std::move(splash));
  effects.SplashFXPrecache = 12;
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
  layout.filledStar = Sprite::Shape(SpriteShape::Ball, Kit::kStarLitColor, "star_fill");
  layout.star = Kit::Disc(Kit::kStarUnlitColor, "star");
  for (int i = 0; i < 3; ++i) {
    GameObject& star = Kit::AddElement(canvas, "Star" + std::to_string(i + 1), {56.0f, 56.0f}, kBarPosition);
    layout.starImages[i] = &Kit::AddImage(star, layout.star);
    layout.starImages[i]->raycastTarget = false;
  }
  bar.AddComponent<ProgressBar>(layout);

  constexpr Vec2 kScoreSize{130.0f, 60.0f};
  GameObject& score = Kit::AddElement(canvas, "PlayerScores", kScoreSize, {-280.0f, 570.0f});
  Kit::AddImage(score, Kit::Pill(Color(0.0f, 0.0f, 0.0f, 0.25f))).raycastTarget = false;
  auto& text = Kit::AddLabel(score.GetTransform(), "ScoreText", "0", 34.0f, Kiln::kWhite, kScoreSize);
  score.AddComponent<PlayerScoresWidget>(&text);
}

// The modal queue navigator over the whole interface, with the game's three modals.
void BuildModalsNavigator(Kiln::Transform& canvas, Kiln::Container& container) {
  GameObject& root = UI::Kit::AddStretchedElement(canvas, UI::NavigatorsId::Modals);
  auto& installer = root.AddComponent<Corvel::Navigation::Queue::QueueNavigatorInstaller>();
  installer.SetNavigatorId(UI::NavigatorsId::Modals);
  Corvel::Navigation::Queue::QueueNavigatorSettings settings;
  settings.ScreenTemplates = {Share(UI::Modals::BuildNextLevelModalTemplate()),
                              Share(UI::Modals::BuildRestartLevelModalTemplate()),
                              Share(UI::Modals::BuildSettingsModalTemplate())};
  installer.SetSettings(std::move(settings));
  installer.InstallBindings(container);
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
  cameraObject.GetTransform().SetPosition(Vec3(0.0f, kCameraStartY, -10.0f));
  auto& camera = cameraObject.AddComponent<Kiln::Camera>();
  camera.orthographicSize = kViewHalfHeight;
  camera.backgroundColor = kSkyTop;
  camera.gradientBottom = kSkyBottom;
  auto& follow = cameraObject.AddComponent<App::Player::CameraFollow>();
  follow.SetSmoothSpeed(kCameraScrollSpeed);

  LevelGenerator::Bounds bounds;
  bounds.leftWall = &AddBox(scene, "LeftWall", {kWallThickness, 1.0f}, {-5.0f, kWallCentreY, 0.0f}, false);
  bounds.rightWall = &AddBox(scene, "RightWall", {kWallThickness, 1.0f}, {5.0f, kWallCentreY, 0.0f}, false);
  for (auto* wall : {bounds.leftWall, bounds.rightWall}) wall->GetTransform().SetLocalScale({1.0f, kWallStretch, 1.0f});
  bounds.floor = &AddBox(scene, "Floor", {1.0f, 1.0f}, {0.0f, -20.0f, 0.0f}, false);
  bounds.ballChecker = &AddBox(scene, "BallChecker", {1.0f, 0.5f}, {0.0f, -16.0f, 0.0f}, true);
  bounds.waterTransform = &BuildWater(scene).GetTransform();

  App::Player::PlayerBall& playerBall = BuildPlayerBall(scene);
  follow.SetTarget(&playerBall.GetTransform());

  GameObject& level = GameObject::Create("Level", scene);
  level.AddComponent<LevelGenerator>(bounds);
  level.AddComponent<BallManager>();
  BuildExplosionEffect(scene);

  GameObject& canvasObject = GameObject::Create("Canvas", scene);
  canvasObject.AddComponent<Kiln::Canvas>();
  canvasObject.AddComponent<Kiln::RectTransform>().Stretch();
  BuildHud(canvasObject.GetTransform());
  UI::Widgets::BuildSettingsWidget(canvasObject.GetTransform());
  BuildModalsNavigator(canvasObject.GetTransform(), container);

  LevelInstaller::Authored authored;
  authored.playerBall = &playerBall;
  authored.spawnedBallTemplate = BuildSpawnedBallTemplate();
  authored.explosiveBallTemplate = BuildExplosiveBallTemplate();
  authored.staticPlatformTemplate = BuildPlatformTemplate<App::Platform::Platform>("StaticPlatform", kStaticPlatformColor, 0.0f);
  authored.bouncyPlatformTemplate = BuildPlatformTemplate<App::Platform::BouncyPlatform>("BouncyPlatform", kBouncyPlatformColor, 0.9f);
  LevelInstaller(std::move(authored)).InstallBindings(scene, container);
}

}  // namespace App::Level
