#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/async/task_scheduler.h"
#include "platform/audio/audio_system.h"
#include "platform/core/clock.h"
#include "platform/core/current_instance.h"
#include "platform/core/frame_loop.h"
#include "platform/device/device.h"
#include "platform/di/container.h"
#include "platform/http/http_client.h"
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
  uint64_t seed = 1;
  std::string applicationVersion = "1.0.0";
  // Options of the engine's HTTP client, such as the CA bundle TLS peers are verified against.
  HttpClientOptions http;
  // Draws the world and the interface: in a window, or with render.headless on the offscreen
  // target, where frames are drawn only when a screenshot is asked for.
  bool renderer = false;
  RenderOptions render;
};

// The engine: owns the frame loop and every facility that lives as long as the process (task
// scheduler, physics, input, scenes, preference store, HTTP client, audio) and the project
// container, the parent of every scene container.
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

  // One frame; with the stepped clock the clock first moves by `seconds`.
  void RunFrame(double seconds = 1.0 / 60.0);
  // Frames of `frameSeconds` until `seconds` of clock time have passed.
  void Advance(double seconds, double frameSeconds = 1.0 / 60.0);

  void Quit() { _quitRequested = true; }
  bool QuitRequested() const { return _quitRequested; }

  // Opens a page in the system browser; the addresses opened are kept for inspection.
  void OpenUrl(const std::string& url);
  const std::vector<std::string>& OpenedUrls() const { return _openedUrls; }

 private:
  EngineOptions _options;
  std::unique_ptr<IClock> _clock;
  SteppedClock* _stepped = nullptr;
  std::unique_ptr<PreferenceStore> _prefs;
  std::unique_ptr<FrameLoop> _loop;
  std::unique_ptr<TaskScheduler> _scheduler;
  std::unique_ptr<PhysicsSystem> _physics;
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
  bool _quitRequested = false;
  CurrentInstance<Engine> _current{*this};
};

}  // namespace Kiln
