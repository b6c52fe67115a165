/*
 * Keeps the layer names and, for each layer, a 32-bit mask whose bit n tells whether it collides
 * with layer n. SetCollision writes the masks of both layers, so Collides needs to read only one.
 * Indices are checked before use, since one outside 0..31 would overrun the arrays and the shifts.
 */
#include "platform/physics/physics_layers.h"

#include <stdexcept>

namespace Kiln {

PhysicsLayers::PhysicsLayers() {
  _masks.fill(0xFFFFFFFFu);
  _names[kDefault] = "Default";
}

int PhysicsLayers::AddLayer(const std::string& name) {
  if (name.empty()) throw std::invalid_argument("physics layer name is empty");
  if (NameToLayer(name) >= 0) throw std::invalid_argument("physics layer \"" + name + "\" already exists");
  for (int i = 0; i < kMaxLayers; ++i) {
    if (_names[i].empty()) {
      _names[i] = name;
      return i;
    }
  }
  throw std::length_error("no free physics layer for \"" + name + "\": all 32 are named");
}

int PhysicsLayers::NameToLayer(const std::string& name) const {
  // Unnamed layers hold an empty name, so an empty query would otherwise match the first free one.
  if (name.empty()) return -1;
  for (int i = 0; i < kMaxLayers; ++i) {
    if (_names[i] == name) return i;
  }
  return -1;
}

const std::string& PhysicsLayers::LayerToName(int layer) const {
  CheckLayer(layer);
  return _names[layer];
}

void PhysicsLayers::SetCollision(int layerA, int layerB, bool collide) {
  CheckLayer(layerA);
  CheckLayer(layerB);
  // Repeating a setting leaves the revision alone, so it does not signal a change to filter for.
  if (Collides(layerA, layerB) == collide) return;
  if (collide) {
    _masks[layerA] |= 1u << layerB;
    _masks[layerB] |= 1u << layerA;
  } else {
    // Turning off (1, 2) clears bit 2 in mask 1 and bit 1 in mask 2; for a layer paired with
    // itself both lines clear the same bit.
    _masks[layerA] &= ~(1u << layerB);
    _masks[layerB] &= ~(1u << layerA);
  }
  ++_revision;
}

bool PhysicsLayers::Collides(int layerA, int layerB) const {
  CheckLayer(layerA);
  CheckLayer(layerB);
  return (_masks[layerA] >> layerB) & 1u;
}

void PhysicsLayers::CheckLayer(int layer) {
  if (layer < 0 || layer >= kMaxLayers) {
    throw std::out_of_range("physics layer " + std::to_string(layer) + " is outside 0..31");
  }
}

}  // namespace Kiln
