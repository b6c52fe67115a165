#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Kiln {

class Container;
class GameObject;

// A loaded scene: its root objects (owned) and its container.
class Scene {
 public:
  Scene(std::string name, int buildIndex);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return _name; }
  int BuildIndex() const { return _buildIndex; }
  // Objects go live only once the scene has finished loading.
  bool IsLoaded() const { return _loaded; }
  Container* GetContainer() const { return _container.get(); }
  const std::vector<std::unique_ptr<GameObject>>& Roots() const { return _roots; }
  GameObject* FindRoot(const std::string& name) const;

 private:
  friend class GameObject;
  friend class Transform;
  friend class SceneManager;

  void SetContainer(std::unique_ptr<Container> container);
  // Lets the objects go live (Awake, OnEnable).
  void SetLoaded();
  void AdoptRoot(std::unique_ptr<GameObject> object, int index = -1);
  std::unique_ptr<GameObject> ReleaseRoot(GameObject& object);
  int RootIndex(const GameObject& object) const;
  void MoveRoot(GameObject& object, int index);
  // Destroys every object, with their hooks; nothing goes live in the scene from then on.
  void DestroyAllObjects();

  std::string _name;
  int _buildIndex;
  bool _loaded = false;
  std::vector<std::unique_ptr<GameObject>> _roots;
  std::unique_ptr<Container> _container;
};

}  // namespace Kiln
