/*
 * Runs a level in a throwaway engine to play a drag to its decision, to draw its first frame, or
 * to compare its placed colliders with the view and the interface. Each of these makes its own
 * LevelEngine, asks for the level and runs at least one frame before it touches the scene, since
 * the load only takes effect in a frame. The configuration is shared between runs, while the
 * engine, finish count and data folder are new each time.
 */
#include "level_runner.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "game/game_service_interface.h"
#include "game/level/explosive_ball.h"
#include "game/level/level.h"
#include "game/level/level_scene.h"
#include "game/player/player_ball.h"
#include "covered_area.h"
#include "navigation/queue/queue_navigator.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/layer_mask.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/ui/rect_transform.h"
#include "platform/vendor/ads/max_sdk_overlay.h"
#include "services/audio/audio_service_interface.h"
#include "services/vibration/vibration_service_interface.h"
#include "ui/navigators_id.h"

namespace LevelTool {
namespace {

// Made anew for each engine, so any finish at all is this run's win. It reports the level index it
// was given, which FirstFrame sets to the level it draws.
class CountingGameService : public Game::IGameService {
 public:
  explicit CountingGameService(int32_t level) : _level(level) {}
  int32_t CurrentLevel() const override { return _level; }
  void TryStartLevel(int32_t) override {}
  void TryStartNextLevel() override {}
  void FinishLevel() override { ++finishes; }
  void RestartLevel() override {}
  void ExitLevel() override {}
  int finishes = 0;

 private:
  int32_t _level;
};

// Gives the scene an audio service with nothing to play on: GetSource returns null and the levels
// are ignored.
class SilentAudioService : public Services::Audio::IAudioService {
 public:
  Kiln::AudioSourceComponent* GetSource(Services::Audio::AudioSourceType) override { return nullptr; }
  void ReleaseSource(Kiln::AudioSourceComponent&) override {}
  void SetMusicLevel(float) override {}
  void SetSFXLevel(float) override {}
};

class NoVibrationService : public Services::Vibration::IVibrationService {
 public:
  bool IsAvailable() const override { return false; }
  void Vibrate(Kiln::Haptics::HapticType) override {}
  void SetVibrationAvailability(bool) override {}
};

// A fresh engine with the level scene and its services, on a data folder of its own; the
// world, the random numbers and the clock start anew, so a run depends only on its inputs. One
// that draws does so on the offscreen target, as the game's headless screenshots are taken.
class LevelEngine {
 public:
  LevelEngine(std::shared_ptr<Configs::GameConfig> config, uint64_t seed, bool draws = false, int32_t levelIndex = 0)
      : game(std::make_shared<CountingGameService>(levelIndex)) {
    // Numbers the folders within the process, and the process id separates processes. Being
    // atomic, it gives engines made on several threads different folders too.
    static std::atomic<int> runs{0};
    _dataDir = std::filesystem::temp_directory_path() /
               ("chainburst-levels-" + std::to_string(getpid()) + "-" + std::to_string(runs++));
    Kiln::EngineOptions options;
    options.dataDir = _dataDir;
    options.seed = seed;
    // Only FirstFrame asks for a renderer; the other runs go without one.
    options.renderer = draws;
    options.render.headless = true;
    _engine = std::make_unique<Kiln::Engine>(options);
    Kiln::Container& project = _engine->ProjectContainer();
    project.BindInstance(std::move(config));
    project.Bind<Game::IGameService>().FromInstance(game);
    project.Bind<Services::Audio::IAudioService>().FromInstance(std::make_shared<SilentAudioService>());
    project.Bind<Services::Vibration::IVibrationService>().FromInstance(std::make_shared<NoVibrationService>());
    _engine->Scenes().RegisterScene("Level", 2, App::Level::BuildLevelScene);
  }
  ~LevelEngine() {
    // The engine is destroyed before its folder is deleted, and a failed removal is ignored, as a
    // destructor must not throw.
    _engine.reset();
    std::error_code ignored;
    std::filesystem::remove_all(_dataDir, ignored);
  }

  // Only asks for the level; a frame has to run before Scene() gives its container. The lambda
  // holds its own shared pointer, so the level stays alive until the load uses it.
  void Load(const std::shared_ptr<Configs::Level::LevelConfig>& level) {
    _engine->Scenes().LoadSceneAsync("Level", Kiln::LoadSceneMode::Single,
                                     [level](Kiln::Container& c) { c.BindInstance(level); });
  }
  Kiln::Engine& operator*() { return *_engine; }
  Kiln::Engine* operator->() { return _engine.get(); }
  Kiln::Container& Scene() { return *_engine->Scenes().ActiveScene()->GetContainer(); }

  std::shared_ptr<CountingGameService> game;

 private:
  std::filesystem::path _dataDir;
  std::unique_ptr<Kiln::Engine> _engine;
};

std::string Number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

}  // namespace

// Plays one seeded run until a modal opens or kGiveUpSeconds have passed on the engine's clock.
Outcome LevelRunner::Play(const std::shared_ptr<Configs::Level::LevelConfig>& level, const Kiln::ScriptedInput& script,
                          uint64_t seed) const {
  LevelEngine engine(_config, seed);
  engine.Load(level);
  // Started before the first frame, so that the script's times count from the moment the level was
  // asked for.
  engine->Input().Play(script);
  engine->RunFrame();
  auto referee = engine.Scene().Resolve<App::Level::Level>();
  auto modals = engine.Scene().Resolve<Corvel::Navigation::Queue::QueueNavigator>(UI::NavigatorsId::Modals);
  while (!modals->Current() && engine->Loop().Time().time < kGiveUpSeconds) engine->RunFrame();
  // No earlier values need subtracting, unlike with a reused engine: count and clock both began
  // with this run. A modal without a finish is a loss.
  return {engine.game->finishes > 0, referee->ExplodedBallsCount(), engine->Loop().Time().time};
}

Kiln::PixelBuffer LevelRunner::FirstFrame(size_t levelIndex) const {
  LevelEngine engine(_config, 1, true, static_cast<int32_t>(levelIndex));
  // An index past the last level throws std::out_of_range here.
  engine.Load(_config->levels.at(levelIndex));
  engine->RunFrame();
  return engine->Render().Capture();
}

// Collects the covered areas twice, without and then with a banner, and checks each object against
// both sets. An object can be reported for several reasons at once, such as passing the side and
// the top.
std::vector<LayoutProblem> LevelRunner::LayoutProblems(const std::shared_ptr<Configs::Level::LevelConfig>& level) const {
  LevelEngine engine(_config, 1);
  engine.Load(level);
  // The level is built at its first frame; its colliders take their placement at the next step.
  engine->RunFrame();
  const Kiln::Camera& camera = *Kiln::Camera::Main();
  std::vector<CoveredArea> covered = CoveredAreas(camera);
  // A banner along the bottom edge, where the ads service places it, takes its height from the
  // view, which then shows less at its top as well: the interface covers the world a little lower,
  // and the top of the view is lower.
  Kiln::Transform& overlay = Kiln::Max::Overlay::BuildCanvas(*engine->Scenes().ActiveScene()).GetTransform();
  // Built by the ads overlay's own code, so the height taken off the view is that of the banner it
  // would show.
  Kiln::GameObject& banner = Kiln::Max::Overlay::BuildBanner(overlay, "banner", Kiln::Max::BannerPosition::BottomCenter);
  banner.SetActive(true);
  Kiln::Screen::SetBottomInset(banner.GetComponent<Kiln::RectTransform>()->sizeDelta.y);
  // The camera and the canvas need a frame to follow the new inset before the areas are read
  // again.
  engine->RunFrame();
  const std::vector<CoveredArea> withBanner = CoveredAreas(camera);
  // Appended last, so an object covered in both states is reported with its place without the
  // banner.
  covered.insert(covered.end(), withBanner.begin(), withBanner.end());
  const float halfWidth = camera.OrthographicHalfWidth();
  // Read while the banner's inset still applies, which gives the lower of the two tops: what fits
  // under it also fits without a banner.
  const float viewTop = camera.GetTransform().Position().y + camera.OrthographicHalfHeight();
  // The inset belongs to the screen and not to this engine, so leaving it set would shrink the
  // view of later runs.
  Kiln::Screen::SetBottomInset(0.0f);
  std::vector<LayoutProblem> problems;
  auto check = [&](const std::string& member, const std::string& object, const Kiln::Collider2D& collider) {
    const Kiln::Bounds bounds = collider.Bounds();
    // Sides and top are tested with the bounding box, whose extremes are those of the shape. The
    // test for covering below uses the shape itself, as a rotated platform's box has empty
    // corners.
    if (bounds.min.x < -halfWidth || bounds.max.x > halfWidth) {
      problems.push_back({member, "reaches from x = " + Number(bounds.min.x) + " to " + Number(bounds.max.x) +
                                      ", outside the view's " + Number(-halfWidth) + " to " + Number(halfWidth)});
    }
    if (bounds.max.y > viewTop) {
      problems.push_back({member, "reaches up to y = " + Number(bounds.max.y) + ", above the view's top " + Number(viewTop)});
    }
    // The first piece it sits under is named, with or without a banner.
    for (const CoveredArea& area : covered) {
      if (Overlaps(collider, area.world)) {
        problems.push_back({member, object + " starts under the " + area.piece + " (y = " + Number(area.world.y) +
                                        " to " + Number(area.world.y + area.world.height) + ", x = " +
                                        Number(area.world.x) + " to " + Number(area.world.x + area.world.width) + ")"});
        break;
      }
    }
  };

  // The generator builds platforms and their balls in the order of the file.
  std::vector<Kiln::Collider2D*> platforms;
  std::vector<Kiln::Collider2D*> balls;
  for (auto& root : engine->Scenes().ActiveScene()->Roots()) {
    // Asked before the layer, so a ball is never taken for a platform. The pointers belong to the
    // scene and are good only while this engine lives.
    if (root->GetComponent<App::Level::ExplosiveBall>()) {
      balls.push_back(root->GetComponent<Kiln::Collider2D>());
    } else if (root->Layer() == Kiln::LayerMask::NameToLayer("Platforms")) {
      platforms.push_back(root->GetComponent<Kiln::Collider2D>());
    }
  }
  // Runs on across platforms, because the scene's balls form one flat list: after a platform with
  // 2 balls, the next one starts at ball 2. The loops also stop at the end of the lists found in
  // the scene.
  size_t ball = 0;
  for (size_t p = 0; p < level->platforms.size() && p < platforms.size(); ++p) {
    const std::string member = "platforms[" + std::to_string(p) + "]";
    const Kiln::Bounds platform = platforms[p]->Bounds();
    check(member, "the platform", *platforms[p]);
    for (size_t b = 0; b < level->platforms[p].balls.size() && ball < balls.size(); ++b, ++ball) {
      const std::string ballMember = member + ".balls[" + std::to_string(b) + "]";
      check(ballMember, "the explosive ball", *balls[ball]);
      // The centre decides, so a ball may overhang: on a platform from -1 to 1, a ball at 0.9
      // passes and one at 1.1 is reported.
      const float x = balls[ball]->Bounds().Center().x;
      if (x < platform.min.x || x > platform.max.x) {
        problems.push_back({ballMember, "stands at x = " + Number(x) + ", beside its platform (" + Number(platform.min.x) +
                                            " to " + Number(platform.max.x) + ")"});
      }
    }
  }
  auto& playerBall = *engine.Scene().Resolve<App::Player::PlayerBall>();
  check("playerBallPosition", "the player ball", *playerBall.Owner().GetComponent<Kiln::Collider2D>());
  // The camera's scroll ends at the lowest platform; one that starts there already arms the
  // countdown at once, and the level is decided three seconds after it opens, launched or not.
  const auto lowest = std::min_element(level->platforms.begin(), level->platforms.end(),
                                       [](const auto& a, const auto& b) { return a.position.y < b.position.y; });
  const float cameraY = camera.GetTransform().Position().y;
  // Without platforms min_element returns the end, and there is nothing to report. Equal heights
  // count as a problem: with the camera at 0, a lowest platform at 0 is reported and one at -0.5
  // is not.
  if (lowest != level->platforms.end() && lowest->position.y >= cameraY) {
    problems.push_back({"platforms[" + std::to_string(lowest - level->platforms.begin()) + "].position[1]",
                        "the lowest platform stands at y = " + Number(lowest->position.y) +
                            ", not below the camera's start at y = " + Number(cameraY) +
                            ": the level would end three seconds after it opens"});
  }
  return problems;
}

}  // namespace LevelTool
