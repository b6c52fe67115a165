#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/task.h"
#include "platform/async/task_scheduler.h"
#include "platform/audio/audio_system.h"
#include "platform/core/clock.h"
#include "platform/core/current_instance.h"
#include "platform/core/frame_loop.h"
#include "platform/device/device.h"
#include "platform/di/container.h"
#include "platform/http/http_client.h"
#include "platform/input/application.h"
#include "platform/input/input.h"
#include "platform/physics/physics_system.h"
#include "platform/prefs/preference_store.h"
#include "platform/render/render_system.h"
#include "platform/scene/scene_manager.h"
#include "platform/tween/tween_runner.h"
#include "platform/ui/event_system.h"

namespace Kiln {

struct EngineOptions {
  // Where the preference file and other per-installation data live (created if missing).
  std::filesystem::path dataDir;
  // Stepped: time advances only through Advance/RunFrame(dt), as in tests and headless runs.
  bool steppedClock = true;
  // Opens the real audio output; otherwise audio runs silent (all calls still work).
  bool audioOutput = false;
  // The run's random seed; absent: drawn from entropy. Logged at start-up, so a run can be replayed.
  std::optional<uint64_t> seed;
  // After the quit notification, frames run on for at most this long (clock seconds: real time
  // in the game) so that flushes started at quit can finish.
  double quitDrainSeconds = 2.0;
  std::string applicationVersion = "1.0.0";
  // Options of the engine's HTTP client, such as the CA bundle TLS peers are verified against.
  HttpClientOptions http;
  // Draws the world and the interface: in a window, or with render.headless on the offscreen
  // target, where frames are drawn only when a screenshot is asked for.
  bool renderer = false;
  RenderOptions render;
};

// The engine: owns the frame loop and every facility that lives as long as the process (task
// scheduler, physics, input, scenes, preference store, HTTP client, audio, the application's
// focus, pause and quit) and the project container, the parent of every scene container.
//
// Quitting has one path, whatever asks for it (window close, a signal, Quit): the application's
// quit notification goes out; frames then run on (the caller keeps calling RunFrame) until every
// drain task is done or quitDrainSeconds have passed, when HasQuit turns true; destroying the
// engine then disposes the scenes' and the project's containers. An engine destroyed without a
// quit sends the notification first, without a drain.
class Engine {
 public:
  static constexpr const char* kPreferenceFileName = "preferences.db";

  explicit Engine(EngineOptions options);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool HasCurrent();

  FrameLoop& Loop() { return *_loop; }
  TaskScheduler& Scheduler() { return *_scheduler; }
  SceneManager& Scenes() { return *_scenes; }
  PhysicsSystem& Physics() { return *_physics; }
  Kiln::Input& Input() { return *_input; }
  Kiln::Application& Application() { return *_application; }
  // Throws std::logic_error when the engine was started without a renderer.
  RenderSystem& Render();
  bool HasRenderer() const { return _render != nullptr; }
  EventSystem& Events() { return *_events; }
  TweenRunner& Tweens() { return *_tweens; }
  Container& ProjectContainer() { return *_project; }
  PreferenceStore& Prefs() { return *_prefs; }
  HttpClient& Http() { return *_http; }
  Kiln::Device& Device() { return *_device; }
  const std::shared_ptr<AudioSystem>& Audio() { return _audio; }
  const EngineOptions& Options() const { return _options; }
  const std::string& ApplicationVersion() const { return _options.applicationVersion; }
  // The run's random seed, given or drawn.
  uint64_t Seed() const { return _seed; }

  // One frame; with the stepped clock the clock first moves by `seconds`.
  void RunFrame(double seconds = 1.0 / 60.0);
  // Frames of `frameSeconds` until `seconds` of clock time have passed.
  void Advance(double seconds, double frameSeconds = 1.0 / 60.0);

  // Something will change the screen in the coming frames by itself: a tween runs, a body is
  // awake, a scene operation or a load is under way, the input is busy, a request is in flight.
  bool IsBusy() const;
  // The window's last frame changed nothing on screen and nothing is busy: until the next event
  // or due timer, frames would change nothing either.
  bool IsStill() const;

  // Begins the quit: sends the quit notification (once) and starts the drain.
  void Quit();
  // Quits without waiting for the drain (a second interrupt).
  void QuitNow();
  bool QuitRequested() const { return _application->IsQuitting(); }
  // The quit notification went out and the drain is over: stop running frames.
  bool HasQuit() const { return _drained; }
  // Work the drain waits for, typically a flush started by a quit listener. An error it ends
  // with goes to the log of unhandled errors; one still pending when the drain ends is cancelled
  // when the engine goes. Registering never ends the drain by itself: the quit listeners heard
  // after this one may still have work to register.
  void RegisterDrainTask(Task<void> task);
  size_t PendingDrainTasks() const;

  // Opens a page in the system browser; the addresses opened are kept for inspection.
  void OpenUrl(const std::string& url);
  const std::vector<std::string>& OpenedUrls() const { return _openedUrls; }

 private:
  // Forgets finished drain tasks and ends the drain when none is left or its time is up.
  void UpdateDrain();
  void EndDrain(const char* how);

  EngineOptions _options;
  uint64_t _seed = 0;
  std::unique_ptr<IClock> _clock;
  SteppedClock* _stepped = nullptr;
  std::unique_ptr<PreferenceStore> _prefs;
  std::unique_ptr<FrameLoop> _loop;
  std::unique_ptr<TaskScheduler> _scheduler;
  std::unique_ptr<PhysicsSystem> _physics;
  std::unique_ptr<Kiln::Application> _application;
  std::unique_ptr<Kiln::Input> _input;
  std::unique_ptr<EventSystem> _events;
  std::unique_ptr<TweenRunner> _tweens;
  std::unique_ptr<RenderSystem> _render;
  std::unique_ptr<HttpClient> _http;
  std::unique_ptr<Kiln::Device> _device;
  std::shared_ptr<AudioSystem> _audio;
  std::unique_ptr<Container> _project;
  std::unique_ptr<SceneManager> _scenes;
  std::vector<FrameLoop::HookId> _hooks;
  std::vector<std::string> _openedUrls;
  Subscription _quitSubscription;
  std::vector<Task<void>> _drainTasks;
  double _drainStart = 0.0;
  bool _drained = false;
  CurrentInstance<Engine> _current{*this};
};

}  // namespace Kiln
