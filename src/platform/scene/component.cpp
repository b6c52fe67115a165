/*
 * Passes enabled changes to the owning object and runs Start at most once.
 */
#include "platform/scene/component.h"

#include "platform/core/log.h"
#include "platform/scene/game_object.h"

namespace Kiln {

Transform& Component::GetTransform() const { return _owner->GetTransform(); }

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  if (_owner) _owner->OnComponentEnabledChanged();
}

bool Component::StartIfNeeded() {
  if (_started) return false;
  // Set before the call, so a Start that fails is not retried.
  _started = true;
  Log::Guard([this] { Start(); });
  return true;
}

}  // namespace Kiln
