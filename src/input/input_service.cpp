/*
 * Relays pointer events from one provider to three separate listener lists. The constructor hooks
 * the service into the provider, after which each event goes through its Handle method to Invoke,
 * which calls the listeners in the order they were added. The same listener object can sit in
 * several lists and must be removed from each.
 */
#include "input/input_service.h"

#include <algorithm>
#include <utility>

namespace App::Input {

InputService::InputService(std::shared_ptr<IInputEventsProvider> provider) {
  // The handlers hold a bare this, so the provider must not report events after the service is
  // destroyed.
  provider->SetPointerDownEventHandler([this](const InputPointer& p) { HandlePointerDownEvent(p); });
  provider->SetPointerMoveEventHandler([this](const InputPointer& p) { HandlePointerMoveEvent(p); });
  provider->SetPointerUpEventHandler([this](const InputPointer& p) { HandlePointerUpEvent(p); });
}

void InputService::AddPointerDownListener(PointerListenerPtr listener) {
  Append(_pointerDownListeners, std::move(listener));
}

void InputService::RemovePointerDownListener(const PointerListenerPtr& listener) {
  RemoveLast(_pointerDownListeners, listener);
}

void InputService::AddPointerMoveListener(PointerListenerPtr listener) {
  Append(_pointerMoveListeners, std::move(listener));
}

void InputService::RemovePointerMoveListener(const PointerListenerPtr& listener) {
  RemoveLast(_pointerMoveListeners, listener);
}

void InputService::AddPointerUpListener(PointerListenerPtr listener) {
  Append(_pointerUpListeners, std::move(listener));
}

void InputService::RemovePointerUpListener(const PointerListenerPtr& listener) {
  RemoveLast(_pointerUpListeners, listener);
}

void InputService::Append(ListenerList& list, PointerListenerPtr listener) {
  if (listener) list.push_back(std::move(listener));
}

void InputService::RemoveLast(ListenerList& list, const PointerListenerPtr& listener) {
  auto last = std::find(list.rbegin(), list.rend(), listener);
  // A reverse iterator's base is one element further on, so it is advanced first. Removing A from
  // [A, B, A] erases index 2 and leaves [A, B].
  if (last != list.rend()) list.erase(std::next(last).base());
}

void InputService::Invoke(const ListenerList& list, const InputPointer& pointer) {
  if (list.empty()) return;
  // The copy also shares ownership, so a listener removed during the call stays alive and still
  // receives this event.
  const ListenerList snapshot = list;
  for (const PointerListenerPtr& listener : snapshot) {
    (*listener)(pointer);
  }
}

void InputService::HandlePointerDownEvent(const InputPointer& pointer) { Invoke(_pointerDownListeners, pointer); }
void InputService::HandlePointerMoveEvent(const InputPointer& pointer) { Invoke(_pointerMoveListeners, pointer); }
void InputService::HandlePointerUpEvent(const InputPointer& pointer) { Invoke(_pointerUpListeners, pointer); }

}  // namespace App::Input
