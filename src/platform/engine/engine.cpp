#include "platform/engine/engine.h"

#include <SDL.h>

#include <stdexcept>
#include <system_error>

#include "platform/async/task.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/ui/canvas.h"

namespace Kiln {
namespace {
// The HTTP client is polled with the other awaiters, before tasks waiting on frames resume.
constexpr int kHttpPollOrder = -10;
}  // namespace

Engine::Engine(EngineOptions options) : _options(std::move(options)) {
  if (_options.dataDir.empty()) throw std::invalid_argument("the engine needs a data folder");
  std::error_code error;
  std::filesystem::create_directories(_options.dataDir, error);
  if (error) {
    throw std::runtime_error("cannot create data folder " + _options.dataDir.string() + ": " + error.message());
  }
  Random::Seed(_options.seed);
  _prefs = PreferenceStore::Open(_options.dataDir / kPreferenceFileName);

  if (_options.steppedClock) {
    auto stepped = std::make_unique<SteppedClock>();
    _stepped = stepped.get();
    _clock = std::move(stepped);
  } else {
    _clock = std::make_unique<RealClock>();
  }
  _loop = std::make_unique<FrameLoop>(*_clock);
  _scheduler = std::make_unique<TaskScheduler>(*_loop);
  _physics = std::make_unique<PhysicsSystem>(*_loop);
  _input = std::make_unique<Kiln::Input>(*_loop, InputSettings{}, [this] { Quit(); });
  _events = std::make_unique<EventSystem>();
  // The interface sees the touches of the frame right after they are read.
  _hooks.push_back(_loop->AddHook(FrameLoop::Phase::Input, [this] {
    for (int i = 0; i < _input->TouchCount(); ++i) _events->ProcessTouch(_input->GetTouch(i));
  }, Kiln::Input::kPollOrder + 1));
  _tweens = std::make_unique<TweenRunner>(*_loop);
  if (_options.renderer) {
    _render = std::make_unique<RenderSystem>(*_loop, _options.render);
    _render->SetOverlay([](Painter& painter) { Canvas::DrawAll(painter); });
    _input->SetLogicalSize(_render->Device().LogicalSize());
  }
  _http = std::make_unique<HttpClient>(_options.http);
  _hooks.push_back(_loop->AddHook(FrameLoop::Phase::Awaiters, [this] { _http->Poll(); }, kHttpPollOrder));
  DeviceOptions device;
  device.dataDir = _options.dataDir;
  device.headless = !_options.renderer || _options.render.headless;
  _device = std::make_unique<Kiln::Device>(std::move(device));
  _audio = std::make_shared<AudioSystem>(_options.audioOutput ? AudioDevice::Open() : AudioDevice());
  _hooks.push_back(_loop->AddHook(FrameLoop::Phase::LateUpdate, [this] { _audio->Update(); }, 100));
  _project = std::make_unique<Container>();
  _scenes = std::make_unique<SceneManager>(*_loop);
  _scenes->SetProjectContainer(_project.get());
}

Engine::~Engine() {
  // Scenes first (their objects use the services and the physics), then the project's services,
  // then tasks still waiting, then the facilities.
  _scenes->Shutdown();
  _project->Dispose();
  DestroyDetachedTasks();
  _scenes.reset();
  _project.reset();
  for (auto id : _hooks) _loop->RemoveHook(id);
  _scheduler.reset();
  _tweens.reset();
  _render.reset();
  _events.reset();
  _input.reset();
  _physics.reset();
  _http.reset();
  _audio.reset();
  _loop.reset();
}

Engine& Engine::Current() {
  if (!CurrentInstance<Engine>::Get()) throw std::logic_error("no engine is running");
  return *CurrentInstance<Engine>::Get();
}

bool Engine::HasCurrent() { return CurrentInstance<Engine>::Get() != nullptr; }

RenderSystem& Engine::Render() {
  if (!_render) throw std::logic_error("the engine was started without a renderer");
  return *_render;
}

void Engine::RunFrame(double seconds) {
  if (_stepped) _stepped->Advance(seconds);
  _loop->RunFrame();
}

void Engine::Advance(double seconds, double frameSeconds) {
  int frames = static_cast<int>(seconds / frameSeconds + 0.5);
  for (int i = 0; i < frames; ++i) RunFrame(frameSeconds);
}

void Engine::OpenUrl(const std::string& url) {
  _openedUrls.push_back(url);
  if (SDL_OpenURL(url.c_str()) != 0) Log::Warning("Cannot open " + url + ": " + SDL_GetError());
}

}  // namespace Kiln
