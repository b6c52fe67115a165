#pragma once

#include "platform/physics/collider_2d.h"

namespace Kiln {

// An upright box in the object's frame; its size scales with the object's world scale.
class BoxCollider2D : public Collider2D {
 public:
  // Full width and height, unscaled.
  Vec2 Size() const { return _size; }
  // Throws std::invalid_argument unless both are positive; a live box is rebuilt at once.
  void SetSize(Vec2 size);

  std::unique_ptr<Component> Clone() const override;

 protected:
  ColliderDef ShapeDef(Vec2 scale) const override;

 private:
  Vec2 _size{1.0f, 1.0f};
};

}  // namespace Kiln
