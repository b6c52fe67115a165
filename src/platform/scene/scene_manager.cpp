/*
 * Load and unload requests are queued here and carried out by a frame loop hook, while further
 * hooks run the component passes, tick the containers and remove destroyed objects. A load builds
 * its scene with a container of its own, makes room for it in Single mode, and then lets its
 * objects go live. The component passes share one flat list of live components, which is rebuilt
 * on demand once the dirty flag is set. The persistent scene is held apart from the loaded scenes,
 * so unloading never reaches it and only Shutdown empties it.
 */
#include "platform/scene/scene_manager.h"

#include <stdexcept>

#include "platform/core/log.h"
#include "platform/di/container.h"
#include "platform/scene/game_object.h"

namespace Kiln {
namespace {
}  // namespace

// The persistent scene never passes through Load, so it is marked loaded here; otherwise objects
// placed in it would not go live. It gets no container.
SceneManager::SceneManager(FrameLoop& loop) : _loop(loop) {
  _persistent = std::make_unique<Scene>(kPersistentSceneName, -1);
  _persistent->SetLoaded();
  _hooks.push_back(loop.AddHook(FrameHooks::kSceneOperations, [this] { ProcessPendingOperations(); }));
  _hooks.push_back(loop.AddHook(FrameHooks::kComponentsFixedUpdate, [this] { RunFixedUpdate(); }));
  _hooks.push_back(loop.AddHook(FrameHooks::kComponentsUpdate, [this] { RunUpdate(); }));
  _hooks.push_back(loop.AddHook(FrameHooks::kContainerTicks, [this] { RunTicks(); }));
  _hooks.push_back(loop.AddHook(FrameHooks::kComponentsLateUpdate, [this] { RunLateUpdate(); }));
  _hooks.push_back(loop.AddHook(FrameHooks::kDestroyObjects, [this] { DestroyPendingObjects(); }));
}

// The hooks capture `this`, so they must be gone before the members are.
SceneManager::~SceneManager() {
  Shutdown();
  for (auto id : _hooks) _loop.RemoveHook(id);
}

SceneManager& SceneManager::Current() {
  if (!CurrentInstance<SceneManager>::Get()) throw std::logic_error("no scene manager is running");
  return *CurrentInstance<SceneManager>::Get();
}

bool SceneManager::HasCurrent() { return CurrentInstance<SceneManager>::Get() != nullptr; }

// Duplicates are not rejected. Lookups return the first match, so a second registration under the
// same name is never built.
void SceneManager::RegisterScene(const std::string& name, int buildIndex, SceneBuilder builder) {
  _registered.push_back({name, buildIndex, std::move(builder)});
}

bool SceneManager::IsRegistered(const std::string& name) const { return FindRegistered(name) != nullptr; }

const SceneManager::Registered* SceneManager::FindRegistered(const std::string& name) const {
  for (auto& r : _registered) {
    if (r.name == name) return &r;
  }
  return nullptr;
}

// An unknown name throws at the call, while a failing build is reported later through the
// operation. Registrations are never removed, so Load can rely on the name still being found.
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode,
                                                             ExtraBindings extraBindings) {
  if (!FindRegistered(name)) throw std::invalid_argument("scene \"" + name + "\" is not in the build");
  auto operation = std::make_shared<AsyncOperation>();
  _pending.push_back({true, name, mode, std::move(extraBindings), operation});
  return operation;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode,
                                                             ExtraBindings extraBindings) {
  for (auto& r : _registered) {
    if (r.buildIndex == buildIndex) return LoadSceneAsync(r.name, mode, std::move(extraBindings));
  }
  throw std::invalid_argument("no scene with build index " + std::to_string(buildIndex));
}

// Only a scene that is loaded now counts; one whose load is still queued yields nullptr.
std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
  if (!GetSceneByName(name)) return nullptr;
  auto operation = std::make_shared<AsyncOperation>();
  _pending.push_back({false, name, LoadSceneMode::Additive, {}, operation});
  return operation;
}

Scene* SceneManager::GetSceneByName(const std::string& name) const {
  for (auto& scene : _scenes) {
    if (scene->Name() == name) return scene.get();
  }
  return nullptr;
}

// Loads append to the list, so an additive load leaves the active scene as it is. When that scene
// is unloaded, the next oldest takes its place.
Scene* SceneManager::ActiveScene() const { return _scenes.empty() ? nullptr : _scenes.front().get(); }

std::vector<Scene*> SceneManager::LoadedScenes() const {
  std::vector<Scene*> out;
  for (auto& scene : _scenes) out.push_back(scene.get());
  return out;
}

namespace {
GameObject* FindIn(const GameObject& object, const std::string& name) {
  // An object that is not live ends the search of its whole branch, children included.
  if (!object.IsLive()) return nullptr;
  if (object.Name() == name) return const_cast<GameObject*>(&object);
  for (auto& child : object.Children()) {
    if (GameObject* found = FindIn(*child, name)) return found;
  }
  return nullptr;
}
}  // namespace

GameObject* SceneManager::Find(const std::string& name) const {
  for (auto& scene : _scenes) {
    for (auto& root : scene->Roots()) {
      if (GameObject* found = FindIn(*root, name)) return found;
    }
  }
  for (auto& root : _persistent->Roots()) {
    if (GameObject* found = FindIn(*root, name)) return found;
  }
  return nullptr;
}

void SceneManager::ProcessPendingOperations() {
  if (_pending.empty()) return;
  // Taking the queue out first lets builders and hooks request more operations during the loop;
  // those land in the emptied queue and wait for the next call.
  auto pending = std::move(_pending);
  _pending.clear();
  // An operation that fails ends with its error; the others of the frame still run.
  for (auto& op : pending) {
    try {
      if (op.load) {
        Load(op);
      } else if (Scene* scene = GetSceneByName(op.name)) {
        Unload(*scene);
      }
      // An unload whose scene has gone in the meantime, for example through an earlier Single
      // load, also completes without error.
      op.operation->Complete();
    } catch (...) {
      op.operation->Complete(std::current_exception());
      Log::Unhandled(std::current_exception());
    }
  }
}

// Objects go before the container, so their destruction hooks run before it is disposed of.
void SceneManager::TearDown(Scene& scene) {
  scene.DestroyAllObjects();
  if (Container* container = scene.GetContainer()) container->Dispose();
}

// The scene stays in the list during TearDown, so lookups made by its hooks still find it. The
// erase frees it, and `scene` dangles from then on.
void SceneManager::Unload(Scene& scene) {
  TearDown(scene);
  std::erase_if(_scenes, [&](const std::unique_ptr<Scene>& s) { return s.get() == &scene; });
  MarkDirty();
}

// The order matters: extra bindings come first, then the builder's objects and bindings, then
// eager resolution, and injection last, when all of these bindings are in place.
std::unique_ptr<Scene> SceneManager::Build(const Registered& registered, const ExtraBindings& extraBindings) {
  auto scene = std::make_unique<Scene>(registered.name, registered.buildIndex);
  scene->SetContainer(std::make_unique<Container>(_project));
  Container& container = *scene->GetContainer();
  try {
    if (extraBindings) extraBindings(container);
    registered.builder(*scene, container);
    container.ResolveEager();
    // Roots are fetched by index on each pass, so the loop stays valid and covers roots that are
    // added while injecting.
    for (size_t i = 0; i < scene->Roots().size(); ++i) scene->Roots()[i]->InjectTree(container);
  } catch (...) {
    // The half-built scene goes; its objects never went live.
    TearDown(*scene);
    // The error travels through Load to ProcessPendingOperations, which stores it in the
    // operation.
    throw;
  }
  return scene;
}

// With A and B loaded, a Single load of C builds C, unloads B, then A, and then adds C. If the
// build throws, A and B have not been touched.
void SceneManager::Load(const Pending& pending) {
  std::unique_ptr<Scene> built = Build(*FindRegistered(pending.name), pending.extraBindings);
  if (pending.mode == LoadSceneMode::Single) {
    while (!_scenes.empty()) Unload(*_scenes.back());
  }
  _scenes.push_back(std::move(built));
  Scene& scene = *_scenes.back();
  // The scene is already in the list, so Awake and OnEnable can find it by name. The container's
  // Initialize follows once the objects are live.
  scene.SetLoaded();
  scene.GetContainer()->Initialize();
  MarkDirty();
}

const std::vector<Component*>& SceneManager::LiveComponents() {
  if (_dirty) {
    // Cleared before collecting, so a change flagged during the rebuild leads to another one. The
    // returned reference is to the shared list, which callers copy from before running hooks.
    _dirty = false;
    _live.clear();
    for (auto& scene : _scenes) {
      for (auto& root : scene->Roots()) root->CollectLiveComponents(_live);
    }
    for (auto& root : _persistent->Roots()) root->CollectLiveComponents(_live);
  }
  return _live;
}

namespace {
// Calls `fn` on the live components that may handle `hook`. The list may be rebuilt while hooks
// run (objects created or destroyed): work on a copy. A component that throws is logged and the
// others still run.
template <class Fn>
void ForEachLive(const std::vector<Component*>& components, Component::Hook hook, Fn fn) {
  std::vector<Component*> snapshot;
  snapshot.reserve(components.size());
  for (Component* c : components) {
    if (c->MayHandle(hook)) snapshot.push_back(c);
  }
  for (Component* c : snapshot) {
    // Checked again for each component, because an earlier one in the same pass may have disabled
    // or destroyed it.
    if (c->IsActiveAndEnabled() && !c->Owner().IsDestroyed()) Log::Guard([&] { fn(c); });
  }
}
}  // namespace

void SceneManager::RunFixedUpdate() {
  ForEachLive(LiveComponents(), Component::kFixedUpdateHook, [](Component* c) { c->FixedUpdate(); });
}

void SceneManager::RunUpdate() {
  // Start runs once, before the first Update; later frames skip the started ones.
  std::vector<Component*> unstarted;
  // Gathered separately because a Start may change the structure and have the live list rebuilt.
  for (Component* c : LiveComponents()) {
    if (!c->_started) unstarted.push_back(c);
  }
  for (Component* c : unstarted) {
    if (c->IsActiveAndEnabled() && !c->Owner().IsDestroyed()) c->StartIfNeeded();
  }
  // Objects made during the Start pass join the list now: they start before their first Update.
  ForEachLive(LiveComponents(), Component::kUpdateHook, [](Component* c) {
    // Start may have disabled the component or destroyed its object, so the state is checked again
    // before Update.
    if (c->StartIfNeeded() && (!c->IsActiveAndEnabled() || c->Owner().IsDestroyed())) return;
    c->Update();
  });
}

void SceneManager::RunTicks() {
  if (_project) _project->Tick();
  // The index is compared with the current size on each pass, so the loop holds up if a tick
  // changes the list of scenes.
  for (size_t i = 0; i < _scenes.size(); ++i) {
    if (Container* container = _scenes[i]->GetContainer()) container->Tick();
  }
}

void SceneManager::RunLateUpdate() {
  ForEachLive(LiveComponents(), Component::kLateUpdateHook, [](Component* c) { c->LateUpdate(); });
}

void SceneManager::DestroyPendingObjects() {
  std::vector<Scene*> scenes = LoadedScenes();
  // LoadedScenes leaves the persistent scene out, yet its destroyed objects need removing too.
  scenes.push_back(_persistent.get());
  GameObject::DestroyMarked(scenes);
}

void SceneManager::Shutdown() {
  _pending.clear();
  while (!_scenes.empty()) Unload(*_scenes.back());
  _persistent->DestroyAllObjects();
  // The list would otherwise keep pointers to destroyed components.
  _live.clear();
}

}  // namespace Kiln
