#include "platform/scene/game_object.h"

#include <stdexcept>

#include "platform/core/log.h"

#include "platform/di/container.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"

namespace Kiln {

GameObject::GameObject(std::string name) : _name(std::move(name)), _transform(*this) {}

GameObject::~GameObject() {
  // Children first, then components: a component may still look at its children when it goes.
  while (!_children.empty()) _children.pop_back();
  while (!_components.empty()) _components.pop_back();
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer >= 32) {
    throw std::out_of_range("layer " + std::to_string(layer) + " of " + _name + " is outside 0..31");
  }
  _layer = layer;
}

bool GameObject::ActiveInHierarchy() const {
  for (const GameObject* o = this; o; o = o->_parent) {
    if (!o->_activeSelf) return false;
  }
  return true;
}

bool GameObject::IsLive() const {
  if (_destroyRequested || !_activeSelf) return false;
  if (_parent) return _parent->IsLive();
  return _scene && _scene->IsLoaded();
}

void GameObject::NotifyChanged() {
  if (SceneManager::HasCurrent()) SceneManager::Current().MarkDirty();
}

void GameObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  _activeSelf = active;
  RefreshLiveness();
  NotifyChanged();
}

void GameObject::RefreshLiveness() {
  bool parentLive = _parent ? _parent->IsLive() : (_scene && _scene->IsLoaded());
  RefreshLiveness(parentLive);
}

void GameObject::RefreshLiveness(bool parentLive) {
  bool live = parentLive && _activeSelf && !_destroyRequested;
  // Hooks may add components or children: iterate by index and re-read the sizes.
  for (size_t i = 0; i < _components.size(); ++i) {
    Component* c = _components[i].get();
    if (live && !c->_awoken) {
      c->_awoken = true;
      // A hook that fails is reported and the others still run: one faulty component never
      // keeps the rest of the tree asleep.
      Log::Guard([c] { c->Awake(); });
      live = IsLive();  // Awake may deactivate or destroy the object
    }
    bool shouldLive = live && c->_enabled;
    if (shouldLive && !c->_live) {
      c->_live = true;
      Log::Guard([c] { c->OnEnable(); });
      live = IsLive();  // OnEnable may deactivate or destroy the object too
    } else if (!shouldLive && c->_live) {
      c->_live = false;
      Log::Guard([c] { c->OnDisable(); });
    }
  }
  for (size_t i = 0; i < _children.size(); ++i) {
    live = IsLive();  // a child's hooks may have deactivated this object
    _children[i]->RefreshLiveness(live);
  }
}

void GameObject::OnComponentEnabledChanged() {
  RefreshLiveness();
  NotifyChanged();
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  component->_owner = this;
  _components.push_back(std::move(component));
  NotifyChanged();
  if (IsLive()) RefreshLiveness();
}

void GameObject::SetSceneRecursive(Scene* scene) {
  _scene = scene;
  for (auto& child : _children) child->SetSceneRecursive(scene);
}

std::unique_ptr<GameObject> GameObject::Detach() {
  std::unique_ptr<GameObject> self;
  if (_parent) {
    auto& siblings = _parent->_children;
    for (auto it = siblings.begin(); it != siblings.end(); ++it) {
      if (it->get() == this) {
        self = std::move(*it);
        siblings.erase(it);
        break;
      }
    }
    _parent = nullptr;
  } else if (_scene) {
    self = _scene->ReleaseRoot(*this);
  }
  NotifyChanged();
  return self;
}

void GameObject::AdoptChild(std::unique_ptr<GameObject> child, int index) {
  GameObject& ref = *child;
  ref._parent = this;
  if (index < 0 || index >= static_cast<int>(_children.size())) {
    _children.push_back(std::move(child));
  } else {
    _children.insert(_children.begin() + index, std::move(child));
  }
  ref.SetSceneRecursive(_scene);
  ref.RefreshLiveness();
  NotifyChanged();
}

GameObject& GameObject::Create(const std::string& name, Transform* parent) {
  if (!parent) {
    Scene* active = SceneManager::Current().ActiveScene();
    if (!active) throw std::logic_error("no scene to create " + name + " in");
    return Create(name, *active);
  }
  auto object = std::make_unique<GameObject>(name);
  GameObject& ref = *object;
  parent->Owner().AdoptChild(std::move(object));
  return ref;
}

GameObject& GameObject::Create(const std::string& name, Scene& scene) {
  auto object = std::make_unique<GameObject>(name);
  GameObject& ref = *object;
  scene.AdoptRoot(std::move(object));
  ref.NotifyChanged();
  return ref;
}

std::unique_ptr<GameObject> GameObject::CreateTemplate(const std::string& name) {
  return std::make_unique<GameObject>(name);
}

std::unique_ptr<GameObject> GameObject::CloneTree(CloneMap& map) const {
  auto copy = std::make_unique<GameObject>(_name);
  map.Add(this, copy.get());
  copy->_activeSelf = _activeSelf;
  copy->_layer = _layer;
  copy->_transform._localPosition = _transform._localPosition;
  copy->_transform._localEuler = _transform._localEuler;
  copy->_transform._localScale = _transform._localScale;
  for (auto& component : _components) {
    auto clone = component->Clone();
    clone->_owner = copy.get();
    map.Add(component.get(), clone.get());
    copy->_components.push_back(std::move(clone));
  }
  for (auto& child : _children) {
    auto childCopy = child->CloneTree(map);
    childCopy->_parent = copy.get();
    copy->_children.push_back(std::move(childCopy));
  }
  return copy;
}

namespace {
void Remap(GameObject& object, const CloneMap& map) {
  for (auto& component : object.Components()) component->RemapReferences(map);
  for (auto& child : object.Children()) Remap(*child, map);
}
}  // namespace

GameObject& GameObject::Place(std::unique_ptr<GameObject> copy, Transform* parent, Scene* scene,
                              Container* container) {
  GameObject& ref = *copy;
  // Injected while not yet live, so that Awake and OnEnable see their dependencies.
  bool active = ref.ActiveSelf();
  ref.SetActive(false);
  if (parent) {
    parent->Owner().AdoptChild(std::move(copy));
  } else if (scene) {
    scene->AdoptRoot(std::move(copy));
  } else {
    throw std::logic_error("nowhere to place " + ref.Name());
  }
  if (container) {
    try {
      ref.InjectTree(*container);
    } catch (...) {
      // The copy never went live: it goes at once, and with it whatever its injected components
      // took hold of.
      ref.Detach().reset();
      throw;
    }
  }
  ref.SetActive(active);
  return ref;
}

std::unique_ptr<GameObject> GameObject::CloneTemplate() const {
  CloneMap map;
  auto copy = CloneTree(map);
  Remap(*copy, map);
  return copy;
}

GameObject& GameObject::Instantiate(const GameObject& original, Transform* parent, Container* container) {
  if (!parent) {
    Scene* active = SceneManager::Current().ActiveScene();
    if (!active) throw std::logic_error("no scene to instantiate " + original.Name() + " in");
    return Instantiate(original, *active, container);
  }
  return Place(original.CloneTemplate(), parent, nullptr, container);
}

GameObject& GameObject::Instantiate(const GameObject& original, Scene& scene, Container* container) {
  return Place(original.CloneTemplate(), nullptr, &scene, container);
}

void GameObject::InjectTree(Container& container) {
  for (size_t i = 0; i < _components.size(); ++i) _components[i]->Construct(container);
  for (size_t i = 0; i < _children.size(); ++i) _children[i]->InjectTree(container);
}

void GameObject::MarkDestroyed() {
  _destroyRequested = true;
  for (auto& child : _children) child->MarkDestroyed();
}

void GameObject::Destroy(GameObject& object) {
  if (object._destroyRequested) return;
  object.MarkDestroyed();
  object.NotifyChanged();
}

bool GameObject::HasDestroyHooksLeft() const {
  for (auto& c : _components) {
    if (c->_live || c->_awoken) return true;
  }
  for (auto& child : _children) {
    if (child->HasDestroyHooksLeft()) return true;
  }
  return false;
}

void GameObject::CallDestroyHooks() {
  // Hooks may add components or children and move objects: iterate by index, re-read the sizes.
  for (size_t i = 0; i < _components.size(); ++i) {
    Component* c = _components[i].get();
    if (c->_live) {
      c->_live = false;
      Log::Guard([c] { c->OnDisable(); });
    }
  }
  for (size_t i = 0; i < _children.size(); ++i) _children[i]->CallDestroyHooks();
  for (size_t i = 0; i < _components.size(); ++i) {
    Component* c = _components[i].get();
    if (c->_awoken) {
      c->_awoken = false;
      Log::Guard([c] { c->OnDestroy(); });
    }
  }
}

void GameObject::DestroyMarked(const std::vector<Scene*>& scenes) {
  // Hooks may move objects into or out of the doomed trees, destroy others, or make new ones.
  // Nothing is deleted while they run, so the pointers collected stay good; the trees are
  // collected again until a round calls no hook, and that round's collection is then current.
  std::vector<GameObject*> doomed;
  for (bool called = true; called;) {
    called = false;
    doomed.clear();
    for (Scene* scene : scenes) {
      for (auto& root : scene->Roots()) root->CollectDestroyed(doomed);
    }
    for (GameObject* object : doomed) {
      object->MarkDestroyed();  // what was moved under it since it was destroyed goes with it
      if (!object->HasDestroyHooksLeft()) continue;
      object->CallDestroyHooks();
      called = true;
    }
  }
  // Later objects may hold on to earlier ones: delete in reverse order.
  for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) (*it)->Detach().reset();
}

void GameObject::CollectDestroyed(std::vector<GameObject*>& out) {
  if (_destroyRequested) {
    out.push_back(this);  // its children go with it
    return;
  }
  for (auto& child : _children) child->CollectDestroyed(out);
}

void GameObject::CollectLiveComponents(std::vector<Component*>& out) {
  if (!_activeSelf || _destroyRequested) return;
  for (auto& c : _components) {
    if (c->_live) out.push_back(c.get());
  }
  for (auto& child : _children) child->CollectLiveComponents(out);
}

void GameObject::DontDestroyOnLoad(GameObject& object) {
  if (object._parent) throw std::logic_error("only root objects survive scene loads: " + object.Name());
  Scene& persistent = SceneManager::Current().PersistentScene();
  if (object._scene == &persistent) return;
  std::unique_ptr<GameObject> owned = object.Detach();
  if (!owned) throw std::logic_error(object.Name() + " is not in a scene");
  persistent.AdoptRoot(std::move(owned));
}

GameObject* GameObject::Find(const std::string& name) { return SceneManager::Current().Find(name); }

}  // namespace Kiln
