// The level grid: from the start of the game's process to its first rendered frame of the grid
// (headless, offline, on a fresh data folder), and one frame of the grid while it is swiped.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/configs_installer.h"
#include "app/scene_builders.h"
#include "app/scenes/scene_loader.h"
#include "app/scenes/scenes_service_interface.h"
#include "app/services_installer.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "support/temp_folder.h"
#include "ui/web_pages_settings.h"

namespace {

// The clock runs from the launch of the binary until it reports the picture of its first frame.
void BM_ProcessStartToFirstGridFrame(benchmark::State& state) {
  BenchSupport::TempFolder folder;
  const std::filesystem::path& dir = folder.Path();
  std::string command = std::string("'") + CHAINBURST_BINARY + "' --headless --frames 1 --screenshot '" +
                        (dir / "grid.png").string() + "' --data-dir '" + (dir / "data").string() + "' 2>&1";
  for (auto _ : state) {
    std::filesystem::remove_all(dir / "data");
    auto start = std::chrono::steady_clock::now();
    FILE* game = popen(command.c_str(), "r");
    if (game == nullptr) {
      state.SkipWithError("cannot start the game");
      break;
    }
    char line[1024];
    bool drawn = false;
    while (!drawn && std::fgets(line, sizeof line, game)) drawn = std::string(line).find("Screenshot saved") != std::string::npos;
    auto end = std::chrono::steady_clock::now();
    while (std::fgets(line, sizeof line, game)) {
    }
    pclose(game);
    if (!drawn) {
      state.SkipWithError("the game drew no frame");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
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
