#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/scene/clone_map.h"
#include "platform/scene/component.h"
#include "platform/scene/transform.h"

namespace Kiln {

class Container;
class Scene;

// A named object in a scene (or a template outside any scene) with a transform, components
// and ordered children, which it owns. Destruction is deferred to the end of the frame.
class GameObject {
 public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  Transform& GetTransform() { return _transform; }
  const Transform& GetTransform() const { return _transform; }
  Scene* GetScene() const { return _scene; }
  // The physics layer (0..31) that the object's colliders are on; 0 ("Default") at creation.
  int Layer() const { return _layer; }
  // Throws std::out_of_range outside 0..31.
  void SetLayer(int layer);

  bool ActiveSelf() const { return _activeSelf; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);
  // In a loaded scene, active in the hierarchy and not being destroyed.
  bool IsLive() const;
  bool IsDestroyed() const { return _destroyRequested; }

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component));
    return ref;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : _components) {
      // A final type is found by its exact type, without dynamic_cast's walk through the class
      // hierarchy (which compares type names as text): the interface asks for its rectangles and
      // canvases many times a frame.
      if constexpr (std::is_final_v<T>) {
        const Component& component = *c;
        if (typeid(component) == typeid(T)) return static_cast<T*>(c.get());
      } else if (auto* found = dynamic_cast<T*>(c.get())) {
        return found;
      }
    }
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (auto& child : _children) {
      if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    for (auto& c : _components) {
      if (auto* found = dynamic_cast<T*>(c.get())) out.push_back(found);
    }
    for (auto& child : _children) child->GetComponentsInChildren(out, includeInactive);
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

  // Creates an object under `parent` (or as a root of `scene`).
  static GameObject& Create(const std::string& name, Transform* parent);
  static GameObject& Create(const std::string& name, Scene& scene);
  // A template: an object held outside any scene, never live, copied by Instantiate.
  static std::unique_ptr<GameObject> CreateTemplate(const std::string& name);

  // Deep-copies `original` under `parent` (or as a root of `scene`), injects the copy's
  // components with `container` (Construct), then lets it go live. A Construct that throws
  // leaves no copy behind.
  static GameObject& Instantiate(const GameObject& original, Transform* parent, Container* container = nullptr);
  static GameObject& Instantiate(const GameObject& original, Scene& scene, Container* container = nullptr);
  // A deep copy held outside any scene (a new template).
  std::unique_ptr<GameObject> CloneTemplate() const;

  // Removed at the end of the frame with everything under it then: OnDisable, the children's
  // hooks, OnDestroy, then deleted. Whatever a hook moves under a destroyed object goes with it;
  // an object once destroyed stays destroyed wherever a hook moves it.
  static void Destroy(GameObject& object);
  // Keeps a root object alive across scene loads.
  static void DontDestroyOnLoad(GameObject& object);
  // The first live object with this name in the loaded scenes.
  static GameObject* Find(const std::string& name);

  GameObject* Parent() const { return _parent; }
  const std::vector<std::unique_ptr<GameObject>>& Children() const { return _children; }

 private:
  friend class Component;
  friend class Transform;
  friend class Scene;
  friend class SceneManager;

  void Attach(std::unique_ptr<Component> component);
  std::unique_ptr<GameObject> CloneTree(CloneMap& map) const;
  // Puts a fresh copy under `parent` (or as a root of `scene`), injects it, then lets it go live.
  static GameObject& Place(std::unique_ptr<GameObject> copy, Transform* parent, Scene* scene, Container* container);
  void InjectTree(Container& container);
  void RefreshLiveness();
  void RefreshLiveness(bool parentLive);
  void OnComponentEnabledChanged();
  void NotifyChanged();
  void SetSceneRecursive(Scene* scene);
  std::unique_ptr<GameObject> Detach();
  void AdoptChild(std::unique_ptr<GameObject> child, int index = -1);
  void CollectLiveComponents(std::vector<Component*>& out);

  // Destruction, at the end of the frame or when a scene goes.
  void MarkDestroyed();
  // The topmost objects marked destroyed in this tree.
  void CollectDestroyed(std::vector<GameObject*>& out);
  // Whether a component in this tree has yet to hear OnDisable or OnDestroy.
  bool HasDestroyHooksLeft() const;
  void CallDestroyHooks();
  // Calls the hooks of every object marked destroyed in `scenes` and of whatever those hooks
  // bring under them, then deletes them all.
  static void DestroyMarked(const std::vector<Scene*>& scenes);

  std::string _name;
  Transform _transform;
  int _layer = 0;
  bool _activeSelf = true;
  bool _destroyRequested = false;
  Scene* _scene = nullptr;
  GameObject* _parent = nullptr;
  std::vector<std::unique_ptr<Component>> _components;
  std::vector<std::unique_ptr<GameObject>> _children;
};

}  // namespace Kiln
