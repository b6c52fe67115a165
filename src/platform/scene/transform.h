#pragma once

#include <string>
#include <vector>

#include "platform/core/vector_math.h"

namespace Kiln {

class GameObject;

// Placement of a scene object: local position, rotation (Euler angles in degrees) and scale
// relative to its parent, plus the ordered list of children. The world transform is 2D:
// rotation about z and scale in x and y compose through the parents.
class Transform {
 public:
  explicit Transform(GameObject& owner) : _owner(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& Owner() const { return _owner; }

  Vec3 LocalPosition() const { return _localPosition; }
  void SetLocalPosition(Vec3 p) { _localPosition = p; }
  Vec3 LocalEulerAngles() const { return _localEuler; }
  void SetLocalEulerAngles(Vec3 e) { _localEuler = e; }
  Vec3 LocalScale() const { return _localScale; }
  void SetLocalScale(Vec3 s) { _localScale = s; }

  Vec3 Position() const;
  void SetPosition(Vec3 world);
  // World rotation about z, in degrees.
  float Rotation() const;
  void SetRotation(float worldDegrees);
  Vec2 LossyScale() const;
  Vec2 TransformPoint(Vec2 local) const;
  Vec2 InverseTransformPoint(Vec2 world) const;

  Transform* Parent() const;
  // Moves under `parent` (nullptr: a root of the object's scene) as its last child.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int ChildCount() const;
  Transform& GetChild(int index) const;
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  // A descendant by name or by "child/grandchild" path; nullptr if none.
  Transform* Find(const std::string& path) const;

 private:
  GameObject& _owner;
  Vec3 _localPosition{};
  Vec3 _localEuler{};
  Vec3 _localScale{1.0f, 1.0f, 1.0f};
  friend class GameObject;
};

}  // namespace Kiln
