#pragma once

#include "platform/core/vector_math.h"

namespace Kiln {

class Collider2D;
class GameObject;
class Rigidbody2D;

// What a component learns of a contact of its object's collider with another one. As seen from
// the receiving object: `collider`, `rigidbody` and `gameObject` are the other side (the thing
// that was hit), `otherCollider` and `otherRigidbody` its own. The rigidbodies are nullptr for
// colliders without one. At an enter: the world contact point, the normal pointing from the other
// collider towards this one, and the other's velocity relative to this one at the point, taken
// before the step resolved the impact; at an exit these three are zero.
struct Collision2D {
  Collider2D* collider = nullptr;
  Collider2D* otherCollider = nullptr;
  Rigidbody2D* rigidbody = nullptr;
  Rigidbody2D* otherRigidbody = nullptr;
  GameObject* gameObject = nullptr;
  Vec2 point;
  Vec2 normal;
  Vec2 relativeVelocity;
};

}  // namespace Kiln
