#pragma once

#include <memory>

#include "platform/core/vector_math.h"
#include "platform/physics/buoyancy_area.h"

class b2Fixture;

namespace Kiln {

class PhysicsBody;

enum class ColliderShape { Circle, Box };

// How a collider is made. Sizes are world units, angles degrees, all relative to the body.
struct ColliderDef {
  ColliderShape shape = ColliderShape::Circle;
  float radius = 0.5f;          // circle
  Vec2 size{1.0f, 1.0f};        // box: full width and height
  Vec2 offset;                  // centre of the shape in the body's frame
  float angle = 0.0f;           // box rotation in the body's frame
  float density = 1.0f;
  float friction = 0.4f;
  float restitution = 0.0f;     // bounciness; a pair takes the larger of its two values
  bool isTrigger = false;       // a sensor: reports trigger events, never pushes
  int layer = 0;

  static ColliderDef Circle(float radius, Vec2 offset = {});
  static ColliderDef Box(Vec2 size, Vec2 offset = {}, float angle = 0.0f);
};

struct Bounds {
  Vec2 min;
  Vec2 max;
  Vec2 Center() const { return (min + max) * 0.5f; }
  Vec2 Size() const { return max - min; }
  Vec2 Extents() const { return (max - min) * 0.5f; }
};

// One shape on a body, made by PhysicsBody::AddCollider and owned by the body. After it is
// removed (or its body destroyed) it stays readable until the world has stepped twice, so that
// events naming it can still be read; IsDestroyed() then says so.
class Collider {
 public:
  Collider(const Collider&) = delete;
  Collider& operator=(const Collider&) = delete;
  ~Collider();

  PhysicsBody& Body() const { return *_body; }
  const ColliderDef& Def() const { return _def; }
  ColliderShape Shape() const { return _def.shape; }
  bool IsTrigger() const { return _def.isTrigger; }
  int Layer() const { return _def.layer; }
  // Moves the collider to another layer; contacts the new layer may not have end at the next step.
  void SetLayer(int layer);

  // The world-space box around the shape, at the body's current transform.
  Bounds WorldBounds() const;
  // The same with the body at that position and angle (degrees).
  Bounds BoundsAt(Vec2 position, float angleDegrees) const;

  // Makes this trigger a buoyant area (throws std::logic_error on a solid collider). The returned
  // settings may be changed at any time, e.g. to move the surface level.
  BuoyancyArea& EnableBuoyancy(const BuoyancyArea& settings = {});
  BuoyancyArea* Buoyancy() { return _buoyancy.get(); }
  void DisableBuoyancy();

  bool IsDestroyed() const;

  // The owner, opaque to the physics layer; nullptr once the collider is removed or destroyed.
  void* UserData() const { return _userData; }
  void SetUserData(void* userData) { _userData = userData; }

 private:
  friend class PhysicsBody;
  friend class PhysicsWorld;

  Collider(PhysicsBody& body, const ColliderDef& def);
  // Drops the Box2D fixture and the buoyancy registration; the object itself lives on a while.
  void Detach();

  PhysicsBody* _body;
  ColliderDef _def;
  b2Fixture* _fixture = nullptr;
  std::unique_ptr<BuoyancyArea> _buoyancy;
  void* _userData = nullptr;
  bool _removed = false;
};

}  // namespace Kiln
