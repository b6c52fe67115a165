/*
 * Follows each pointer from press to release and turns its course into handler calls. Pointer
 * keeps one state per id: Press fixes the hit graphic and its handlers, Move may turn the press
 * into a drag, and Release ends it with a drag end, or with a pointer up and perhaps a click.
 * Since any handler may destroy or disable others, stored handlers are looked up again through
 * Live before they are called.
 */
#include "platform/ui/event_system.h"

#include <stdexcept>
#include <vector>

#include "platform/core/log.h"
#include "platform/scene/game_object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_draw_list.h"

namespace Kiln {
namespace {

// The nearest live component implementing Handler on `graphic`'s object or up its parents.
template <class Handler>
Component* FindHandler(const Graphic* graphic) {
  // Null is accepted so that a raycast result can be passed straight in. On one object, the first
  // matching component in component order wins.
  if (graphic == nullptr) return nullptr;
  for (const GameObject* o = &graphic->Owner(); o != nullptr; o = o->Parent()) {
    for (const auto& component : o->Components()) {
      if (component->IsActiveAndEnabled() && dynamic_cast<Handler*>(component.get()) != nullptr) {
        return component.get();
      }
    }
  }
  return nullptr;
}

}  // namespace

EventSystem::EventSystem() = default;

EventSystem::~EventSystem() = default;

EventSystem& EventSystem::Current() {
  // Throws when there is no instance; callers that can run without one should ask HasCurrent
  // first.
  if (!CurrentInstance<EventSystem>::Get()) throw std::logic_error("no event system is running");
  return *CurrentInstance<EventSystem>::Get();
}

bool EventSystem::HasCurrent() { return CurrentInstance<EventSystem>::Get() != nullptr; }

Graphic* EventSystem::Raycast(Vec2 screen) const {
  std::vector<UiDrawItem> items;
  CollectUiDrawList(items);
  // Walking backwards meets the topmost element first. Elements that are not targets or do not
  // block are passed over, so what lies beneath them can be hit.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (it->graphic->raycastTarget && it->blocksRaycasts && it->rect.Contains(screen)) return it->graphic;
  }
  return nullptr;
}

bool EventSystem::IsPointerOverUi(int id) const {
  auto it = _pointers.find(id);
  // Only a pointer that is down has an entry, so a hovering mouse yields false.
  return it != _pointers.end() && Raycast(it->second.data.position) != nullptr;
}

bool EventSystem::IsDragging(int id) const {
  auto it = _pointers.find(id);
  return it != _pointers.end() && it->second.dragging;
}

template <class Handler>
Handler* EventSystem::Live(const PointerState& state, Component* handler) const {
  // The expiry test must come before `pressed` is dereferenced. The stored handler is only
  // compared by address until it is found on the chain, because it may point to a destroyed
  // component. The cast also gives null when the component lacks the requested interface, as with
  // a down handler that takes no pointer up.
  if (handler == nullptr || state.pressedAlive.expired()) return nullptr;
  for (const GameObject* o = &state.pressed->Owner(); o != nullptr; o = o->Parent()) {
    if (o->IsDestroyed()) return nullptr;
    for (const auto& component : o->Components()) {
      if (component.get() == handler) return component->IsActiveAndEnabled() ? dynamic_cast<Handler*>(handler) : nullptr;
    }
  }
  return nullptr;
}

void EventSystem::Pointer(PointerPhase phase, Vec2 position, int id) {
  if (phase == PointerPhase::Down) {
    // A press that never saw its release (a lost event) ends first.
    if (auto it = _pointers.find(id); it != _pointers.end()) {
      // Passing true ends the old press as cancelled, so it cannot produce a click.
      Release(it->second, true);
      _pointers.erase(it);
    }
    PointerState& state = _pointers[id];
    state.data = {position, {}, position, id};
    Press(state);
    return;
  }
  auto it = _pointers.find(id);
  if (it == _pointers.end()) return;  // hovering, or a press that began outside the interface's view
  PointerState& state = it->second;
  state.data.delta = position - state.data.position;
  state.data.position = position;
  if (phase == PointerPhase::Move) {
    Move(state);
    return;
  }
  Release(state, phase == PointerPhase::Cancel);
  _pointers.erase(id);
}

void EventSystem::ProcessTouch(const Touch& touch) {
  switch (touch.phase) {
    case TouchPhase::Began:
      Pointer(PointerPhase::Down, touch.position, touch.fingerId);
      break;
    case TouchPhase::Moved:
      Pointer(PointerPhase::Move, touch.position, touch.fingerId);
      break;
    case TouchPhase::Stationary:
      break;
    case TouchPhase::Ended:
      Pointer(PointerPhase::Up, touch.position, touch.fingerId);
      break;
    case TouchPhase::Canceled:
      Pointer(PointerPhase::Cancel, touch.position, touch.fingerId);
      break;
  }
}

void EventSystem::Press(PointerState& state) {
  Graphic* hit = Raycast(state.data.position);
  // A press over nothing leaves `pressed` null, and Move and Release then ignore this pointer even
  // if it slides onto an element.
  if (hit == nullptr) return;
  state.pressed = hit;
  state.pressedAlive = hit->Lifetime().Watch();
  // The three handlers may sit on different objects: a button inside a draggable list takes the
  // press and click while the list takes the drag.
  state.downHandler = FindHandler<IPointerDownHandler>(hit);
  state.clickHandler = FindHandler<IPointerClickHandler>(hit);
  state.dragHandler = FindHandler<IDragHandler>(hit);
  state.eligibleForClick = state.clickHandler != nullptr;
  if (auto* down = Live<IPointerDownHandler>(state, state.downHandler)) {
    Log::Guard([&] { down->OnPointerDown(state.data); });
  }
}

void EventSystem::Move(PointerState& state) {
  if (state.pressed == nullptr) return;
  // Distance is measured from the press position, not the last event: with a threshold of 10,
  // moves of 6 and then 5 pixels the same way start a drag.
  if (!state.dragging && (state.data.position - state.data.pressPosition).Length() >= dragThreshold) {
    // Moving this far is no click any more: the press is let go.
    state.eligibleForClick = false;
    if (auto* up = Live<IPointerUpHandler>(state, state.downHandler)) Log::Guard([&] { up->OnPointerUp(state.data); });
    // Cleared so that neither Release nor a later pass through this block, which repeats when no
    // drag handler exists, sends a second pointer up.
    state.downHandler = nullptr;
    if (Live<IDragHandler>(state, state.dragHandler) != nullptr) {
      state.dragging = true;
      if (auto* begin = Live<IBeginDragHandler>(state, state.dragHandler)) {
        Log::Guard([&] { begin->OnBeginDrag(state.data); });
      }
    }
  }
  // The move that crosses the threshold reaches this too, so OnBeginDrag is followed at once by
  // the first OnDrag.
  if (state.dragging) {
    if (auto* drag = Live<IDragHandler>(state, state.dragHandler)) Log::Guard([&] { drag->OnDrag(state.data); });
  }
}

void EventSystem::Release(PointerState& state, bool cancelled) {
  if (state.pressed == nullptr) return;
  // The pointer up was already sent when the drag began, so only the drag end remains, for a
  // cancelled drag as well.
  if (state.dragging) {
    if (auto* end = Live<IEndDragHandler>(state, state.dragHandler)) Log::Guard([&] { end->OnEndDrag(state.data); });
    return;
  }
  if (auto* up = Live<IPointerUpHandler>(state, state.downHandler)) Log::Guard([&] { up->OnPointerUp(state.data); });
  if (cancelled || !state.eligibleForClick) return;
  // Looked up after OnPointerUp, which may have removed or disabled the click handler.
  auto* click = Live<IPointerClickHandler>(state, state.clickHandler);
  // Handlers are compared, not graphics, so pressing a button's icon and releasing on its
  // background still clicks.
  if (click != nullptr && FindHandler<IPointerClickHandler>(Raycast(state.data.position)) == state.clickHandler) {
    Log::Guard([&] { click->OnPointerClick(state.data); });
  }
}

}  // namespace Kiln
