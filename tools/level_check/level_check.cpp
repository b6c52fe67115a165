// Checks that the authored levels can be won: every level is loaded in a headless engine with the
// real level scene and physics, the player ball is launched by a scripted drag for each cell of
// a grid of directions and strengths, and the level's own countdown decides the run. A level is
// winnable when some drag bursts every explosive ball before the level ends.
//
// Each drag is played with `--seeds` different random seeds (the showers of small balls are
// random); a drag is reliable when it wins with every one of them.
//
//   level_check [--config FILE] [--levels DIR] [--angles N] [--speeds MIN:MAX:STEP] [--seeds N]
//               [--level INDEX]

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "configs/game_config.h"
#include "game/game_service_interface.h"
#include "game/level/level.h"
#include "game/level/level_scene.h"
#include "game/player/player_ball.h"
#include "navigation/queue/queue_navigator.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "services/audio/audio_service_interface.h"
#include "services/vibration/vibration_service_interface.h"
#include "ui/navigators_id.h"

namespace {

using Kiln::Vec2;

// Counts finishes; the checker never changes scenes through it.
class CountingGameService : public Game::IGameService {
 public:
  int32_t CurrentLevel() const override { return 0; }
  void TryStartLevel(int32_t) override {}
  void TryStartNextLevel() override {}
  // The only trace a win leaves; Play compares the count before and after a run.
  void FinishLevel() override { ++finishes; }
  void RestartLevel() override {}
  void ExitLevel() override {}
  int finishes = 0;
};

// Fills the audio binding the level scene is built with, but has no source to hand out, so
// GetSource gives null.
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

// The defaults make 24 directions, 15 degrees apart, and 7 speeds (4, 6, ... 16): 168 drags, or
// 504 runs a level with 3 seeds.
struct Options {
  std::filesystem::path config = std::filesystem::path(CB_ASSETS_DIR) / "configs" / "game_config.json";
  std::filesystem::path levels = std::filesystem::path(CB_ASSETS_DIR) / "levels";
  int angles = 24;
  float minSpeed = 4.0f;
  float maxSpeed = 16.0f;
  float speedStep = 2.0f;
  int seeds = 3;
  // Counted from 0, as in the printed report; a negative value checks every level.
  int onlyLevel = -1;
  // Game seconds after the launch before a run that the level has not decided is given up.
  double giveUpSeconds = 40.0;
};

// What one run came to. A run given up is not won, but still reports the balls it burst and the
// seconds it took.
struct Outcome {
  bool won = false;
  int burst = 0;
  double seconds = 0.0;
};

// Returns false after printing the usage for an unknown argument, and throws for a missing or
// unusable value; main ends with code 2 either way. Options that are not given keep their
// defaults.
bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Moves i on to the value it returns, so the loop's own step then lands on the next option.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw std::invalid_argument(arg + " needs a value");
      return argv[++i];
    };
    if (arg == "--config") {
      options.config = value();
    } else if (arg == "--levels") {
      options.levels = value();
    } else if (arg == "--angles") {
      options.angles = std::stoi(value());
      if (options.angles < 1) throw std::invalid_argument("--angles needs a count of 1 or more");
    } else if (arg == "--speeds") {
      std::string text = value();
      // The step has to be positive because main divides by it to count the speeds. MIN equal to
      // MAX is allowed and gives a single speed.
      if (std::sscanf(text.c_str(), "%f:%f:%f", &options.minSpeed, &options.maxSpeed, &options.speedStep) != 3 ||
          options.speedStep <= 0.0f || options.maxSpeed < options.minSpeed) {
        throw std::invalid_argument("--speeds expects MIN:MAX:STEP with STEP > 0, found \"" + text + "\"");
      }
    } else if (arg == "--seeds") {
      options.seeds = std::stoi(value());
      if (options.seeds < 1) throw std::invalid_argument("--seeds needs a count of 1 or more");
    } else if (arg == "--level") {
      options.onlyLevel = std::stoi(value());
    } else {
      std::fprintf(stderr,
                   "usage: level_check [--config FILE] [--levels DIR] [--angles N] [--speeds MIN:MAX:STEP] "
                   "[--seeds N] [--level INDEX]\n");
      return false;
    }
  }
  return true;
}

// Keeps one engine for all runs and reloads the level scene for each. State that outlives a scene,
// such as the finish count and the clock, therefore carries over, and Play measures it as
// differences. The data folder is named after the process id, so checkers running side by side do
// not share one.
class LevelRunner {
 public:
  LevelRunner(const Options& options, std::shared_ptr<Configs::GameConfig> config)
      : _options(options), _dataDir(std::filesystem::temp_directory_path() / ("level_check-" + std::to_string(getpid()))) {
    Kiln::EngineOptions engineOptions;
    engineOptions.dataDir = _dataDir;
    _engine = std::make_unique<Kiln::Engine>(engineOptions);
    Kiln::Container& project = _engine->ProjectContainer();
    project.BindInstance(std::move(config));
    // The same object is kept in _game, so Play can read the count of the service the scene calls.
    project.Bind<Game::IGameService>().FromInstance(_game);
    project.Bind<Services::Audio::IAudioService>().FromInstance(std::make_shared<SilentAudioService>());
    project.Bind<Services::Vibration::IVibrationService>().FromInstance(std::make_shared<NoVibrationService>());
    _engine->Scenes().RegisterScene("Level", 2, App::Level::BuildLevelScene);
  }
  ~LevelRunner() {
    // The engine goes first, so that it no longer uses the folder when that is deleted. The error
    // code keeps a failed removal from throwing out of the destructor.
    _engine.reset();
    std::error_code ignored;
    std::filesystem::remove_all(_dataDir, ignored);
  }

  // One attempt: the level freshly loaded, then a drag that launches the ball at `velocity`.
  Outcome Play(const std::shared_ptr<Configs::Level::LevelConfig>& level, Vec2 velocity, uint64_t seed) {
    // Seeded before the load, so that random numbers drawn while the level is built repeat with
    // the seed as well.
    Kiln::Random::Seed(seed);
    _engine->Scenes().LoadSceneAsync("Level", Kiln::LoadSceneMode::Single,
                                     [level](Kiln::Container& c) { c.BindInstance(level); });
    // The load is asynchronous: frames have to run before the new scene is active and its
    // container can be asked for the referee, the modals and the ball.
    _engine->RunFrame();
    _engine->RunFrame();
    Kiln::Container& scene = *_engine->Scenes().ActiveScene()->GetContainer();
    auto referee = scene.Resolve<App::Level::Level>();
    auto modals = scene.Resolve<Corvel::Navigation::Queue::QueueNavigator>(UI::NavigatorsId::Modals);
    float pushForce = scene.Resolve<App::Player::PlayerBall>()->PushForce();

    // Dragging back from the touch point by velocity / pushForce world units launches the ball
    // (of mass 1) at `velocity`.
    const Kiln::Camera& camera = *Kiln::Camera::Main();
    Vec2 start{360.0f, 760.0f};
    Vec2 startWorld = camera.ScreenToWorldPoint({start, 0.0f}).XY();
    // With a push force of 2, a velocity of (8, 0) puts the end of the drag 4 world units left of
    // its start. Going through world space and back makes the length in pixels follow the camera's
    // view.
    Vec2 endWorld = startWorld - velocity / pushForce;
    Vec2 end = camera.WorldToScreenPoint({endWorld, 0.0f}).XY();
    Kiln::Input& input = _engine->Input();
    // Down and move each get a frame of their own, so the game sees the finger travel; the release
    // is taken up by the first frame of the loop below.
    input.InjectTouch(Kiln::TouchAction::Down, 0, start);
    _engine->RunFrame();
    input.InjectTouch(Kiln::TouchAction::Move, 0, end);
    _engine->RunFrame();
    input.InjectTouch(Kiln::TouchAction::Up, 0, end);

    // The count runs on over all attempts: going from 7 to 8 during this one is its win.
    int finishesBefore = _game->finishes;
    double launchedAt = _engine->Loop().Time().time;
    while (!modals->Current() && _engine->Loop().Time().time - launchedAt < _options.giveUpSeconds) _engine->RunFrame();
    // An open modal only says that the level is decided. The finish count tells a win from a loss,
    // and a run that timed out without a finish is a loss.
    return {_game->finishes > finishesBefore, referee->ExplodedBallsCount(), _engine->Loop().Time().time - launchedAt};
  }

 private:
  // A reference, so the options must outlive the runner; main declares them first.
  const Options& _options;
  std::filesystem::path _dataDir;
  std::shared_ptr<CountingGameService> _game = std::make_shared<CountingGameService>();
  std::unique_ptr<Kiln::Engine> _engine;
};

}  // namespace

// Exits with 0 when no checked level failed, 1 when one is unwinnable or broken, and 2 when the
// options or the configuration cannot be used.
int main(int argc, char** argv) {
  Options options;
  std::shared_ptr<Configs::GameConfig> config;
  try {
    if (!ParseOptions(argc, argv, options)) return 2;
    config = Configs::GameConfig::Load(options.config, options.levels);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "level_check: %s\n", error.what());
    return 2;
  }
  Kiln::Log::SetMinimumLevel(Kiln::LogLevel::Warning);
  LevelRunner runner(options, config);

  // Both ends count: (16 - 4) / 2 = 6 steps make 7 speeds. The small addition keeps a quotient
  // that rounding left just under a whole number from losing the last speed.
  int speeds = static_cast<int>(std::floor((options.maxSpeed - options.minSpeed) / options.speedStep + 1e-4f)) + 1;
  int drags = options.angles * speeds;
  std::printf("spawnBallsCount %d, %d drags per level (%d directions x %d speeds %.1f..%.1f), %d seeds each\n",
              config->spawnBallsCount, drags, options.angles, speeds, options.minSpeed, options.maxSpeed, options.seeds);
  int unwinnable = 0;
  for (size_t index = 0; index < config->levels.size(); ++index) {
    if (options.onlyLevel >= 0 && static_cast<int>(index) != options.onlyLevel) continue;
    const auto& level = config->levels[index];
    // A level without a configuration cannot be played, so it counts as unwinnable and the exit
    // code shows it.
    if (!level) {
      std::printf("level %zu: its file is broken\n", index);
      ++unwinnable;
      continue;
    }
    int target = App::Level::Level::CountExplosiveBalls(*level);
    // Starting at -1 lets the first drag become the best even with no wins, so the report names a
    // drag that was really played.
    int winning = 0, reliable = 0, bestWins = -1, mostBurst = 0;
    float bestAngle = 0.0f, bestSpeed = 0.0f;
    double bestSeconds = 0.0;
    for (int a = 0; a < options.angles; ++a) {
      // Dividing by the count leaves out 360, which would repeat 0: 24 directions end at 345
      // degrees.
      float angle = 360.0f * static_cast<float>(a) / static_cast<float>(options.angles);
      for (int s = 0; s < speeds; ++s) {
        float speed = options.minSpeed + options.speedStep * static_cast<float>(s);
        Vec2 velocity = Kiln::Rotate({speed, 0.0f}, angle);
        int wins = 0;
        double seconds = 0.0;
        // Every drag meets the same seeds, 1 to N, so their win counts can be compared.
        for (int seed = 1; seed <= options.seeds; ++seed) {
          Outcome outcome = runner.Play(level, velocity, static_cast<uint64_t>(seed));
          if (outcome.won) ++wins;
          mostBurst = std::max(mostBurst, outcome.burst);
          // Adds up to the mean over all seeds, lost runs included: 9, 12 and 15 seconds give 3 +
          // 4 + 5 = 12.
          seconds += outcome.seconds / options.seeds;
        }
        // With 3 seeds, a drag that wins twice is winning but not reliable.
        if (wins > 0) ++winning;
        if (wins == options.seeds) ++reliable;
        // A tie keeps the earlier drag, that is the smaller angle and then the lower speed.
        if (wins > bestWins) {
          bestWins = wins;
          bestAngle = angle;
          bestSpeed = speed;
          bestSeconds = seconds;
        }
      }
    }
    if (winning == 0) ++unwinnable;
    std::printf("level %zu: %d explosive balls on %zu platforms: %s; drags that win %d/%d (%.0f%%), with every seed %d;"
                " best %.0f deg speed %.1f (won %d/%d, decided %.1f s after launch); most burst in one run %d\n",
                index, target, level->platforms.size(), winning > 0 ? "winnable" : "NOT WINNABLE", winning, drags,
                100.0 * winning / drags, reliable, bestAngle, bestSpeed, bestWins, options.seeds, bestSeconds, mostBurst);
    // A level takes many runs; flushing shows its line at once even when the output goes to a file
    // or a pipe.
    std::fflush(stdout);
  }
  // The temporary string behind c_str() lives until printf returns, as it belongs to the same full
  // expression.
  std::printf("%s\n", unwinnable == 0 ? "all levels winnable" : (std::to_string(unwinnable) + " level(s) not winnable").c_str());
  return unwinnable == 0 ? 0 : 1;
}
