/*
 * Builds the long-lived facilities around one clock and one frame loop, runs them a frame at a
 * time and takes them down in a fixed order. RunFrame moves the stepped clock, if there is one,
 * runs the loop, whose hooks pass touches to the interface and drive HTTP and audio, and then
 * checks the drain. The quit notification sets _drainStart; UpdateDrain or QuitNow later ends the
 * drain through EndDrain, which sets the flag HasQuit reports.
 */
#include "platform/engine/engine.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "platform/async/task.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/ui/canvas.h"

namespace Kiln {
namespace {
// A time that is a sum of frame times is allowed for its rounding.
constexpr double kClockTolerance = 1e-9;

std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f s", seconds);
  return text;
}
}  // namespace

// Creation follows need: the clock comes before the loop, the loop before the facilities that are
// given it, and the application before the input, which receives a pointer to it.
Engine::Engine(EngineOptions options) : _options(std::move(options)) {
  if (_options.dataDir.empty()) throw std::invalid_argument("the engine needs a data folder");
  std::error_code error;
  std::filesystem::create_directories(_options.dataDir, error);
  if (error) {
    throw std::runtime_error("cannot create data folder " + _options.dataDir.string() + ": " + error.message());
  }
  // The option is tested for presence, so a given seed of 0 is used as it is.
  _seed = _options.seed ? *_options.seed : Random::SeedFromEntropy();
  Random::Seed(_seed);
  _prefs = PreferenceStore::Open(_options.dataDir / kPreferenceFileName);

  if (_options.steppedClock) {
    auto stepped = std::make_unique<SteppedClock>();
    // _clock is held as an IClock, so this non-owning pointer is kept for Advance; it stays null
    // with the real clock, and RunFrame then ignores its seconds.
    _stepped = stepped.get();
    _clock = std::move(stepped);
  } else {
    _clock = std::make_unique<RealClock>();
  }
  _loop = std::make_unique<FrameLoop>(*_clock);
  _scheduler = std::make_unique<TaskScheduler>(*_loop);
  _physics = std::make_unique<PhysicsSystem>(*_loop);
  _application = std::make_unique<Kiln::Application>();
  _quitSubscription = _application->OnQuit([this] {
    Log::Info("Quit requested: sending the quit notification");
    _drainStart = _clock->Now();
  });
  _input = std::make_unique<Kiln::Input>(*_loop, InputSettings{}, _application.get());
  _events = std::make_unique<EventSystem>();
  _hooks.push_back(_loop->AddHook(FrameHooks::kInterfaceTouches, [this] {
    for (int i = 0; i < _input->TouchCount(); ++i) _events->ProcessTouch(_input->GetTouch(i));
  }));
  _tweens = std::make_unique<TweenRunner>(*_loop);
  if (_options.renderer) {
    _render = std::make_unique<RenderSystem>(*_loop, _options.render);
    _render->SetOverlay([](Painter& painter) { Canvas::DrawAll(painter); });
    _render->SetBusyProbe([this] { return IsBusy(); });
    _input->SetLogicalSize(_render->Device().LogicalSize());
  }
  _http = std::make_unique<HttpClient>(_options.http);
  _hooks.push_back(_loop->AddHook(FrameHooks::kHttpPoll, [this] { _http->Poll(); }));
  DeviceOptions device;
  device.dataDir = _options.dataDir;
  device.headless = !_options.renderer || _options.render.headless;
  _device = std::make_unique<Kiln::Device>(std::move(device));
  _audio = std::make_shared<AudioSystem>(_options.audioOutput ? AudioDevice::Open() : AudioDevice());
  _hooks.push_back(_loop->AddHook(FrameHooks::kAudio, [this] { _audio->Update(); }));
  _project = std::make_unique<Container>();
  _scenes = std::make_unique<SceneManager>(*_loop);
  _scenes->SetProjectContainer(_project.get());
}

Engine::~Engine() {
  // The quit notification before anything is disposed (quietly: there is no drain now), and
  // drain tasks still pending are cancelled while what they work on is alive. Then scenes (their
  // objects use the services and the physics), then the project's services, then tasks still
  // waiting, then the facilities.
  _quitSubscription.Reset();
  _application->Quit();
  // Cancelling a task resumes its awaiters, which may register other drain tasks: those go into
  // a fresh list and are cancelled in turn.
  while (!_drainTasks.empty()) std::exchange(_drainTasks, {});
  _scenes->Shutdown();
  _project->Dispose();
  DestroyDetachedTasks();
  _scenes.reset();
  _project.reset();
  // The hooks capture this and use _events, _input, _http and _audio, so they are removed before
  // those are reset.
  for (auto id : _hooks) _loop->RemoveHook(id);
  _scheduler.reset();
  _tweens.reset();
  _render.reset();
  _events.reset();
  _input.reset();
  _application.reset();
  _physics.reset();
  _http.reset();
  _audio.reset();
  // The clock is not reset here: it goes with the members after this body, so it outlives the loop
  // built on it.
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
  UpdateDrain();
}

void Engine::Advance(double seconds, double frameSeconds) {
  // Adding 0.5 rounds to the nearest whole frame, so a quotient just under 60 still gives 60
  // frames, while 0.3 of a frame gives none.
  int frames = static_cast<int>(seconds / frameSeconds + 0.5);
  for (int i = 0; i < frames; ++i) RunFrame(frameSeconds);
}

// A quit in progress counts as busy, so IsStill is false during the drain and FramePacer keeps its
// frame rate.
bool Engine::IsBusy() const {
  return _loop->IsHeldAwake() || _tweens->RunningCount() > 0 || _physics->World().HasAwakeBodies() ||
         _scenes->HasPendingOperations() || !_input->IsIdle() || _http->PendingCount() > 0 ||
         _application->IsQuitting();
}

bool Engine::IsStill() const {
  return _render && !_render->Headless() && !_render->DrewLastFrame() && !IsBusy();
}

void Engine::Quit() {
  _application->Quit();
  UpdateDrain();
}

// Tasks still pending stay in _drainTasks until the destructor cancels them; once _drained is set,
// the drain is not ended again.
void Engine::QuitNow() {
  _application->Quit();
  if (!_drained) EndDrain("skipped");
}

void Engine::RegisterDrainTask(Task<void> task) { _drainTasks.push_back(std::move(task)); }

size_t Engine::PendingDrainTasks() const {
  return std::count_if(_drainTasks.begin(), _drainTasks.end(), [](const Task<void>& t) { return !t.IsCompleted(); });
}

void Engine::UpdateDrain() {
  // Finished tasks are dropped first, so one that completed in this very frame no longer holds the
  // drain open.
  std::erase_if(_drainTasks, [](Task<void>& task) {
    if (!task.IsCompleted()) return false;
    if (task.IsFaulted()) Log::Unhandled(task.Error());
    return true;
  });
  if (!_application->IsQuitting() || _drained) return;
  // With a 2 s limit, a drain whose frame times sum to 1.9999999995 s is cut off, since the
  // tolerance lowers the bound to 1.999999999 s.
  if (_drainTasks.empty()) {
    EndDrain("done");
  } else if (_clock->Now() - _drainStart >= _options.quitDrainSeconds - kClockTolerance) {
    EndDrain("cut off");
  }
}

void Engine::EndDrain(const char* how) {
  _drained = true;
  std::string text = std::string("Quit drain ") + how + " after " + Seconds(_clock->Now() - _drainStart);
  if (_drainTasks.empty()) {
    Log::Info(text);
  } else {
    Log::Warning(text + " with " + std::to_string(_drainTasks.size()) + " task(s) pending");
  }
}

void Engine::OpenUrl(const std::string& url) {
  // Recorded before the attempt, so an address that fails to open is listed too.
  _openedUrls.push_back(url);
  if (SDL_OpenURL(url.c_str()) != 0) Log::Warning("Cannot open " + url + ": " + SDL_GetError());
}

}  // namespace Kiln
