#pragma once

#include "platform/di/container.h"
#include "platform/di/signal_bus.h"

namespace Kiln {

// Binds a signal bus into a container; its parent is the bus of the parent container, if any.
struct SignalBusInstaller {
  static void Install(Container& container) {
    Container* parent = container.Parent();
    auto parentBus = parent ? parent->TryResolve<SignalBus>() : nullptr;
    // The child bus refers to the parent's bus, which outlives it (parents outlive children).
    container.Bind<SignalBus>().FromInstance(std::make_shared<SignalBus>(parentBus.get()));
  }
};

}  // namespace Kiln
