/*
 * Turns platform, scripted and injected events into one touch and mouse state per frame. Poll ages
 * the last frame's touches in BeginFrame, gathers new events in _queue behind those held over,
 * runs them through Apply, and copies the result out in Publish. Apply answers false for an event
 * that would hide a phase, and Poll keeps it for the next frame. The touch and mouse getters read
 * only the published copies, so they hold still between polls; _active and the raw mouse fields
 * are the working state. Key presses bypass the queue and reach listeners at once.
 */
#include "platform/input/input.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

#include "platform/input/application.h"

namespace Kiln {
namespace {

constexpr int kMouseButtons = 3;
// Game time is a sum of frame times: allow for its rounding when an event is due.
constexpr double kTimeTolerance = 1e-6;

bool IsFinished(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }

int MouseButtonIndex(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

}  // namespace

Input::Input(FrameLoop& loop, InputSettings settings, Application* application)
    : _loop(loop), _settings(settings), _application(application) {
  // When SDL's event subsystem fails to start, _sdlEvents stays false: polling goes on with
  // scripts and injected events only, and the destructor does not quit a subsystem that was never
  // started.
  if (_settings.pumpPlatformEvents) _sdlEvents = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
  _hook = loop.AddHook(FrameHooks::kInputPoll, [this] { Poll(); });
}

Input::~Input() {
  // The hook captures this, so it must go before the object does; the loop therefore has to
  // outlive the input.
  _loop.RemoveHook(_hook);
  if (_sdlEvents) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

Input& Input::Current() {
  if (!CurrentInstance<Input>::Get()) throw std::logic_error("no input is running");
  return *CurrentInstance<Input>::Get();
}

bool Input::HasCurrent() { return CurrentInstance<Input>::Get() != nullptr; }

const Touch& Input::GetTouch(int index) const {
  if (index < 0 || index >= TouchCount()) {
    throw std::out_of_range("touch " + std::to_string(index) + " of " + std::to_string(TouchCount()));
  }
  return _touches[index];
}

bool Input::GetMouseButton(int button) const {
  // The range check comes first because the shift needs a valid bit number. Bit n stands for
  // button n: a mask of 5 means left and middle are held.
  return button >= 0 && button < kMouseButtons && (_mouseButtons >> button & 1);
}

bool Input::GetMouseButtonDown(int button) const {
  return GetMouseButton(button) && !(_mouseButtonsBefore >> button & 1);
}

bool Input::GetMouseButtonUp(int button) const {
  // Repeats the range check because GetMouseButton also answers false for a bad index, which alone
  // would pass for "not held".
  return button >= 0 && button < kMouseButtons && !GetMouseButton(button) && (_mouseButtonsBefore >> button & 1);
}

void Input::InjectTouch(TouchAction action, int finger, Vec2 position) {
  // Injected fingers have their own source, so finger 0 here and a script's finger 0 are separate
  // touches.
  _injected.push_back({.kind = RawEvent::Kind::Finger, .source = Source::Injected, .finger = finger,
                       .action = action, .position = position});
}

void Input::InjectMouseButton(int button, bool down, Vec2 position) {
  // Rejected here because Apply later uses the number as a shift count.
  if (button < 0 || button >= kMouseButtons) throw std::out_of_range("mouse button " + std::to_string(button));
  _injected.push_back({.kind = RawEvent::Kind::MouseButton, .button = button, .down = down, .position = position});
}

void Input::InjectMouseMove(Vec2 position) {
  _injected.push_back({.kind = RawEvent::Kind::MouseMove, .position = position});
}

void Input::Play(ScriptedInput script) {
  _script = std::move(script);
  _scriptNext = 0;
  _scriptStart = _loop.Time().time;
}

void Input::Poll() {
  BeginFrame();
  if (_sdlEvents) PumpPlatformEvents();
  FeedScript();
  // Keeps what the platform pump may already have set; must run before _injected is cleared.
  _polledEvents = _polledEvents || !_injected.empty();
  for (auto& event : _injected) _queue.push_back(event);
  _injected.clear();

  // Events of a finger (or of the mouse) that would hide a phase wait for the next frame, and so
  // do all its later ones, to keep their order.
  std::deque<RawEvent> waiting;
  std::vector<std::pair<Source, int64_t>> blocked;
  // All mouse events share one key, so a button event that has to wait also holds back later moves
  // and other buttons.
  auto key = [](const RawEvent& e) {
    return e.kind == RawEvent::Kind::Finger ? std::pair{e.source, e.finger} : std::pair{Source::Mouse, int64_t{0}};
  };
  // For down, up, down of one finger in a single poll, the first down gives Began and the other
  // two wait. The next poll applies the up (Ended) and holds the second down, which begins a new
  // touch in the third.
  for (const RawEvent& event : _queue) {
    auto k = key(event);
    if (std::find(blocked.begin(), blocked.end(), k) != blocked.end() || !Apply(event)) {
      blocked.push_back(k);
      waiting.push_back(event);
    }
  }
  _queue = std::move(waiting);
  Publish();
}

// Must run before any event is applied: it drops touches whose Ended or Canceled has been
// published for a frame, resets the rest to Stationary with no movement, and saves the button
// masks that presses and releases are compared with.
void Input::BeginFrame() {
  _polledEvents = false;
  std::erase_if(_active, [](const ActiveTouch& t) { return IsFinished(t.touch.phase); });
  for (auto& t : _active) {
    t.touch.phase = TouchPhase::Stationary;
    t.touch.deltaPosition = {};
  }
  _rawMouseButtonsBefore = _rawMouseButtons;
  _mouseButtonsBefore = _mouseButtons;
}

// A touch that has just ended still counts, as it stays in _touches until the next Publish. A
// script counts until its last event is queued, however far off that event is.
bool Input::IsIdle() const {
  return !_polledEvents && _touches.empty() && _queue.empty() && _injected.empty() && !_script &&
         _rawMouseButtons == 0;
}

void Input::WaitForEvent(double seconds) {
  // With an event already held, waiting for another would overwrite it, so this only sleeps.
  if (!_sdlEvents || _waitedEvent) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    return;
  }
  SDL_Event e;
  // Rounded up, as SDL takes whole milliseconds: 0.0004 s becomes 1 ms, where truncation would
  // give 0 and no wait.
  if (SDL_WaitEventTimeout(&e, static_cast<int>(std::ceil(seconds * 1000.0))) == 1) _waitedEvent = e;
}

bool Input::NextPlatformEvent(SDL_Event& e) {
  if (_waitedEvent) {
    // The held event left SDL's queue earlier than anything still in it, so it goes first to keep
    // the order; the exchange empties the slot.
    e = *std::exchange(_waitedEvent, std::nullopt);
  } else if (!SDL_PollEvent(&e)) {
    return false;
  }
  _polledEvents = true;
  return true;
}

void Input::PumpPlatformEvents() {
  SDL_Event e;
  while (NextPlatformEvent(e)) {
    // Events the application recognises are not looked at further.
    if (_application && _application->HandleEvent(e)) continue;
    switch (e.type) {
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        // Mouse events that SDL makes from touches are left out: the fingers drive the mouse here.
        int button = MouseButtonIndex(e.button.button);
        if (e.button.which == SDL_TOUCH_MOUSEID || button < 0) break;
        _queue.push_back({.kind = RawEvent::Kind::MouseButton, .source = Source::Platform, .button = button,
                          .down = e.type == SDL_MOUSEBUTTONDOWN,
                          .position = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)}});
        break;
      }
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        _queue.push_back({.kind = RawEvent::Kind::MouseMove, .source = Source::Platform,
                          .position = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}});
        break;
      case SDL_KEYDOWN:
        // Listeners run before Publish, so touches they read are still those of the previous
        // frame.
        if (!e.key.repeat) _keyListeners.Notify(e.key.keysym.sym);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        TouchAction action = e.type == SDL_FINGERDOWN ? TouchAction::Down
                             : e.type == SDL_FINGERUP ? TouchAction::Up
                                                      : TouchAction::Move;
        // Finger coordinates arrive normalised to the window.
        Vec2 position{e.tfinger.x * _settings.logicalSize.x, e.tfinger.y * _settings.logicalSize.y};
        _queue.push_back({.kind = RawEvent::Kind::Finger, .source = Source::Platform,
                          .finger = static_cast<int64_t>(e.tfinger.fingerId), .action = action,
                          .position = position});
        break;
      }
      default:
        break;
    }
  }
}

void Input::FeedScript() {
  if (!_script) return;
  double elapsed = _loop.Time().time - _scriptStart;
  const auto& events = _script->Events();
  // Queues every event that has come due, which may be several after a long frame. The tolerance
  // lets an event at 0.5 through when the elapsed time has been rounded to 0.4999999.
  while (_scriptNext < events.size() && events[_scriptNext].time <= elapsed + kTimeTolerance) {
    const ScriptedTouch& touch = events[_scriptNext++];
    _queue.push_back({.kind = RawEvent::Kind::Finger, .source = Source::Script, .finger = touch.finger,
                      .action = touch.action, .position = touch.position});
  }
  if (_scriptNext >= events.size()) _script.reset();
}

// Returns false when the event must wait for the next frame, true when it was applied or can be
// dropped.
bool Input::Apply(const RawEvent& event) {
  switch (event.kind) {
    case RawEvent::Kind::Finger:
      return ApplyFinger(event.source, event.finger, event.action, event.position);
    case RawEvent::Kind::MouseMove:
      _rawMousePosition = event.position;
      // The result can be ignored: the raw position already holds the move even if the mouse's
      // touch has ended.
      if (FindTouch(Source::Mouse, 0)) ApplyFinger(Source::Mouse, 0, TouchAction::Move, event.position);
      return true;
    case RawEvent::Kind::MouseButton: {
      int bit = 1 << event.button;
      bool wasDown = _rawMouseButtonsBefore & bit;
      bool isDown = _rawMouseButtons & bit;
      // A press and release within one frame: the release shows in the next one (and vice versa).
      if (event.down != isDown && isDown != wasDown) return false;
      _rawMousePosition = event.position;
      if (event.down) {
        _rawMouseButtons |= bit;
      } else {
        _rawMouseButtons &= ~bit;
      }
      if (event.button != 0) return true;
      // A finger that ended in this frame still counts. The press then sets the button bit without
      // starting a touch, which is why the release below first looks for one.
      bool fingers = std::any_of(_active.begin(), _active.end(), [](const ActiveTouch& t) { return t.source != Source::Mouse; });
      if (event.down && !fingers) {
        ApplyFinger(Source::Mouse, 0, TouchAction::Down, event.position);
      } else if (!event.down && FindTouch(Source::Mouse, 0)) {
        ApplyFinger(Source::Mouse, 0, TouchAction::Up, event.position);
      }
      return true;
    }
  }
  return true;
}

bool Input::ApplyFinger(Source source, int64_t finger, TouchAction action, Vec2 position) {
  ActiveTouch* active = FindTouch(source, finger);
  // A down for a finger that is already touching falls through and is treated as a move.
  if (action == TouchAction::Down && !active) {
    Touch touch{.fingerId = FreeFingerId(), .position = position, .deltaPosition = {}, .phase = TouchPhase::Began};
    _active.push_back({touch, source, finger});
    return true;
  }
  if (!active) return true;  // a move or release of a finger that is not down
  Touch& touch = active->touch;
  if (IsFinished(touch.phase)) {
    // A new press of a finger released in this frame starts in the next one.
    return action != TouchAction::Down && action != TouchAction::Move;
  }
  bool release = action == TouchAction::Up || action == TouchAction::Cancel;
  if (touch.phase == TouchPhase::Began) {
    if (release) return false;  // Began is seen for a frame before Ended
    // A touch that began in this frame takes the new position but keeps a zero delta.
    touch.position = position;
    return true;
  }
  // Deltas add up over the frame: moves from x 100 to 110 and then 115 publish 15.
  touch.deltaPosition += position - touch.position;
  touch.position = position;
  if (release) {
    touch.phase = action == TouchAction::Up ? TouchPhase::Ended : TouchPhase::Canceled;
  } else {
    touch.phase = TouchPhase::Moved;
  }
  return true;
}

// The pointer goes into _active and is valid only until that vector changes.
Input::ActiveTouch* Input::FindTouch(Source source, int64_t finger) {
  for (auto& t : _active) {
    if (t.source == source && t.finger == finger) return &t;
  }
  return nullptr;
}

// With ids 0 and 2 in use this gives 1. An ended touch keeps its id until BeginFrame removes it.
int Input::FreeFingerId() const {
  for (int id = 0;; ++id) {
    bool used = std::any_of(_active.begin(), _active.end(), [id](const ActiveTouch& t) { return t.touch.fingerId == id; });
    if (!used) return id;
  }
}

void Input::Publish() {
  _touches.clear();
  for (auto& t : _active) _touches.push_back(t.touch);
  // While fingers touch, the mouse follows the first one, as on a phone.
  const ActiveTouch* first = nullptr;
  for (auto& t : _active) {
    if (t.source != Source::Mouse) {
      first = &t;
      break;
    }
  }
  // Starts from the raw state, which the fingers never alter, so the mouse returns to its own
  // position and buttons once they are gone.
  _mouseButtons = _rawMouseButtons;
  _mousePosition = _rawMousePosition;
  if (first) {
    _mousePosition = first->touch.position;
    // Left out in the frame the first finger ends, so GetMouseButtonUp(0) can report the release
    // then, unless the real button is held.
    if (!IsFinished(first->touch.phase)) _mouseButtons |= 1;
  }
}

}  // namespace Kiln
