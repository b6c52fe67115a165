#pragma once

#include <memory>
#include <vector>

#include "input/input_events_provider_interface.h"
#include "input/input_service_interface.h"

namespace App::Input {

class InputService : public IInputService {
 public:
  // Registers itself as the provider's down, move and up handler. The provider must outlive it
  // (both are singles of the same container).
  explicit InputService(std::shared_ptr<IInputEventsProvider> provider);

  void AddPointerDownListener(PointerListenerPtr listener) override;
  void RemovePointerDownListener(const PointerListenerPtr& listener) override;
  void AddPointerMoveListener(PointerListenerPtr listener) override;
  void RemovePointerMoveListener(const PointerListenerPtr& listener) override;
  void AddPointerUpListener(PointerListenerPtr listener) override;
  void RemovePointerUpListener(const PointerListenerPtr& listener) override;

 private:
  using ListenerList = std::vector<PointerListenerPtr>;
  // An empty listener is ignored.
  static void Append(ListenerList& list, PointerListenerPtr listener);
  static void RemoveLast(ListenerList& list, const PointerListenerPtr& listener);
  // Calls a snapshot of the list, so listeners added or removed during the call take effect
  // from the next event on.
  static void Invoke(const ListenerList& list, const InputPointer& pointer);

  void HandlePointerDownEvent(const InputPointer& pointer);
  void HandlePointerMoveEvent(const InputPointer& pointer);
  void HandlePointerUpEvent(const InputPointer& pointer);

  ListenerList _pointerDownListeners;
  ListenerList _pointerMoveListeners;
  ListenerList _pointerUpListeners;
};

}  // namespace App::Input
