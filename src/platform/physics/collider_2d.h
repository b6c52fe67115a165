#pragma once

#include "platform/core/vector_math.h"
#include "platform/physics/collider.h"
#include "platform/scene/component.h"

namespace Kiln {

class PhysicsBody;
class Rigidbody2D;

// A collision shape of its object, live while the component is. It joins the Rigidbody2D of its
// own object when that has a body; otherwise it gets a static body of its own at the object's
// transform (and follows the transform when code moves it). The object's world scale applies to
// its size and offset, its layer is the object's layer; both are followed when they change.
// Changing a setting at run time rebuilds the shape: its contacts end and begin anew.
class Collider2D : public Component {
 public:
  Collider2D() = default;
  Collider2D(const Collider2D& other);
  ~Collider2D() override;

  bool IsTrigger() const { return _isTrigger; }
  void SetTrigger(bool isTrigger);
  float Friction() const { return _friction; }
  void SetFriction(float friction);
  // Restitution; a pair takes the larger of its two values.
  float Bounciness() const { return _bounciness; }
  void SetBounciness(float bounciness);
  // Counts for the body's mass only with Rigidbody2D::SetUseAutoMass(true).
  float Density() const { return _density; }
  void SetDensity(float density);
  // Centre of the shape in the object's frame (unscaled units).
  Vec2 Offset() const { return _offset; }
  void SetOffset(Vec2 offset);

  // The world box around the shape; an empty box at the object's position while not live.
  Kiln::Bounds Bounds() const;
  // The Rigidbody2D whose body carries the shape, or nullptr (own static body, or not live).
  Rigidbody2D* AttachedRigidbody() const { return _rigidbody; }
  // The physics shape while live, else nullptr.
  Collider* Shape() const { return _shape; }

  void OnEnable() override;
  void OnDisable() override;

  // Engine internals: moves the shape onto the object's rigidbody or its own body again, and
  // follows the object's scale, layer and (for an own body) its moved transform.
  void Rebuild();
  void Follow();

 protected:
  // Sizes never scale below this, so that a collapsed scale still leaves a valid shape.
  static constexpr float kMinExtent = 1e-3f;
  // The shape in the body's frame for the object's world scale.
  virtual ColliderDef ShapeDef(Vec2 scale) const = 0;

 private:
  friend class PhysicsSystem;
  void Build();
  void DropShape();
  void Remove();
  ColliderDef MakeDef() const;

  bool _isTrigger = false;
  float _friction = 0.4f;
  float _bounciness = 0.0f;
  float _density = 1.0f;
  Vec2 _offset;

  // Runtime state, not copied.
  Collider* _shape = nullptr;
  Rigidbody2D* _rigidbody = nullptr;
  PhysicsBody* _ownBody = nullptr;
  Vec2 _builtScale{1.0f, 1.0f};
  int _builtLayer = 0;
  Vec2 _syncedPosition;
  float _syncedRotation = 0.0f;
  int _trackIndex = -1;
};

}  // namespace Kiln
