/*
 * Looks layers up in the current physics system, so both calls throw std::logic_error when none is
 * running.
 */
#include "platform/physics/layer_mask.h"

#include "platform/physics/physics_system.h"

namespace Kiln {

int LayerMask::NameToLayer(const std::string& name) { return PhysicsSystem::Current().Layers().NameToLayer(name); }

std::string LayerMask::LayerToName(int layer) { return PhysicsSystem::Current().Layers().LayerToName(layer); }

}  // namespace Kiln
