#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include <SDL_events.h>

#include "platform/core/current_instance.h"
#include "platform/core/frame_loop.h"
#include "platform/core/notifier.h"
#include "platform/core/subscription.h"
#include "platform/core/vector_math.h"
#include "platform/input/scripted_input.h"
#include "platform/input/touch.h"

namespace Kiln {

class Application;

struct InputSettings {
  // The logical screen that positions are reported in (the renderer's logical size).
  Vec2 logicalSize{720.0f, 1280.0f};
  // Read the platform's events (SDL); off for runs fed only by scripts or injected events.
  bool pumpPlatformEvents = true;
};

// Touch and mouse state, updated once per frame at FrameHooks::kInputPoll (after the scene
// operations) from the platform's events, a playing script, and injected events, in that order.
// No phase is lost: a finger that goes down and up within one frame is Began in that frame and
// Ended in the next. While the left mouse button is held and no finger touches, the mouse is
// finger 0; while fingers touch, the mouse follows the first one. Finger ids are the lowest free
// small integers, kept while the finger touches.
class Input {
 public:
  // The platform's window and application events (focus, pause, quit) go to `application`.
  Input(FrameLoop& loop, InputSettings settings = {}, Application* application = nullptr);
  ~Input();
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // The input of the running engine (the last one created that is still alive).
  static Input& Current();
  static bool HasCurrent();

  const InputSettings& Settings() const { return _settings; }
  void SetLogicalSize(Vec2 size) { _settings.logicalSize = size; }

  int TouchCount() const { return static_cast<int>(_touches.size()); }
  // Touches in the order their fingers went down. Throws std::out_of_range for a bad index.
  const Touch& GetTouch(int index) const;
  // Buttons 0 (left), 1 (right), 2 (middle): held in this frame.
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;
  // Logical screen pixels, y down; z is 0.
  Vec3 MousePosition() const { return {_mousePosition, 0.0f}; }

  // Events that take effect at the next poll, after the platform's and the script's.
  void InjectTouch(TouchAction action, int finger, Vec2 position);
  void InjectMouseButton(int button, bool down, Vec2 position);
  void InjectMouseMove(Vec2 position);

  // A key pressed on the keyboard (SDL's key code; held keys do not repeat). Listeners hear it
  // while the platform's events are read, at FrameHooks::kInputPoll.
  Subscription OnKeyPressed(std::function<void(int keyCode)> listener) { return _keyListeners.Subscribe(std::move(listener)); }
  // A key press as the platform would report it, heard at once.
  void InjectKeyPress(int keyCode) { _keyListeners.Notify(keyCode); }

  // Plays a script from the current game time on (replacing one that is playing).
  void Play(ScriptedInput script);
  bool IsPlaying() const { return _script.has_value(); }

  // Advances the state by one frame. Normally run by the loop.
  void Poll();

  // Nothing touches or is held, and the last poll read no event: nothing to answer to now.
  bool IsIdle() const;
  // Sleeps until the platform has an event or `seconds` have passed (the wait of an idle loop);
  // the event is read at the next poll.
  void WaitForEvent(double seconds);

 private:
  Notifier<int> _keyListeners;
  enum class Source { Platform, Script, Injected, Mouse };
  struct RawEvent {
    enum class Kind { Finger, MouseButton, MouseMove } kind;
    Source source = Source::Injected;
    int64_t finger = 0;
    TouchAction action = TouchAction::Down;
    int button = 0;
    bool down = false;
    Vec2 position;
  };
  struct ActiveTouch {
    Touch touch;
    Source source;
    int64_t finger;
  };

  void PumpPlatformEvents();
  // The event taken while waiting, then the platform's queue; false when both are empty.
  bool NextPlatformEvent(SDL_Event& e);
  void FeedScript();
  void BeginFrame();
  bool Apply(const RawEvent& event);
  bool ApplyFinger(Source source, int64_t finger, TouchAction action, Vec2 position);
  ActiveTouch* FindTouch(Source source, int64_t finger);
  int FreeFingerId() const;
  void Publish();

  FrameLoop& _loop;
  InputSettings _settings;
  Application* _application;
  bool _sdlEvents = false;
  // An event taken while waiting, read first at the next poll.
  std::optional<SDL_Event> _waitedEvent;
  bool _polledEvents = false;
  FrameLoop::HookId _hook = 0;

  std::deque<RawEvent> _queue;  // events waiting for a later frame, in order
  std::vector<RawEvent> _injected;
  std::optional<ScriptedInput> _script;
  size_t _scriptNext = 0;
  double _scriptStart = 0.0;

  std::vector<ActiveTouch> _active;
  std::vector<Touch> _touches;
  // The mouse as the platform reports it, and as published (following the fingers): a bit per
  // button held, now and in the frame before.
  int _rawMouseButtons = 0;
  int _rawMouseButtonsBefore = 0;
  Vec2 _rawMousePosition;
  int _mouseButtons = 0;
  int _mouseButtonsBefore = 0;
  Vec2 _mousePosition;
  CurrentInstance<Input> _current{*this};
};

}  // namespace Kiln
