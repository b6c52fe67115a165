#pragma once

#include "platform/core/vector_math.h"

namespace Kiln {

class Collider;

enum class ContactPhase { Begin, End };

// Two solid colliders started or stopped touching. At Begin: the world contact point, the normal
// pointing from A to B, and the velocity of B relative to A at the point, taken before the step
// resolved the impact. End carries only the pair. Either collider may have been destroyed since
// (Collider::IsDestroyed); its object stays readable until the world has stepped twice.
struct ContactEvent {
  ContactPhase phase = ContactPhase::Begin;
  Collider* colliderA = nullptr;
  Collider* colliderB = nullptr;
  Vec2 point;
  Vec2 normal;
  Vec2 relativeVelocity;
};

// A collider entered (Begin) or left (End) a trigger. A pair of two triggers is reported once,
// with the first of Box2D's pair as the trigger.
struct TriggerEvent {
  ContactPhase phase = ContactPhase::Begin;
  Collider* trigger = nullptr;
  Collider* other = nullptr;
};

}  // namespace Kiln
