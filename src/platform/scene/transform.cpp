/*
 * World placement is computed by recursion through the parents and never cached, so a change to a
 * parent shows at once and the cost grows with depth. Setters of world values undo the parent's
 * transform and store only local values. Reordering and reparenting move the owning pointer
 * between the child lists of objects and the root list of a scene, so each object keeps a single
 * owner.
 */
#include "platform/scene/transform.h"

#include <algorithm>
#include <stdexcept>

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace Kiln {

// Scales, rotates, then translates, and passes the result up. With scale (2, 3), no rotation and
// position (5, 0), local (1, 1) becomes (2, 3) and then (7, 3).
Vec2 Transform::TransformPoint(Vec2 local) const {
  Vec2 scaled{local.x * _localScale.x, local.y * _localScale.y};
  Vec2 inParent = Rotate(scaled, _localEuler.z) + _localPosition.XY();
  Transform* parent = Parent();
  return parent ? parent->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint in reverse order, outermost parent first: (7, 3) in the example there goes
// back to (2, 3) and (1, 1). An axis with scale 0 cannot be inverted and gives 0.
Vec2 Transform::InverseTransformPoint(Vec2 world) const {
  Transform* parent = Parent();
  Vec2 inParent = parent ? parent->InverseTransformPoint(world) : world;
  Vec2 unrotated = Rotate(inParent - _localPosition.XY(), -_localEuler.z);
  return {_localScale.x != 0 ? unrotated.x / _localScale.x : 0.0f,
          _localScale.y != 0 ? unrotated.y / _localScale.y : 0.0f};
}

Vec3 Transform::Position() const {
  Transform* parent = Parent();
  if (!parent) return _localPosition;
  Vec2 xy = parent->TransformPoint(_localPosition.XY());
  // Depth is a plain sum along the parents; their scale and rotation do not affect it.
  return {xy.x, xy.y, parent->Position().z + _localPosition.z};
}

void Transform::SetPosition(Vec3 world) {
  Transform* parent = Parent();
  if (!parent) {
    _localPosition = world;
    return;
  }
  Vec2 xy = parent->InverseTransformPoint(world.XY());
  _localPosition = {xy.x, xy.y, world.z - parent->Position().z};
}

// Angles are summed without wrapping: 350 under a parent at 20 gives 370.
float Transform::Rotation() const {
  Transform* parent = Parent();
  return _localEuler.z + (parent ? parent->Rotation() : 0.0f);
}

void Transform::SetRotation(float worldDegrees) {
  Transform* parent = Parent();
  _localEuler.z = worldDegrees - (parent ? parent->Rotation() : 0.0f);
}

// Multiplies the scales axis by axis and ignores rotation, so it is inexact for a rotated child of
// an unevenly scaled parent.
Vec2 Transform::LossyScale() const {
  Transform* parent = Parent();
  Vec2 own{_localScale.x, _localScale.y};
  if (!parent) return own;
  Vec2 p = parent->LossyScale();
  return {own.x * p.x, own.y * p.y};
}

Transform* Transform::Parent() const {
  return _owner._parent ? &_owner._parent->GetTransform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  GameObject* newParent = parent ? &parent->Owner() : nullptr;
  if (newParent == _owner._parent) {
    SetAsLastSibling();
    return;
  }
  // The walk starts at the new parent itself, so parenting an object to itself is refused as well.
  for (GameObject* p = newParent; p; p = p->_parent) {
    if (p == &_owner) throw std::logic_error("cannot parent " + _owner.Name() + " under its own descendant");
  }
  // Read before Detach, because both values depend on the old parent. Scale is not carried over,
  // so the world size may change.
  Vec3 world = Position();
  float worldRotation = Rotation();
  Scene* scene = _owner._scene;
  std::unique_ptr<GameObject> self = _owner.Detach();
  if (newParent) {
    newParent->AdoptChild(std::move(self));
  } else if (scene) {
    scene->AdoptRoot(std::move(self));
  } else {
    throw std::logic_error("cannot make template " + _owner.Name() + " a scene root");
  }
  if (worldPositionStays) {
    SetPosition(world);
    SetRotation(worldRotation);
  }
}

int Transform::ChildCount() const { return static_cast<int>(_owner._children.size()); }

Transform& Transform::GetChild(int index) const { return _owner._children.at(index)->GetTransform(); }

int Transform::SiblingIndex() const {
  if (_owner._parent) {
    auto& siblings = _owner._parent->_children;
    for (size_t i = 0; i < siblings.size(); ++i) {
      if (siblings[i].get() == &_owner) return static_cast<int>(i);
    }
  }
  return _owner._scene ? _owner._scene->RootIndex(_owner) : 0;
}

void Transform::SetSiblingIndex(int index) {
  if (_owner._parent) {
    auto& siblings = _owner._parent->_children;
    int current = SiblingIndex();
    index = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    auto self = std::move(siblings[current]);
    siblings.erase(siblings.begin() + current);
    // The index counts positions after the removal: moving A to 2 in A, B, C, D gives B, C, A, D.
    siblings.insert(siblings.begin() + index, std::move(self));
  } else if (_owner._scene) {
    _owner._scene->MoveRoot(_owner, index);
  }
  _owner.NotifyChanged();
}

// The index lies far beyond a real child count, and the clamp turns it into the last place among
// the parent's children.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

Transform* Transform::Find(const std::string& path) const {
  size_t slash = path.find('/');
  std::string head = path.substr(0, slash);
  for (auto& child : _owner._children) {
    if (child->Name() != head) continue;
    if (slash == std::string::npos) return &child->GetTransform();
    // When the rest of the path is not found here, the search goes on, since a later sibling may
    // have the same name.
    if (Transform* found = child->GetTransform().Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

}  // namespace Kiln
