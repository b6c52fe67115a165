#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/core/current_instance.h"
#include "platform/core/vector_math.h"
#include "platform/input/touch.h"
#include "platform/ui/pointer_events.h"

namespace Kiln {

class Component;
class GameObject;
class Graphic;

enum class PointerPhase { Down, Move, Up, Cancel };

// Routes pointers to the interface. A press goes to the topmost raycast target under the pointer
// (the last drawn), then its handlers up the parent chain. Moving further than `dragThreshold`
// pixels from the press position begins a drag on the nearest drag handler up the chain of the
// pressed element and cancels the click; releasing then ends the drag. A click is a press and a
// release on the same click handler without a drag. A handler that throws is logged and the
// pointer's events and the other pointers go on.
class EventSystem {
 public:
  float dragThreshold = 10.0f;

  EventSystem();
  ~EventSystem();
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  static EventSystem& Current();
  static bool HasCurrent();

  // Feeds one pointer event (touch `id`, or 0 for the mouse); positions in logical pixels.
  void Pointer(PointerPhase phase, Vec2 position, int id = 0);
  // Feeds a touch as the input reports it in this frame (stationary touches change nothing).
  void ProcessTouch(const Touch& touch);
  // The topmost raycast target at a screen point (nullptr over nothing).
  Graphic* Raycast(Vec2 screen) const;
  bool IsPointerOverUi(int id = 0) const;
  bool IsDragging(int id = 0) const;

 private:
  struct PointerState {
    PointerEventData data;
    // The graphic hit at the press; the handlers are on it or its ancestors and are checked
    // against its chain before every call, so a destroyed element is never called.
    Graphic* pressed = nullptr;
    std::weak_ptr<const void> pressedAlive;
    Component* downHandler = nullptr;
    Component* clickHandler = nullptr;
    Component* dragHandler = nullptr;
    bool dragging = false;
    bool eligibleForClick = false;
  };
  template <class Handler>
  Handler* Live(const PointerState& state, Component* handler) const;
  void Press(PointerState& state);
  void Move(PointerState& state);
  void Release(PointerState& state, bool cancelled);

  std::map<int, PointerState> _pointers;
  CurrentInstance<EventSystem> _current{*this};
};

}  // namespace Kiln
