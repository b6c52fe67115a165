/*
 * Converts vectors to and from Box2D's type and reads back the Collider pointer that Collider's
 * constructor stores in its fixture.
 */
#pragma once

#include <box2d/box2d.h>

#include "platform/core/vector_math.h"
#include "platform/physics/collider.h"

namespace Kiln {

inline b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

inline Collider* ColliderOf(b2Fixture* fixture) {
  return reinterpret_cast<Collider*>(fixture->GetUserData().pointer);
}

}  // namespace Kiln
