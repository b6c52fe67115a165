/*
 * Finds the declaration of a signal type by walking from this bus up through its parents, the
 * nearest declaration winning.
 */
#include "platform/di/signal_bus.h"

namespace Kiln {

const SignalBus::Declared* SignalBus::Find(std::type_index type) const {
  for (const SignalBus* bus = this; bus; bus = bus->_parent) {
    auto it = bus->_signals.find(type);
    if (it != bus->_signals.end()) return &it->second;
  }
  return nullptr;
}

SignalBus::Declared& SignalBus::Require(std::type_index type, const std::string& name) {
  const Declared* found = Find(type);
  if (!found) throw SignalError("signal " + name + " is not declared");
  // Find is const so that const queries can share it; the cast restores write access for
  // subscribing and firing.
  return const_cast<Declared&>(*found);
}

}  // namespace Kiln
