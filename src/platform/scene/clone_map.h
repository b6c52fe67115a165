#pragma once

#include <unordered_map>

namespace Kiln {

class Component;
class GameObject;

// Maps the objects and components of a copied tree to their copies. References that point
// outside the copied tree map to themselves.
class CloneMap {
 public:
  void Add(const GameObject* original, GameObject* copy) { _objects[original] = copy; }
  void Add(const Component* original, Component* copy) { _components[original] = copy; }

  GameObject* Map(GameObject* original) const {
    auto it = _objects.find(original);
    return it == _objects.end() ? original : it->second;
  }
  template <class T>
  T* Map(T* original) const {
    if constexpr (std::is_base_of_v<Component, T>) {
      auto it = _components.find(original);
      return it == _components.end() ? original : static_cast<T*>(it->second);
    } else {
      return static_cast<T*>(Map(static_cast<GameObject*>(original)));
    }
  }

 private:
  std::unordered_map<const GameObject*, GameObject*> _objects;
  std::unordered_map<const Component*, Component*> _components;
};

}  // namespace Kiln
