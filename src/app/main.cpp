// The game binary: parses its flags, reads the settings and the configuration assets, starts the
// engine on the data folder, composes the application, whose bootstrap sequence opens the level
// grid, and runs the frame loop until the frames asked for have run, the window is closed or the
// process is interrupted (SIGINT, SIGTERM); then the frames run on for the quit drain before the
// engine is disposed.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <thread>

#include "app/app_settings.h"
#include "app/developer_menu.h"
#include "app/late_services_starter.h"
#include "app/application.h"
#include "app/command_line.h"
#include "app/configs_installer.h"
#include "app/quit_signals.h"
#include "app/scene_builders.h"
#include "app/scenes/avalible_scenes.h"
#include "app/services_installer.h"
#include "configs/game_config.h"
#include "game/game_service_interface.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/frame_pacer.h"
#include "platform/assets/asset_files.h"
#include "platform/input/scripted_input.h"
#include "platform/vendor/apps_flyer/apps_flyer.h"
#include "sdk/core/kestrel_environment.h"
#include "services/app_state/app_state_settings.h"
#include "ui/web_pages_settings.h"

namespace {

using Kiln::Log;

constexpr int kDefaultFrameRate = 60;
constexpr const char* kDataDirVariable = "CHAINBURST_DATA_DIR";

std::optional<std::string> Environment(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (!value) return std::nullopt;
  return std::string(value);
}

// An installed game keeps its assets beside its executable (<prefix>/bin/../share/chainburst/
// assets); a build runs from its source tree's.
std::filesystem::path AssetsFolder() {
  if (char* base = SDL_GetBasePath()) {
    const std::filesystem::path installed = std::filesystem::path(base) / ".." / "share" / "chainburst" / "assets";
    SDL_free(base);
    std::error_code ignored;
    if (std::filesystem::exists(installed / "settings.json", ignored)) return installed.lexically_normal();
  }
  return CB_ASSETS_DIR;
}

App::AppSettings ReadSettings(const App::CommandLine& line) {
  std::filesystem::path file = line.settingsFile ? std::filesystem::path(*line.settingsFile)
                                                 : Kiln::AssetFiles::Root() / "settings.json";
  App::AppSettings settings = App::AppSettings::Load(file);
  settings.ApplyEnvironment(Environment);
  for (const App::AppSettings::Entry& entry : App::AppSettings::Entries()) {
    auto given = line.settings.find(entry.member);
    if (given != line.settings.end()) settings.Apply(entry, given->second, entry.flag);
  }
  return settings;
}

std::filesystem::path DataDir(const App::CommandLine& line) {
  if (line.dataDir) return *line.dataDir;
  if (auto fromEnvironment = Environment(kDataDirVariable)) return *fromEnvironment;
  // An empty XDG_DATA_HOME means unset, but SDL would put the data folder at the root.
  if (auto dataHome = Environment("XDG_DATA_HOME"); dataHome && dataHome->empty()) unsetenv("XDG_DATA_HOME");
  char* path = SDL_GetPrefPath("chainburst", "chainburst");
  if (!path) throw std::runtime_error(std::string("cannot find the user's data folder: ") + SDL_GetError());
  std::filesystem::path dir = path;
  SDL_free(path);
  return dir;
}

// Refuses, before anything runs, a screenshot that could never be saved: one into a folder that
// does not exist, or one after the run's last frame.
void CheckScreenshots(const App::CommandLine& line) {
  for (const App::CommandLine::Screenshot& shot : line.screenshots) {
    if (!shot.frame && !line.frames) throw App::CommandLineError("--screenshot without --screenshot-frame needs --frames");
    if (line.frames) {
      const int64_t at = shot.frame.value_or(*line.frames);
      if (at > *line.frames) {
        throw App::CommandLineError("--screenshot " + shot.file + ": frame " + std::to_string(at) +
                                    " is after the last frame (--frames " + std::to_string(*line.frames) + ")");
      }
      if (at < 1) throw App::CommandLineError("--screenshot " + shot.file + ": --frames 0 runs no frame to take it after");
    }
    const std::filesystem::path folder = std::filesystem::absolute(shot.file).parent_path();
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
      throw App::CommandLineError("--screenshot " + shot.file + ": no folder " + folder.string());
    }
  }
}

// SDL's video system for the whole run; offscreen when headless.
class SdlVideo {
 public:
  SdlVideo() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      throw std::runtime_error(std::string("cannot start the video system: ") + SDL_GetError());
    }
  }
  ~SdlVideo() { SDL_Quit(); }
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;
};

int Run(const App::CommandLine& line, App::QuitSignals& quitSignals) {
  if (line.help) {
    std::cout << App::CommandLine::Usage();
    return 0;
  }
  Log::SetMinimumLevel(line.logLevel);
  Kiln::AssetFiles::SetRoot(AssetsFolder());
  Log::Info("Assets from " + Kiln::AssetFiles::Root().string());
  // The settings, the flags, the input script and the levels are checked before the data folder is
  // touched; the other configuration assets are read once the engine (and its audio) is up.
  App::AppSettings settings = ReadSettings(line);
  std::optional<Kiln::ScriptedInput> script;
  if (line.inputFile) script = Kiln::ScriptedInput::LoadFile(*line.inputFile);
  CheckScreenshots(line);
  std::shared_ptr<Configs::GameConfig> gameConfig = App::ConfigsInstaller::LoadGameConfig(Kiln::AssetFiles::Root());
  // A level past the last one would quietly open the level grid instead.
  if (line.level && static_cast<size_t>(*line.level) >= gameConfig->levels.size()) {
    throw App::CommandLineError("--level expects a level index below " + std::to_string(gameConfig->levels.size()) +
                                ", got " + std::to_string(*line.level));
  }
  if (line.headless) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
  }
  SdlVideo video;

  Kiln::EngineOptions options;
  options.dataDir = DataDir(line);
  options.steppedClock = line.headless && !line.realtime;
  options.audioOutput = true;
  options.seed = line.seed;
  options.applicationVersion = CB_APP_VERSION;
  options.quitDrainSeconds = settings.quitDrainSeconds;
  options.http.caBundlePath = settings.caBundlePath;
  // A stepped run is a function of the binary, the seed and the input: no answer may arrive in a
  // frame that depends on the network's or the machine's speed.
  options.http.waitForAnswers = options.steppedClock;
  // Headless runs draw only the frames a screenshot is asked for, at the full logical size.
  options.renderer = !line.headless || !line.screenshots.empty();
  options.render.headless = line.headless;
  options.render.regularFont = Kiln::AssetFiles::Root() / "fonts" / "DejaVuSans.ttf";
  options.render.boldFont = Kiln::AssetFiles::Root() / "fonts" / "DejaVuSans-Bold.ttf";
  if (line.headless) {
    options.render.windowWidth = options.render.logicalWidth;
    options.render.windowHeight = options.render.logicalHeight;
  }
  Kiln::Engine engine(options);
  Log::Info("Random seed " + std::to_string(engine.Seed()) + " (--seed replays this run)");
  App::ConfigsInstaller configs =
      App::ConfigsInstaller::Load(Kiln::AssetFiles::Root(), engine.Audio(), std::move(gameConfig));
  App::RegisterScenes(engine.Scenes());

  Kiln::AppsFlyer::AppsFlyer::SetConversionResult(settings.appsFlyerConversion);
  App::Application application(engine);
  const bool composed = application.Start([&](Kiln::Container& container) {
    container.BindInstance(std::make_shared<App::AppSettings>(settings));
    container.BindInstance(std::make_shared<UI::WebPagesSettings>(UI::WebPagesSettings{settings.webPagesBaseUrl}));
    container.BindInstance(std::make_shared<Services::AppState::AppStateSettings>(
        Services::AppState::AppStateSettings{settings.probeUrl}));
    auto sdk = std::make_shared<KestrelSdk::Core::SdkSettings>();
    sdk->siphonBaseUrl = settings.siphonBaseUrl;
    sdk->prismBaseUrl = settings.prismBaseUrl;
    sdk->geoIpBaseUrl = settings.geoIpBaseUrl;
    container.BindInstance(sdk);
    configs.Install(container);
    App::ServicesInstaller::Install(container);
  });
  // The developer menu needs the whole composition; a failed one was reported above.
  std::optional<App::DeveloperMenu> developerMenu;
  Kiln::Subscription developerKey;
  if (composed) {
    Kiln::Container& project = engine.ProjectContainer();
    developerMenu.emplace(
        std::make_shared<Services::Offers::AdsDeveloperMenu>(project.Resolve<Services::Ads::IAdsService>(),
                                                             project.Resolve<Services::Offers::IOffersService>()),
        project.Resolve<Services::RemoteConfig::IRemoteConfigService>(), project.Resolve<App::LateServicesStarter>());
    developerKey = engine.Input().OnKeyPressed([&developerMenu](int key) {
      if (key == SDLK_F1) developerMenu->Toggle();
    });
    if (!line.developerCommands.empty()) developerMenu->RunWhenStarted(line.developerCommands);
  }
  if (line.level) engine.ProjectContainer().Resolve<Game::IGameService>()->TryStartLevel(*line.level);

  Kiln::FramePacer pacer(engine);
  // Frames are counted, for --frames and --screenshot-frame, from the game's first screen on:
  // in real time (a window, --realtime) the frames the bootstrap's network waits take vary.
  // Should it never hand over, counting starts once it has taken as many frames as were asked for.
  const std::string bootstrapScene = App::AvalibleScenes::ScenesNamesMap().at(App::Scene::Bootstrap);
  bool handedOver = false;
  int64_t bootstrapFrames = 0;
  int64_t frame = 0;
  Log::Info("Frame loop started");
  for (;;) {
    quitSignals.Poll(engine);
    if (!handedOver) {
      Kiln::Scene* scene = engine.Scenes().ActiveScene();
      handedOver = (scene && scene->Name() != bootstrapScene) || (line.frames && bootstrapFrames >= *line.frames);
      // The script plays from then on.
      if (handedOver && script) engine.Input().Play(std::move(*script));
    }
    if (line.frames && frame >= *line.frames && !engine.QuitRequested()) engine.Quit();
    if (engine.HasQuit()) break;
    for (const App::CommandLine::Screenshot& shot : line.screenshots) {
      int64_t at = shot.frame ? *shot.frame : *line.frames;
      if (handedOver && at == frame + 1) engine.Render().RequestScreenshot(shot.file);
    }
    if (options.steppedClock) {
      // Each stepped frame waits for the answers and loads it needs: no race with the network.
      engine.RunFrame(1.0 / kDefaultFrameRate);
    } else if (!handedOver) {
      pacer.RunStartFrame();
    } else {
      pacer.RunFrame();
    }
    ++(handedOver ? frame : bootstrapFrames);
  }
  Log::Info("Quit after " + std::to_string(frame) + " frames");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // First of all: from here on an interrupt is a quit, acted on at the first frame, however early
  // it comes.
  App::QuitSignals quitSignals;
  try {
    return Run(App::CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc)), quitSignals);
  } catch (const App::CommandLineError& e) {
    Log::Error(e.what());
    return 2;
  } catch (const std::exception& e) {
    Log::Error(e.what());
    return 1;
  }
}
