/*
 * Owns a scene's root objects and gates when they go live. Roots adopted before loading stay
 * dormant until SetLoaded refreshes them; active ones adopted later go live at once. Teardown
 * clears the loaded flag first, then runs destroy hooks and deletes in rounds until no root is
 * left.
 */
#include "platform/scene/scene.h"

#include <algorithm>

#include "platform/di/container.h"
#include "platform/scene/game_object.h"

namespace Kiln {

Scene::Scene(std::string name, int buildIndex) : _name(std::move(name)), _buildIndex(buildIndex) {}

Scene::~Scene() {
  // The container goes last, so hooks and component destructors run while it still exists.
  DestroyAllObjects();
  _container.reset();
}

GameObject* Scene::FindRoot(const std::string& name) const {
  for (auto& root : _roots) {
    if (root->Name() == name) return root.get();
  }
  return nullptr;
}

void Scene::SetContainer(std::unique_ptr<Container> container) { _container = std::move(container); }

void Scene::SetLoaded() {
  _loaded = true;
  // Awake may create more roots: iterate by index and re-read the size.
  for (size_t i = 0; i < _roots.size(); ++i) _roots[i]->RefreshLiveness();
}

void Scene::AdoptRoot(std::unique_ptr<GameObject> object, int index) {
  GameObject& ref = *object;
  if (index < 0 || index >= static_cast<int>(_roots.size())) {
    _roots.push_back(std::move(object));
  } else {
    _roots.insert(_roots.begin() + index, std::move(object));
  }
  // Parent and scene must be set before the refresh, which reads them to decide liveness.
  ref._parent = nullptr;
  ref.SetSceneRecursive(this);
  ref.RefreshLiveness();
}

std::unique_ptr<GameObject> Scene::ReleaseRoot(GameObject& object) {
  for (auto it = _roots.begin(); it != _roots.end(); ++it) {
    if (it->get() == &object) {
      auto owned = std::move(*it);
      _roots.erase(it);
      return owned;
    }
  }
  return nullptr;
}

int Scene::RootIndex(const GameObject& object) const {
  for (size_t i = 0; i < _roots.size(); ++i) {
    if (_roots[i].get() == &object) return static_cast<int>(i);
  }
  return -1;
}

void Scene::MoveRoot(GameObject& object, int index) {
  auto owned = ReleaseRoot(object);
  if (!owned) return;
  // Clamped after the release, so the index counts the other roots: with A, B, C, moving A to 2
  // gives B, C, A.
  index = std::clamp(index, 0, static_cast<int>(_roots.size()));
  _roots.insert(_roots.begin() + index, std::move(owned));
}

void Scene::DestroyAllObjects() {
  _loaded = false;
  // The hooks may make new roots here, which never go live and go in the next round.
  while (!_roots.empty()) {
    for (auto& root : _roots) root->MarkDestroyed();
    GameObject::DestroyMarked({this});
  }
}

}  // namespace Kiln
