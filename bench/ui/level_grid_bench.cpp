// The level grid: from the start of the game's process to its first drawn frame of the grid
// (offline, on a fresh data folder), and one frame of the grid while it is swiped.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/configs_installer.h"
#include "app/scene_builders.h"
#include "app/scenes/scene_loader.h"
#include "app/scenes/scenes_service_interface.h"
#include "app/services_installer.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "support/temp_folder.h"
#include "ui/web_pages_settings.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Every service address on a closed port of loopback: the game runs offline and reaches no host.
const std::vector<std::string> kOffline = {"--siphon-url", "http://127.0.0.1:9", "--prism-url", "http://127.0.0.1:9",
                                           "--geoip-url", "http://127.0.0.1:9", "--probe-url",
                                           "http://127.0.0.1:9/status", "--web-pages-url", "http://127.0.0.1:9"};

// Runs the game until it says it saved the picture of its first grid frame (then ends it), and
// returns how long that took, or nothing when it never did.
std::optional<Clock::duration> RunUntilFirstGridPicture(const std::filesystem::path& dir) {
  // On the real clock, paced as in a window; the picture is of the first frame after the bootstrap.
  std::vector<std::string> arguments = {CHAINBURST_BINARY, "--headless", "--realtime", "--frames", "600",
                                        "--screenshot", (dir / "grid.png").string(), "--screenshot-frame", "1",
                                        "--data-dir", (dir / "data").string()};
  arguments.insert(arguments.end(), kOffline.begin(), kOffline.end());
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  int out[2];
  if (pipe(out) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  const Clock::time_point start = Clock::now();
  pid_t game = 0;
  const int spawned = posix_spawn(&game, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::optional<Clock::duration> took;
  if (spawned == 0) {
    FILE* output = fdopen(out[0], "r");
    char line[1024];
    while (!took && std::fgets(line, sizeof line, output)) {
      if (std::string(line).find("Screenshot saved") != std::string::npos) took = Clock::now() - start;
    }
    kill(game, SIGKILL);
    waitpid(game, nullptr, 0);
    std::fclose(output);
  } else {
    close(out[0]);
  }
  return took;
}

// How long writing the picture takes (PNG compression, which the game never does just to show the
// grid), measured on the same picture so that it can be left out.
std::optional<Clock::duration> PictureWriteTime(const std::filesystem::path& picture) {
  SDL_Surface* loaded = IMG_Load(picture.string().c_str());
  if (loaded == nullptr) return std::nullopt;
  SDL_Surface* pixels = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (pixels == nullptr) return std::nullopt;
  // The grid has a light page indicator and buttons; a bootstrap frame is black.
  Uint8 r = 0, g = 0, b = 0;
  SDL_GetRGB(static_cast<Uint32*>(pixels->pixels)[pixels->w / 2 + (pixels->h * 3 / 4) * pixels->w], pixels->format, &r,
             &g, &b);
  Clock::duration fastest = Clock::duration::max();
  for (int i = 0; i < 5 && r + g + b > 60; ++i) {
    const Clock::time_point start = Clock::now();
    IMG_SavePNG(pixels, (picture.parent_path() / "again.png").string().c_str());
    fastest = std::min(fastest, Clock::now() - start);
  }
  SDL_FreeSurface(pixels);
  if (fastest == Clock::duration::max()) return std::nullopt;
  return fastest;
}

// The clock runs from the launch of the binary until its first frame of the grid is drawn: until
// it reports the picture of that frame, less the time the picture's writing takes.
void BM_ProcessStartToFirstGridFrame(benchmark::State& state) {
  BenchSupport::TempFolder folder;
  const std::filesystem::path& dir = folder.Path();
  std::filesystem::remove_all(dir / "data");
  if (!RunUntilFirstGridPicture(dir)) {
    state.SkipWithError("the game drew no frame");
    return;
  }
  const std::optional<Clock::duration> writing = PictureWriteTime(dir / "grid.png");
  if (!writing) {
    state.SkipWithError("the first picture after the bootstrap is not the level grid");
    return;
  }
  for (auto _ : state) {
    std::filesystem::remove_all(dir / "data");
    const std::optional<Clock::duration> took = RunUntilFirstGridPicture(dir);
    if (!took) {
      state.SkipWithError("the game drew no frame");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(*took - *writing).count());
  }
  state.counters["picture_write_ms"] = std::chrono::duration<double, std::milli>(*writing).count();
}

// The application's scenes and services on the authored configuration, drawing offscreen, on
// the level grid.
class GridScene {
 public:
  GridScene() {
    Kiln::Log::SetMinimumLevel(Kiln::LogLevel::Warning);
    Kiln::EngineOptions options;
    options.dataDir = _folder.Path();
    options.renderer = true;
    options.render.headless = true;
    _engine = std::make_unique<Kiln::Engine>(options);
    Kiln::Container& project = _engine->ProjectContainer();
    project.BindInstance(std::make_shared<App::SceneLoader>(_engine->Scenes()));
    project.BindInstance(std::make_shared<UI::WebPagesSettings>(UI::WebPagesSettings{"https://example.org"}));
    App::ConfigsInstaller::Load(CB_ASSETS_DIR, _engine->Audio()).Install(project);
    App::ServicesInstaller::Install(project);
    App::RegisterScenes(_engine->Scenes());
    project.Resolve<App::IScenesService>()->LoadScene(App::Scene::LevelGrid, Kiln::LoadSceneMode::Single);
    _engine->RunFrame();
  }
  Kiln::Engine& Engine() { return *_engine; }

 private:
  BenchSupport::TempFolder _folder;
  std::unique_ptr<Kiln::Engine> _engine;
};

// A finger held on the grid moving back and forth: the holder follows it and every frame is drawn.
void BM_GridFrameWhileSwiping(benchmark::State& state) {
  GridScene grid;
  Kiln::Input& input = grid.Engine().Input();
  input.InjectTouch(Kiln::TouchAction::Down, 0, {360.0f, 420.0f});
  grid.Engine().RunFrame();
  int frame = 0;
  for (auto _ : state) {
    float x = 360.0f - 12.0f * static_cast<float>(frame++ % 40);
    input.InjectTouch(Kiln::TouchAction::Move, 0, {x, 420.0f});
    grid.Engine().RunFrame();
    grid.Engine().Render().DrawFrame();
  }
  input.InjectTouch(Kiln::TouchAction::Up, 0, {360.0f, 420.0f});
  grid.Engine().RunFrame();
}

}  // namespace

BENCHMARK(BM_ProcessStartToFirstGridFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_GridFrameWhileSwiping)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
