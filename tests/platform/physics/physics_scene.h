/*
 * Builds the static boxes and dynamic balls shared by the world tests and advances a world at 50
 * steps per second.
 */
#pragma once

#include "platform/physics/physics_world.h"

namespace Kiln::Testing {

constexpr float kStep = 1.0f / 50.0f;

// A static box whose top face is at `top`.
inline Collider& StaticBox(PhysicsWorld& world, float top, ColliderDef def = ColliderDef::Box({20.0f, 1.0f})) {
  // With top 0 and height 1 the centre is at -0.5.
  PhysicsBody& body = world.CreateBody({.type = BodyType::Static, .position = {0.0f, top - 0.5f * def.size.y}});
  return body.AddCollider(def);
}

inline Collider& Ball(PhysicsWorld& world, Vec2 position, ColliderDef def = ColliderDef::Circle(0.5f),
                      void* userData = nullptr) {
  PhysicsBody& body = world.CreateBody({.type = BodyType::Dynamic, .position = position, .userData = userData});
  return body.AddCollider(def);
}

inline void Simulate(PhysicsWorld& world, float seconds) {
  // Adding 0.5 rounds to the nearest count: 0.5 seconds gives 25 steps even if the division lands
  // just below.
  for (int i = 0, n = static_cast<int>(seconds / kStep + 0.5f); i < n; ++i) world.Step(kStep);
}

}  // namespace Kiln::Testing
